// A stretch of a text: where it starts and how many bytes it has. Eight bytes
// where a view would take sixteen, for the hundreds of thousands of names and
// values a configuration may hold.
#pragma once

#include <cstdint>
#include <string_view>

struct TTextSpan {
  uint32_t Start = 0;
  uint32_t Length = 0;
};

// A name and its value, as spans of one text: a key of a configuration file.
struct TEntry {
  TTextSpan Name;
  TTextSpan Value;
};

inline std::string_view SpanOf(std::string_view text, TTextSpan span) {
  return text.substr(span.Start, span.Length);
}
