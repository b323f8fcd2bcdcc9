// Stepping through 8-bit text one character at a time. The Windows build steps
// by its code page's own rule (CharNextA), so that the two bytes of a
// double-byte character stay together and the second one never counts alone.
#pragma once

using TNextChar = const char* (*)(const char* current);

// Steps one byte, right for single-byte code pages such as Windows-1251.
inline const char* NextSingleByteChar(const char* current) {
  return *current == '\0' ? current : current + 1;
}
