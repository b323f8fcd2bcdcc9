// Reader of profile (INI) files, following the rules of the Windows profile
// functions for what the program uses: listing the key names of a section and
// reading one value. It works on bytes; opening the file is the platform's job.
//
// Encoding. A file is bytes of the ANSI code page (Windows-1251), and names and
// values come back as those exact bytes. A file that starts with the UTF-16LE
// byte-order mark FF FE is decoded as UTF-16LE and converted to 1251: a
// character that 1251 lacks becomes '?', and an odd last byte is dropped. The
// UTF-8 mark EF BB BF and the UTF-16BE mark FE FF are not recognised, as on
// Windows: they stay glued to the first line, so a header there is no header.
//
// Lines. A line ends at LF or CR, a run of them is one break, and the last line
// needs none. Each line is trimmed of blanks at both ends (space, tab, vertical
// tab, and as in Wine form feed and 0x1A); empty lines are skipped. The first
// character then decides what the line is:
//   '['   a section header. The name runs to the first ']', or to the end of
//         the line when there is none, and is trimmed of blanks; text after the
//         ']' is ignored. "[]" is the section named "".
//   ';'   a comment: never listed and never read.
//   other a key line, split at its first '=': the name before it, the value
//         after it, both trimmed of blanks. "key=" has the value "". A line
//         without '=' is no key: it is not listed and reads as missing, yet, as
//         in Wine, it hides a later key of the same name from reading.
// Key lines before the first header belong to no section and cannot be read.
// There are no inline comments and no escapes: ';', '#', '=', brackets and
// backslashes inside a value are ordinary characters.
//
// NUL bytes. A name or value ends at its first NUL, but the line is still split
// at an '=' after it: "key\0x=2" is the key "key" with the value "2".
//
// Quotes. A value of two characters or more that starts and ends with the same
// quote, ' or ", loses those two quotes, once. Quotes in names are literal.
//
// Matching. Section and key names compare without regard to case for ASCII
// letters only; every other byte must match exactly. Names come back as the
// file spells them. Only the first section of a name counts: later ones are
// ignored with all their keys. In a section, reading finds the first key of a
// name, while the listing shows every key line in file order, duplicates
// included. A name the caller passes ends at its first NUL, and spaces (not
// tabs) around it are ignored, as on Windows.
//
// Reading. The value, or the default when the section or key is missing, is
// cut to bufferSize - 1 characters; bufferSize 0 gives "". The default loses
// its trailing spaces (0x20 only) and keeps its quotes, as on Windows. A quoted
// value is unquoted before it is cut. A value of 65536 characters or more is
// cut like any other: Windows wraps its length modulo 65536, which would hand
// the program a wrong value, and the reader does not copy that.
//
// Listing. Each name is followed by a NUL and the list by one more; its length
// T counts everything but that last NUL. When T <= bufferSize - 2 the whole list
// is written and T returned. Otherwise the first bufferSize - 2 characters are
// written, then two NULs, and bufferSize - 2 is returned, so the last name may
// be cut. Sizes 1 and 2 give one NUL and 0; size 0 writes nothing. A missing
// section, or one without keys, gives 0 and one NUL. A key with an empty name
// is listed as an empty name, which ends the list for its reader, and, as in
// Wine, a section whose first key has an empty name lists nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/name_index.h"
#include "shared/text_span.h"

// A key line of a section: its name as spelled and its value trimmed and
// unquoted, each up to its first NUL, as spans of the profile's text. In a
// Listing parse the value of the first key of each name is the value that
// reading the name finds: none when a line without '=' hides the key, or when
// no name finds it (a UTF-16 name that holds a character 1251 lacks).
using TProfileKey = TEntry;

// A section's lines lie together in the profile's arrays: its later copies
// are dropped, so no other section's lines come between.
struct TProfileSection {
  std::string Name;
  uint32_t HeaderLine = 0;
  std::size_t FirstListed = 0;  // its keys in TProfile::Keys
  std::size_t ListedCount = 0;
  std::size_t FirstUnvalued = 0;  // its lines without '=' in TProfile::UnvaluedNames
  std::size_t UnvaluedCount = 0;
};

// What a line is to the reader.
enum class TProfileLineKind : uint8_t {
  Blank,     // empty or blanks only
  Comment,   // first character ';'
  Header,    // first character '['
  Key,       // a key line: it has an '='
  NoEquals,  // any other line: no key
};

