// UTF-16LE text as the system's ANSI functions hand it to the program in
// Windows-1251: each UTF-16 unit becomes one byte, its own where 1251 has
// the character, else the code page's best fit (é becomes e, a fullwidth １
// becomes 1), else '?'. A surrogate pair is two units, so two '?'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCp1251Text {
  std::string Text;             // one byte per UTF-16 unit
  std::vector<uint32_t> Lossy;  // ascending positions of characters 1251 lacks
};

// Converts bytes of UTF-16LE without a byte-order mark; an odd last byte is no
// whole unit and is dropped.
TCp1251Text Utf16LeToCp1251(std::string_view bytes);
