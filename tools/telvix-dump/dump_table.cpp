// The table of a snapshot, and the cells every text form shares.
#include "telvix-dump/dump_formats.h"
#include "telvix-dump/text_table.h"

// Builds the lines that start every text form: TYPE, then the configuration, then one "problem:"
// line per problem and one "note:" line per note, in that order. A Missing status prints "(none)";
// any other status prints its text quoted on one line.
std::string FormatDumpSummary(const TDumpView& view) {
  const TStatus& status = view.Report.Status;
  std::string out = "TYPE: ";
  if (status.Kind == TStatusKind::Missing) {
    out += "(none)";
  } else {
    out += "\"" + OneLineText(status.Text) + "\"";
    // An Unknown kind prints the quoted text alone, with no meaning after it.
    if (status.Kind != TStatusKind::Unknown) out += std::string(": ") + StatusMeaning(status.Kind);
  }
  out += "\nconfiguration: ";
  out += view.Configuration ? *view.Configuration
                            : "none (names need --ini, or Telvix.ini beside telvix-dump)";
  out += "\n";
  for (const std::string& problem : view.Report.Problems) out += "problem: " + problem + "\n";
  for (const std::string& note : view.Report.Notes) out += "note: " + note + "\n";
  return out;
}

std::string FormatDumpTable(const TDumpView& view) {
  std::string out = FormatDumpSummary(view);
  // With no rows the output is the summary alone, without even the column headers.
  if (view.Rows.empty()) return out;
  std::vector<std::vector<std::string>> rows;
  for (const TPointRow& row : view.Rows) rows.push_back(RowCells(row));
  // These nine columns must match the nine cells RowCells gives each row, in the same order.
  return out + "\n" +
         FormatTextTable({{"list"},
                          {"position", true},
                          {"name"},
                          {"address"},
                          {"float", true},
                          {"int32", true},
                          {"hex"},
                          {"quality", true},
                          {"state", true}},
                         rows);
}

// Each row gets nine cells. Analog rows fill float, int32, hex and quality and leave state empty.
// Status rows leave those four empty and fill state. An absent quality gives an empty cell.
std::vector<std::string> RowCells(const TPointRow& row) {
  std::vector<std::string> cells = {ListName(row.List), std::to_string(row.Position),
                                    row.Name.value_or(""), row.Address.value_or("")};
  if (row.List == TPointList::Analog) {
    cells.push_back(FloatText(row.Bits));
    cells.push_back(Int32Text(row.Bits));
    cells.push_back(HexText(row.Bits));
    cells.push_back(row.Quality ? std::to_string(*row.Quality) : "");
    cells.push_back("");
  } else {
    cells.insert(cells.end(), 4, "");
    cells.push_back(std::to_string(row.State));
  }
  return cells;
}

const char* ListName(TPointList list) {
  // Any list other than Analog is named "status".
  return list == TPointList::Analog ? "analog" : "status";
}
