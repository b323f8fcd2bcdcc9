// A hash of a name for the indexes of names: FNV-1a, byte by byte, well mixed
// at the end so that the low bits that place a slot depend on every byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/cp1251.h"

struct TNameHash {
  uint64_t State = 14695981039346656037ull;

  void Add(unsigned char byte) { State = (State ^ byte) * 1099511628211ull; }

  uint64_t Finish() const {
    uint64_t hash = State ^ (State >> 32);
    hash *= 0xd6e8feb86659fd93ull;
    return hash ^ (hash >> 32);
  }
};

// The hash of the bytes as map(byte) gives them.
template <typename TMap>
uint64_t HashBytes(std::string_view bytes, TMap map) {
  TNameHash hash;
  for (const char c : bytes) hash.Add(static_cast<unsigned char>(map(c)));
  return hash.Finish();
}

inline uint64_t HashBytes(std::string_view bytes) {
  return HashBytes(bytes, [](char c) { return c; });
}

// The hash of a name's capitals in Windows-1251, leaving out the bytes that
// skip(byte) picks: the same for every two names that a comparison without
// regard to case, passing over those bytes, finds equal.
template <typename TSkip>
uint64_t CapitalsHash(std::string_view name, TSkip skip) {
  TNameHash hash;
  for (const char c : name) {
    if (!skip(c)) hash.Add(static_cast<unsigned char>(Cp1251Capital(c)));
  }
  return hash.Finish();
}
