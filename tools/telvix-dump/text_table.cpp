/*
 * Lays out a table in two passes. The first finds each column's width from its title and every
 * cell, and the second writes the title line and the rows, padded to those widths.
 */
#include "telvix-dump/text_table.h"

#include <algorithm>

namespace {

constexpr const char* ColumnGap = "  ";

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Continuation bytes have the form 10xxxxxx, so "Имя" is 6 bytes but counts as 3.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void AppendLine(std::string& out, const std::vector<TTextColumn>& columns,
                const std::vector<std::size_t>& widths, const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string empty;
    // A row shorter than the columns gets empty cells; cells beyond the columns are ignored here
    // and in the width pass.
    const std::string& cell = i < cells.size() ? cells[i] : empty;
    // This is never negative, as each width is the maximum over the column's title and cells.
    const std::string pad(widths[i] - Width(cell), ' ');
    if (i > 0) line += ColumnGap;
    line += columns[i].RightAligned ? pad + cell : cell + pad;
  }
  // On a line of blanks only, npos + 1 wraps to 0 and the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out += line + "\n";
}

}  // namespace

std::string FormatTextTable(const std::vector<TTextColumn>& columns,
                            const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  std::vector<std::string> titles;
  for (const TTextColumn& column : columns) {
    widths.push_back(Width(column.Title));
    titles.push_back(column.Title);
  }
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], Width(row[i]));
    }
  }
  std::string out;
  AppendLine(out, columns, widths, titles);
  for (const std::vector<std::string>& row : rows) AppendLine(out, columns, widths, row);
  return out;
}
