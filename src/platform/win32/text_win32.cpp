// Case-blind names on Windows: CompareStringA decides; the hashing key only
// has to be the same for every two names it finds equal.
#include <windows.h>

#include "platform/platform.h"
#include "shared/name_hash.h"

namespace {

// Characters a linguistic comparison may pass over: control codes and the
// soft hyphen. They are left out of the key.
bool MayBeIgnored(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == Cp1251SoftHyphen;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The hash only has to be the same for every two names CompareStringA finds
// equal: the capitals of the letters, leaving out what it may pass over.
uint64_t CaseBlindHash(std::string_view name) {
  return CapitalsHash(name, [](char c) { return MayBeIgnored(c); });
}

const char* NextAnsiChar(const char* current) {
  return CharNextA(current);
}
