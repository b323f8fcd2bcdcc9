// Records exchanged with the telemechanics access library, and the growable
// arrays that hold them. The layouts are fixed by the library's binary
// interface: packed, little-endian, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)

// One telemechanics address: the low 16 bits of the three configured numbers.
struct TAdrRec {
  uint16_t Field1;
  uint16_t Field2;
  uint16_t Field3;
};

// One analog answer as the library writes it. Only Value and Flags are read.
struct TAPRec {
  uint8_t Value[4];
  uint8_t Reserved1[2];
  uint8_t Flags;
  uint8_t Reserved2[9];
};

// One status answer as the library writes it. Only State is read.
struct TSPRec {
  uint8_t State;
  uint8_t Reserved[3];
};

#pragma pack(pop)

static_assert(sizeof(TAdrRec) == 6);
static_assert(offsetof(TAdrRec, Field2) == 2 && offsetof(TAdrRec, Field3) == 4);
static_assert(sizeof(TAPRec) == 16);
static_assert(offsetof(TAPRec, Value) == 0 && offsetof(TAPRec, Flags) == 6);
static_assert(sizeof(TSPRec) == 4);
static_assert(offsetof(TSPRec, State) == 0);

// Growable arrays: elements back to back, new elements all zero (vector
// value-initialises them), shrinking keeps the leading elements.
using TAdr = std::vector<TAdrRec>;
using TAP = std::vector<TAPRec>;
using TSP = std::vector<TSPRec>;

// An array of length 0 has no storage and goes to the library as a null pointer.
template <typename T>
T* ArrayPointer(std::vector<T>& array) {
  return array.empty() ? nullptr : array.data();
}
