// Case-blind names on Linux, as the Windows build's CompareStringA compares
// them in a Russian locale: ASCII letters and every cased letter of
// Windows-1251 fold to capitals, and a soft hyphen counts for nothing.
#include "platform/platform.h"
#include "shared/cp1251.h"

std::string CaseBlindKey(const std::string& name) {
  std::string key;
  key.reserve(name.size());
  for (const char c : name) {
    if (c != Cp1251SoftHyphen && c != '\0') key.push_back(Cp1251Capital(c));
  }
  return key;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return CaseBlindKey(a) == CaseBlindKey(b);
}

const char* NextAnsiChar(const char* current) {
  return *current == '\0' ? current : current + 1;
}
