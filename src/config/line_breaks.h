// Finding the line breaks of a profile file, sixteen bytes at a time with the
// vector unit where the build has it (every x86-64), eight in a word
// elsewhere: the parse's scans over the whole text are its largest cost on a
// large file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace line_breaks {

using words::Matches;

// The sum of the eight byte counters of a word.
constexpr std::size_t SumOfBytes(uint64_t counters) {
  const uint64_t pairs =
      (counters & 0x00FF00FF00FF00FFull) + ((counters >> 8) & 0x00FF00FF00FF00FFull);
  return static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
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

// The position of the first LF or CR from from on, or the text's size: eight
// bytes a step.
inline std::size_t FindLineBreakByWords(std::string_view text, std::size_t from) {
  using namespace line_breaks;
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    const uint64_t word = words::Load(text.data() + at);
    const uint64_t mask = Matches(word, '\n') | Matches(word, '\r');
    if (mask != 0) return at + FirstMatch(mask);
  }
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  return at;
}

#if defined(__SSE2__)
// The same, sixteen bytes a step with the vector unit every x86-64 has.
inline std::size_t FindLineBreakByVectors(std::string_view text, std::size_t from) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  std::size_t at = from;
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    if (mask != 0)
      return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
  return FindLineBreakByWords(text, at);
}
#endif

// The position of the first LF or CR from from on, or the text's size.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
  return FindLineBreakByVectors(text, from);
#else
  return FindLineBreakByWords(text, from);
#endif
}

struct TBreakCounts {
  std::size_t Lf = 0;
  std::size_t Cr = 0;
};

// The LF and CR bytes of text from from on, eight bytes a step. Each byte of
// a word counts its matches for up to 255 words before the counts are summed.
inline TBreakCounts CountBreaksByWords(std::string_view text, std::size_t from) {
  using namespace line_breaks;
  TBreakCounts counts;
  std::size_t at = from;
  while (at + 8 <= text.size()) {
    uint64_t lfCounters = 0;
    uint64_t crCounters = 0;
    for (int steps = 0; steps < 255 && at + 8 <= text.size(); ++steps, at += 8) {
      const uint64_t word = words::Load(text.data() + at);
      lfCounters += Matches(word, '\n') >> 7;
      crCounters += Matches(word, '\r') >> 7;
    }
    counts.Lf += SumOfBytes(lfCounters);
    counts.Cr += SumOfBytes(crCounters);
  }
  for (; at < text.size(); ++at) {
    counts.Lf += text[at] == '\n';
    counts.Cr += text[at] == '\r';
  }
  return counts;
}

#if defined(__SSE2__)
// The same, sixteen byte counters a step, summed every 255 steps.
inline TBreakCounts CountBreaksByVectors(std::string_view text) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const auto sum = [](__m128i counters) {
    const __m128i halves = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4));
  };
  std::size_t lfCount = 0;
  std::size_t crCount = 0;
  std::size_t at = 0;
  while (at + 16 <= text.size()) {
    __m128i lfCounters = _mm_setzero_si128();
    __m128i crCounters = _mm_setzero_si128();
    for (int steps = 0; steps < 255 && at + 16 <= text.size(); ++steps, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      // A match is all ones, -1: subtracting it counts one.
      lfCounters = _mm_sub_epi8(lfCounters, _mm_cmpeq_epi8(bytes, lf));
      crCounters = _mm_sub_epi8(crCounters, _mm_cmpeq_epi8(bytes, cr));
    }
    lfCount += sum(lfCounters);
    crCount += sum(crCounters);
  }
  const TBreakCounts rest = CountBreaksByWords(text, at);
  return {lfCount + rest.Lf, crCount + rest.Cr};
}
#endif

// At least the number of lines of text: the more of LF and CR.
inline std::size_t CountLineBreaks(std::string_view text) {
#if defined(__SSE2__)
  const TBreakCounts counts = CountBreaksByVectors(text);
#else
  const TBreakCounts counts = CountBreaksByWords(text, 0);
#endif
  return counts.Lf > counts.Cr ? counts.Lf : counts.Cr;
}