// One line of the file, as the reader took it; kept when asked for.
struct TProfileLine {
  TProfileLineKind Kind = TProfileLineKind::Blank;
  std::string_view Text;  // trimmed of blanks
  // Header: the section name. Key: the name before '='. NoEquals: the line.
  // Each up to its first NUL, as the reader takes names.
  std::string_view Name;
  bool Closed = true;             // header: it has its ']'
  std::string_view AfterBracket;  // header: the text after ']', trimmed
  // The number of the header line above, 0 before the first header; for a
  // header, the number of the first header of its name (its own when first).
  uint32_t Header = 0;
};

// What a parse keeps. Listing: what the configuration step needs, the keys in
// order without an index of their names; reading a value scans the section. Lookups: an
// index of every line's name as well, for reading any key at one probe. Lines:
// every line too, numbered.
enum class TProfileDetail { Listing, Lookups, Lines };

// A parsed file: parsing is linear in its size, and every look-up afterwards
// costs one probe, so reading 100,000 keys stays linear. Names and values
// point into Text, which the profile owns.
struct TProfile {
  // Positions in FirstLine from this bit on are lines without '=': found,
  // and without a value. Below it they are positions in Keys.
  static constexpr uint32_t Unvalued = 0x80000000u;

  std::unique_ptr<const std::string> Text;
  std::vector<TProfileKey> Keys;                // listed keys of every section, file order
  std::size_t LongestValue = 0;                 // the length of the longest key value
  std::vector<uint32_t> UnfindableKeys;         // Listing: keys no name finds, in order
  std::vector<uint32_t> KeyLines;               // their line numbers, when lines are kept
  std::vector<std::string_view> UnvaluedNames;  // lines without '='
  std::vector<uint32_t> UnvaluedLines;          // their line numbers
  std::vector<TProfileSection> Sections;        // first copy of each name
  TNameIndex FirstSection;                      // folded name -> section
  TNameIndex FirstLine;                         // section and folded name -> its first line
  std::vector<TProfileLine> Lines;              // every line, line n at n - 1, when asked for
  TProfileDetail Detail = TProfileDetail::Lookups;
};

// A blank of the line rules: space, tab, vertical tab, form feed or 0x1A.
bool IsProfileBlank(char c);

// Whether two section or key names match: ASCII letters without regard to
// case, every other byte exactly.
bool SameProfileName(std::string_view a, std::string_view b);

// Parses the bytes of a whole file. Its texts are spans of 32-bit offsets, so
// a file is read as at most its first 4 GiB - 1 bytes.
TProfile ParseProfile(std::string bytes, TProfileDetail detail = TProfileDetail::Lookups);

// A key's name or value, and any other span, as text.
std::string_view ProfileText(const TProfile& profile, TTextSpan span);

// The first section of that name, as reading finds it; null when none.
const TProfileSection* FindProfileSection(const TProfile& profile, std::string_view section);

// The number of the line that reading key in section finds: a key line, or a
// line without '=' that hides the later ones of its name. 0 when none.
uint32_t FindProfileLine(const TProfile& profile, std::string_view section, std::string_view key);

// Listing of the key names of section into a buffer of bufferSize bytes,
// exactly as the Windows call fills it: each name followed by NUL, the list by
// one more NUL; cut to bufferSize - 2 characters and two NULs when it does not
// fit. Returns the count the call returns. buffer may be null when bufferSize is 0.
std::size_t ListKeysIntoBuffer(const TProfile& profile, std::string_view section, char* buffer,
                               std::size_t bufferSize);

// The keys whose names the program takes from a listing buffer of bufferSize
// bytes: those up to the first empty name; a name that the buffer cuts is
// left out.
std::span<const TProfileKey> ListedKeys(const TProfile& profile, std::string_view section,
                                        std::size_t bufferSize);

// Their names, as the program takes them.
std::vector<std::string> ListKeyNames(const TProfile& profile, std::string_view section,
                                      std::size_t bufferSize);

// Reading one value into a buffer of bufferSize bytes, as the Windows call
// does: the value (or the default, when the key is not found) cut to
// bufferSize - 1 characters. Returns what the buffer holds before its NUL.
std::string ReadValue(const TProfile& profile, std::string_view section, std::string_view key,
                      std::string_view defaultValue, std::size_t bufferSize);
