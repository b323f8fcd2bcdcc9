// Hashes of names for the indexes of names: FNV-1a byte by byte for the
// profile reader's names, and the capitals hash of the conversion step's
// names, a word at a time. Both are well mixed at the end, so that the low
// bits that place a slot depend on every byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/cp1251.h"
#include "shared/words.h"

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

namespace name_hash {

using words::Highs;
using words::Ones;

// One word of capitals into the state of a capitals hash.
inline uint64_t MixWord(uint64_t state, uint64_t word) {
  state = (state ^ word) * 0x9E3779B97F4A7C15ull;
  return state ^ (state >> 29);
}

inline uint64_t FinishCapitals(uint64_t state, uint64_t tail, std::size_t count) {
  TNameHash hash{MixWord(state, tail) ^ count};
  return hash.Finish();
}

// Whether every byte that mask keeps is printable ASCII (0x20 to 0x7E): such
// a byte is never passed over, and only a-z change when folded.
inline bool IsPlain(uint64_t word, uint64_t mask) {
  const uint64_t high = (word | (word + Ones)) & Highs;       // 0x7F and above
  const uint64_t low = (word - Ones * 0x20) & ~word & Highs;  // below 0x20
  return ((high | low) & mask) == 0;
}

// The capitals of a plain word: a-z lose 0x20.
inline uint64_t PlainCapitals(uint64_t word) {
  const uint64_t fromA = word + Ones * (0x80 - 'a');
  const uint64_t pastZ = word + Ones * (0x80 - 'z' - 1);
  return word ^ (((fromA & ~pastZ) & Highs) >> 2);
}

}  // namespace name_hash

// The hash of a name's capitals in Windows-1251, leaving out the bytes that
// skip(byte) picks: the same for every two names that a comparison without
// regard to case, passing over those bytes, finds equal. The capitals are
// taken eight to a word, so a name of printable ASCII, the common one, is
// hashed a word at a time; any other byte sends the name through the byte
// by byte way, which makes the same words of the same capitals. skip must
// pick no printable ASCII byte.
template <typename TSkip>
uint64_t CapitalsHash(std::string_view name, TSkip skip) {
  using namespace name_hash;
  const uint64_t seed = 14695981039346656037ull;
  if constexpr (std::endian::native == std::endian::little) {
    const char* p = name.data();
    const std::size_t size = name.size();
    uint64_t state = seed;
    std::size_t at = 0;
    for (; at + 8 < size; at += 8) {
      const uint64_t word = words::Load(p + at);
      if (!IsPlain(word, ~uint64_t{0})) break;
      state = MixWord(state, PlainCapitals(word));
    }
    if (at + 8 >= size) {
      const std::size_t rest = size - at;
      const uint64_t tail = rest == 0 ? 0 : words::LoadShort(p + at, rest);
      if (rest == 0 || IsPlain(tail, words::FirstBytes(rest))) {
        return FinishCapitals(state, rest == 0 ? 0 : PlainCapitals(tail), size);
      }
    }
  }
  uint64_t state = seed;
  uint64_t word = 0;
  std::size_t filled = 0;
  std::size_t count = 0;
  for (const char c : name) {
    if (skip(c)) continue;
    // A full word is mixed in once another capital follows it: the last one
    // to eight capitals end the hash, as in the word at a time way.
    if (filled == 8) {
      state = MixWord(state, word);
      word = 0;
      filled = 0;
    }
    word |= uint64_t{static_cast<unsigned char>(Cp1251Capital(c))} << (8 * filled);
    ++filled;
    ++count;
  }
  return FinishCapitals(state, word, count);
}
