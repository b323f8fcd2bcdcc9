/*
 * Converts UTF-16LE bytes to one Windows-1251 byte per unit by a binary search in a table sorted
 * by code point, and records where the result is a substitute.
 */
#include "config/cp1251_from_utf16.h"

#include <algorithm>
#include <iterator>

namespace {

struct TUnicodeToCp1251 {
  char16_t CodePoint;
  unsigned char Byte;
  bool Exact;  // the byte stands for this very character, not for a look-alike
};

// Observed from the system's own conversion; sorted by code point.
constexpr TUnicodeToCp1251 Cp1251FromUnicode[] = {
#include "config/cp1251_from_unicode.inc"
};

// The lower_bound search below depends on this order, so an unsorted table fails the build.
static_assert(std::ranges::is_sorted(Cp1251FromUnicode, {}, &TUnicodeToCp1251::CodePoint));

constexpr char DefaultChar = '?';

}  // namespace

TCp1251Text Utf16LeToCp1251(std::string_view bytes) {
  TCp1251Text out;
  const std::size_t units = bytes.size() / 2;
  out.Text.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    // ASCII units map to themselves, are never lossy and skip the search.
    if (unit < 0x80) {
      out.Text.push_back(static_cast<char>(unit));
      continue;
    }
    const auto* found =
        std::ranges::lower_bound(Cp1251FromUnicode, unit, {}, &TUnicodeToCp1251::CodePoint);
    const bool known = found != std::end(Cp1251FromUnicode) && found->CodePoint == unit;
    // The position is taken before the push, so it indexes the byte about to be written; a best
    // fit counts as lossy too.
    if (!known || !found->Exact) out.Lossy.push_back(static_cast<uint32_t>(out.Text.size()));
    out.Text.push_back(known ? static_cast<char>(found->Byte) : DefaultChar);
  }
  return out;
}
