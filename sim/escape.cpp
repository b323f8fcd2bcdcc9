/*
 * Turns arbitrary bytes into one printable line, optionally quoted, with backslash, the quote and
 * every byte outside printable ASCII written as a hex escape.
 */
#include "escape.h"

std::string EscapeBytes(std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E && byte != '\\' && byte != '"') {
      out += c;
    } else {
      out += "\\x";
      // High nibble first: 0x1B becomes \x1B.
      out += hex[byte >> 4];
      out += hex[byte & 0x0F];
    }
  }
  return out;
}

std::string Quoted(std::string_view bytes) {
  return '"' + EscapeBytes(bytes) + '"';
}
