/*
 * Decodes the status file into its kind and a UTF-8 text, and supplies the names and explanations
 * printed for each kind. Matching compares the file's text without trailing blanks against each
 * known message trimmed the same way.
 */
#include "telvix-dump/status_text.h"

#include <string_view>

#include "run/messages.h"
#include "telvix-dump/cp1251_text.h"

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Empty or all-blank text gives an empty view.
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view MessageText(const TStatusMessage& message) {
  return WithoutTrailingBlanks(std::string_view(message.data(), message.size()));
}

}  // namespace

TStatus DecodeStatus(const std::optional<std::string>& bytes) {
  TStatus status;
  if (!bytes) return status;
  // Size is taken before trimming, so the length check sees the file's real byte count.
  status.Size = bytes->size();
  const std::string_view text = WithoutTrailingBlanks(*bytes);
  status.Text = Cp1251ToUtf8(text);
  const std::pair<const TStatusMessage*, TStatusKind> known[] = {
      {&OkMessage, TStatusKind::Ok},
      {&ConfigMessage, TStatusKind::Config},
      {&PathMessage, TStatusKind::Path},
      {&ConnectionMessage, TStatusKind::Connection},
  };
  status.Kind = TStatusKind::Unknown;
  // There is no break: if two messages match, the later one in the table wins, and no match leaves
  // Unknown.
  for (const auto& [message, kind] : known) {
    if (text == MessageText(*message)) status.Kind = kind;
  }
  return status;
}

const char* StatusKindName(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Missing:
      return "missing";
    case TStatusKind::Ok:
      return "ok";
    case TStatusKind::Config:
      return "config";
    case TStatusKind::Path:
      return "path";
    case TStatusKind::Connection:
      return "connection";
    case TStatusKind::Unknown:
      // Unknown, and any value outside the enumerators, falls through to the return below the
      // switch.
      break;
  }
  return "unknown";
}

const char* StatusMeaning(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Missing:
      return "no status file: the run did not reach its end, or it is still running";
    case TStatusKind::Ok:
      return "the snapshot was taken";
    case TStatusKind::Config:
      return "the configuration names no server or no point; no snapshot";
    case TStatusKind::Path:
      return "Telvix was started without an output directory; no snapshot";
    case TStatusKind::Connection:
      return "the server did not accept the connection; no snapshot";
    case TStatusKind::Unknown:
      break;
  }
  return "not a message Telvix writes";
}

bool IsFailureMessage(TStatusKind kind) {
  return kind == TStatusKind::Config || kind == TStatusKind::Path ||
         kind == TStatusKind::Connection;
}

std::string OneLineText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through, keeping UTF-8 letters whole; control bytes and DEL become
    // \xNN, e.g. a tab gives \x09.
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    const char* digits = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
  }
  return out;
}
