// The status file TYPE as a person reads it: which of Telvix's four messages
// it holds, in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

enum class TStatusKind { Missing, Ok, Config, Path, Connection, Unknown };

struct TStatus {
  TStatusKind Kind = TStatusKind::Missing;
  std::string Text;      // UTF-8, without the trailing blanks
  std::size_t Size = 0;  // bytes of the file
};

// The message TYPE holds, told by its text before the trailing blanks, so that
// a file of the wrong length still shows which message it was meant to be.
// Without bytes (no file) the kind is Missing.
TStatus DecodeStatus(const std::optional<std::string>& bytes);

// "ok", "config", "path", "connection", "unknown" or "missing", for scripts.
const char* StatusKindName(TStatusKind kind);

// What the message means for the snapshot, in a few words.
const char* StatusMeaning(TStatusKind kind);

// True for the three error messages.
bool IsFailureMessage(TStatusKind kind);

// Text of TYPE for a line of output: a control character, as a damaged file
// may hold, shown as \xNN so that the text stays on its line.
std::string OneLineText(const std::string& text);
