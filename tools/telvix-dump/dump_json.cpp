// The JSON form: one object, one line per point so that it stays readable.
#include "telvix-dump/dump_formats.h"

namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      const char* digits = "0123456789abcdef";
      out += "\\u00";
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// An absent value becomes the bare word null.
std::string JsonOptional(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

// An empty list gives "[]". Otherwise each string sits on its own line indented by four blanks,
// and the closing bracket is indented by two.
std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out += (i > 0 ? ",\n    " : "\n    ") + JsonString(texts[i]);
  }
  return out + (texts.empty() ? "]" : "\n  ]");
}

// A missing TYPE file still gives its kind, "missing", but its text and bytes are null.
std::string JsonStatus(const TStatus& status) {
  const bool missing = status.Kind == TStatusKind::Missing;
  return std::string("{\"kind\": ") + JsonString(StatusKindName(status.Kind)) +
         ", \"text\": " + (missing ? "null" : JsonString(status.Text)) +
         ", \"bytes\": " + (missing ? "null" : std::to_string(status.Size)) + "}";
}

// Status rows end after "state". Analog rows add float, int32, hex and quality.
std::string JsonPoint(const TPointRow& row) {
  std::string out = std::string("{\"list\": ") + JsonString(ListName(row.List)) +
                    ", \"position\": " + std::to_string(row.Position) +
                    ", \"name\": " + JsonOptional(row.Name) +
                    ", \"address\": " + JsonOptional(row.Address);
  if (row.List == TPointList::Status)
    return out + ", \"state\": " + std::to_string(row.State) + "}";
  // JSON has no NaN or infinity, so a non-finite value becomes null. int32 is written as a bare
  // number and hex as a string.
  out += ", \"float\": " + (IsFiniteFloat(row.Bits) ? FloatText(row.Bits) : std::string("null"));
  out += ", \"int32\": " + Int32Text(row.Bits);
  out += ", \"hex\": " + JsonString(HexText(row.Bits));
  out += ", \"quality\": " + (row.Quality ? std::to_string(*row.Quality) : std::string("null"));
  return out + "}";
}

}  // namespace

// The keys always come in the same order: status, configuration, problems, notes, points. The
// points array uses the layout of JsonStrings, and the object ends with a newline.
std::string FormatDumpJson(const TDumpView& view) {
  std::string out = "{\n  \"status\": " + JsonStatus(view.Report.Status) + ",\n";
  out += "  \"configuration\": " + JsonOptional(view.Configuration) + ",\n";
  out += "  \"problems\": " + JsonStrings(view.Report.Problems) + ",\n";
  out += "  \"notes\": " + JsonStrings(view.Report.Notes) + ",\n";
  out += "  \"points\": [";
  for (std::size_t i = 0; i < view.Rows.size(); ++i) {
    out += (i > 0 ? ",\n    " : "\n    ") + JsonPoint(view.Rows[i]);
  }
  return out + (view.Rows.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
