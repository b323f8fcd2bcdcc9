// Plain text tables with aligned columns, for the terminal.
#pragma once

#include <string>
#include <vector>

struct TTextColumn {
  std::string Title;
  bool RightAligned = false;  // numbers
};

// One line of titles, then one line per row, each column as wide as its
// widest cell (counted in characters of the UTF-8 text), two blanks between
// columns, no blanks at the ends of lines.
std::string FormatTextTable(const std::vector<TTextColumn>& columns,
                            const std::vector<std::vector<std::string>>& rows);
