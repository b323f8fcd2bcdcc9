// Finding the line breaks of a profile file, eight bytes at a time: the
// parse's scans over the whole text are its largest cost on a large file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace line_breaks {

inline constexpr uint64_t Ones = 0x0101010101010101ull;
inline constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;

// 0x80 in every byte of word that equals c, 0 in every other.
constexpr uint64_t Matches(uint64_t word, unsigned char c) {
  const uint64_t x = word ^ (Ones * c);
  return ~(((x & Low7) + Low7) | x | Low7);
}

// The sum of the eight byte counters of a word.
constexpr std::size_t SumOfBytes(uint64_t counters) {
  const uint64_t pairs =
      (counters & 0x00FF00FF00FF00FFull) + ((counters >> 8) & 0x00FF00FF00FF00FFull);
  return static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
}

inline uint64_t WordAt(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The index of the first matching byte of a non-zero mask, in memory order.
inline std::size_t FirstMatch(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
  }
}

}  // namespace line_breaks

// The position of the first LF or CR from from on, or the text's size.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  using namespace line_breaks;
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    const uint64_t word = WordAt(text.data() + at);
    const uint64_t mask = Matches(word, '\n') | Matches(word, '\r');
    if (mask != 0) return at + FirstMatch(mask);
  }
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  return at;
}

// At least the number of lines of text: the more of LF and CR. Each byte of
// a word counts its matches for up to 255 words before the counts are summed.
inline std::size_t CountLineBreaks(std::string_view text) {
  using namespace line_breaks;
  std::size_t lf = 0;
  std::size_t cr = 0;
  std::size_t at = 0;
  while (at + 8 <= text.size()) {
    uint64_t lfCounters = 0;
    uint64_t crCounters = 0;
    for (int words = 0; words < 255 && at + 8 <= text.size(); ++words, at += 8) {
      const uint64_t word = WordAt(text.data() + at);
      lfCounters += Matches(word, '\n') >> 7;
      crCounters += Matches(word, '\r') >> 7;
    }
    lf += SumOfBytes(lfCounters);
    cr += SumOfBytes(crCounters);
  }
  for (; at < text.size(); ++at) {
    lf += text[at] == '\n';
    cr += text[at] == '\r';
  }
  return lf > cr ? lf : cr;
}
