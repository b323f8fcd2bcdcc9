// Case-blind names on Linux, as the Windows build's CompareStringA compares
// them in a Russian locale: ASCII letters and every cased letter of
// Windows-1251 fold to capitals, and a soft hyphen counts for nothing.
#include "platform/platform.h"
#include "shared/cp1251.h"
#include "shared/name_hash.h"

namespace {

bool CountsForNothing(char c) {
  return c == Cp1251SoftHyphen || c == '\0';
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && CountsForNothing(a[i])) ++i;
    while (j < b.size() && CountsForNothing(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (Cp1251Capital(a[i++]) != Cp1251Capital(b[j++])) return false;
  }
}

uint64_t CaseBlindHash(std::string_view name) {
  // A lambda, not the function's address, so that the hash is made inline.
  return CapitalsHash(name, [](char c) { return CountsForNothing(c); });
}

const char* NextAnsiChar(const char* current) {
  return *current == '\0' ? current : current + 1;
}
