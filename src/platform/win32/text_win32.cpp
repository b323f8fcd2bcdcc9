// Case-blind names on Windows: CompareStringA decides; the hashing key only
// has to be the same for every two names it finds equal.
#include <windows.h>

#include "platform/platform.h"
#include "shared/cp1251.h"

namespace {

// Characters a linguistic comparison may pass over: control codes and the
// soft hyphen. They are left out of the key.
bool MayBeIgnored(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == Cp1251SoftHyphen;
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
    if (!MayBeIgnored(c)) key.push_back(Cp1251Capital(c));
  }
  return key;
}

const char* NextAnsiChar(const char* current) {
  return CharNextA(current);
}
