// Windows-1251, the code page of the status messages and of the users' INI
// files. The table lets Cyrillic texts stay readable UTF-8 in the source and
// become 1251 bytes at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Unicode code points of the bytes 0x80 to 0xFF; 0 where 1251 leaves a byte undefined.
inline constexpr std::array<char16_t, 128> Cp1251HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The capitals of the bytes of Windows-1251 as a Russian-locale comparison
// without regard to case takes them: ASCII letters and every cased Cyrillic
// letter of the code page (А-Я, Ё, Ђ, Ѓ, Љ, Њ, Ќ, Ћ, Џ, Ў, Ј, Ґ, Є, І, Ї, Ѕ) fold
// to capitals; every other byte is its own.
constexpr std::array<char, 256> MakeCp1251Capitals() {
  std::array<char, 256> capitals{};
  for (std::size_t byte = 0; byte < capitals.size(); ++byte) {
    capitals[byte] = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
    if (byte < 0x80) continue;
    const char16_t code = Cp1251HighHalf[byte - 0x80];
    char16_t capital = code;
    if (code >= 0x0430 && code <= 0x044F) capital = code - 0x20;
    if (code >= 0x0450 && code <= 0x045F) capital = code - 0x50;
    if (code == 0x0491) capital = 0x0490;
    for (std::size_t i = 0; capital != code && i < Cp1251HighHalf.size(); ++i) {
      if (Cp1251HighHalf[i] == capital) capitals[byte] = static_cast<char>(0x80 + i);
    }
  }
  return capitals;
}

inline constexpr std::array<char, 256> Cp1251Capitals = MakeCp1251Capitals();

constexpr char Cp1251Capital(char c) {
  return Cp1251Capitals[static_cast<unsigned char>(c)];
}

// The soft hyphen, which that comparison passes over inside a name.
constexpr char Cp1251SoftHyphen = '\xAD';

// The 1251 byte of a code point, or -1 when 1251 has none.
constexpr int Cp1251FromUnicode(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  for (std::size_t i = 0; i < Cp1251HighHalf.size(); ++i) {
    if (Cp1251HighHalf[i] != 0 && Cp1251HighHalf[i] == code) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; well-formed input only.
constexpr char32_t NextUtf8CodePoint(std::u8string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t code = lead & (0x3F >> extra);
  while (extra-- > 0) code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  return code;
}

// A text of N characters in 1251, converted from UTF-8 and padded on the right
// with blanks. A character without a 1251 byte, or a text longer than N, stops
// the compilation.
template <std::size_t N>
consteval std::array<char, N> Cp1251Padded(std::u8string_view utf8) {
  std::array<char, N> out{};
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const int byte = Cp1251FromUnicode(NextUtf8CodePoint(utf8, pos));
    if (byte < 0) throw "character without a Windows-1251 byte";
    if (length == N) throw "text longer than its field";
    out[length++] = static_cast<char>(byte);
  }
  while (length < N) out[length++] = ' ';
  return out;
}

// Number of characters of a UTF-8 text.
consteval std::size_t Utf8Length(std::u8string_view utf8) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++count) NextUtf8CodePoint(utf8, pos);
  return count;
}
