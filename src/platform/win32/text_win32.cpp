// Case-blind names on Windows: CompareStringA decides; the hashing key only
// has to be the same for every two names it finds equal.
#include <windows.h>

#include "platform/platform.h"
#include "run/cp1251.h"

namespace {

// The capital of a Windows-1251 letter, ASCII and Cyrillic alike.
char FoldToCapital(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  if (byte < 0x80) return c;
  const char16_t code = Cp1251HighHalf[byte - 0x80];
  char16_t capital = code;
  if (code >= 0x0430 && code <= 0x044F) capital = code - 0x20;
  if (code >= 0x0450 && code <= 0x045F) capital = code - 0x50;
  if (code == 0x0491) capital = 0x0490;
  if (capital == code) return c;
  for (std::size_t i = 0; i < Cp1251HighHalf.size(); ++i) {
    if (Cp1251HighHalf[i] == capital) return static_cast<char>(0x80 + i);
  }
  return c;
}

// Characters a linguistic comparison may pass over: control codes and the
// soft hyphen. They are left out of the key.
bool MayBeIgnored(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || byte == 0xAD;
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::string CaseBlindKey(const std::string& name) {
  std::string key;
  key.reserve(name.size());
  for (const char c : name) {
    if (!MayBeIgnored(c)) key.push_back(FoldToCapital(c));
  }
  return key;
}
