/*
 * Converts Windows-1251 to UTF-8. Bytes below 0x80 are copied unchanged. Each higher byte is
 * looked up in Cp1251HighHalf and encoded, and a zero entry becomes U+FFFD.
 */
#include "telvix-dump/cp1251_text.h"

#include "shared/cp1251.h"

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Handles only code points below 0x10000, which covers every char16_t entry and U+FFFD. For
// example, U+0410 becomes D0 90.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Letters above 0x7F take two or three UTF-8 bytes, so doubling the size is a first guess, not a
  // bound.
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
      continue;
    }
    const char16_t code = Cp1251HighHalf[byte - 0x80];
    AppendUtf8(out, code != 0 ? code : ReplacementCharacter);
  }
  return out;
}
