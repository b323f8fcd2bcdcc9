// Bytes eight to a word: the loads and byte tests that the text scans share
// (line breaks, name hashes). The first byte in memory is the
// lowest of a word on the little-endian machines these scans are written for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace words {

inline constexpr uint64_t Ones = 0x0101010101010101ull;
inline constexpr uint64_t Highs = 0x8080808080808080ull;
inline constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;

// The eight bytes at p.
inline uint64_t Load(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The first count bytes of p (1 to 8), the bytes above them zero, read
// without touching a byte beyond them.
inline uint64_t LoadShort(const char* p, std::size_t count) {
  const auto byte = [p](std::size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
  if (count >= 4) {
    uint32_t first = 0;
    uint32_t last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + count - 4, 4);
    // The two halves overlap on equal bytes, so OR keeps them exact.
    return uint64_t{first} | (uint64_t{last} << (8 * (count - 4)));
  }
  return byte(0) | (byte(count / 2) << (8 * (count / 2))) | (byte(count - 1) << (8 * (count - 1)));
}

// The mask of a word's first count bytes (count 0 to 8).
inline uint64_t FirstBytes(std::size_t count) {
  return count >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * count)) - 1;
}

// 0x80 in every byte of word that equals c, 0 in every other.
constexpr uint64_t Matches(uint64_t word, unsigned char c) {
  const uint64_t x = word ^ (Ones * c);
  return ~(((x & Low7) + Low7) | x | Low7);
}

}  // namespace words
