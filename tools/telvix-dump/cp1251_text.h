// Windows-1251 text, as the status file and the users' INI files hold it,
// turned into UTF-8 for the terminal and for JSON.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text of Windows-1251 bytes; the one byte 1251 leaves undefined
// (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);
