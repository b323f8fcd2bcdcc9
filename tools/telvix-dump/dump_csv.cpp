// The CSV form: comma-separated, a field quoted when it holds a comma, a
// quote, a line break or blanks at its ends.
#include "telvix-dump/dump_formats.h"

namespace {

std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string FormatDumpCsv(const std::vector<TPointRow>& rows) {
  std::string out = "list,position,name,address,float,int32,hex,quality,state\n";
  for (const TPointRow& row : rows) {
    const std::vector<std::string> cells = RowCells(row);
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i > 0 ? "," : "") + CsvField(cells[i]);
    out += "\n";
  }
  return out;
}
