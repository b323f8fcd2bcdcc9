// Line-safe rendering of arbitrary bytes for the journal and error messages.
#pragma once

#include <string>
#include <string_view>

// Keeps printable ASCII except \ and "; every other byte becomes \xNN with
// two upper-case hex digits, so the result is one line and maps back exactly.
std::string EscapeBytes(std::string_view bytes);

// EscapeBytes inside double quotes.
std::string Quoted(std::string_view bytes);
