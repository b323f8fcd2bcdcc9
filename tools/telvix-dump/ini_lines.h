// The lines of an INI file as a person numbers them, each classified by the
// rules of the program's profile reader (config/profile_reader.h), so that
// what the reader takes or passes over can be told by line. The reader itself
// keeps no line numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::size_t NoHeader = SIZE_MAX;

enum class TIniLineKind {
  Blank,     // empty or blanks only
  Comment,   // first character ';'
  Header,    // first character '['
  Key,       // a line with '='
  NoEquals,  // any other line: no key
};

struct TIniLine {
  std::size_t Number = 0;  // 1-based; CR LF, a lone CR and a lone LF each end one line
  std::size_t Offset = 0;  // of its first byte in the text
  std::size_t Length = 0;  // without its line break
  TIniLineKind Kind = TIniLineKind::Blank;
  std::string_view Text;  // trimmed of blanks
  // Header: the section name. Key: the name before '='. NoEquals: the line.
  // Each up to its first NUL, as the reader takes names.
  std::string_view Name;
  bool Closed = true;             // header: it has its ']'
  std::string_view AfterBracket;  // header: the text after ']', trimmed
  // The header line above this one, NoHeader before the first header; for a
  // header, the first header of its name (itself when it is the first).
  std::size_t Header = NoHeader;
};

// Splits text, the file as the reader sees it, into its lines.
std::vector<TIniLine> SplitIniLines(std::string_view text);

// The line that holds the byte at offset; lines must come from SplitIniLines.
const TIniLine* LineAtOffset(const std::vector<TIniLine>& lines, std::size_t offset);
