// Case-blind names on Linux, as a Russian-locale Windows compares them: ASCII
// letters and the Cyrillic letters of Windows-1251 fold, other bytes are exact.
#include "platform/platform.h"

namespace {

constexpr unsigned char CyrillicSmallFirst = 0xE0;  // а; 0xE0-0xFF fold to 0xC0-0xDF
constexpr unsigned char SmallYo = 0xB8;             // ё
constexpr unsigned char CapitalYo = 0xA8;           // Ё

char FoldToCapital(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  if (byte >= CyrillicSmallFirst) return static_cast<char>(byte - 0x20);
  if (byte == SmallYo) return static_cast<char>(CapitalYo);
  return c;
}

}  // namespace

std::string CaseBlindKey(const std::string& name) {
  std::string key(name);
  for (char& c : key) c = FoldToCapital(c);
  return key;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return CaseBlindKey(a) == CaseBlindKey(b);
}
