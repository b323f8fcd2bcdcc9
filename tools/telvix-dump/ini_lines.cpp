/*
 * Splits INI text into lines at CR LF, a lone CR or a lone LF, and classifies each trimmed line.
 * It then links each line to the header above it, and each header to the first header of its name
 * as SameProfileName compares them. Header holds a 0-based index into the vector, while Number is
 * 1-based. LineAtOffset depends on the lines being in rising Offset order, which SplitIniLines
 * produces.
 */
#include "telvix-dump/ini_lines.h"

#include <algorithm>

#include "config/profile_reader.h"

namespace {

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  return TrimRight(text);
}

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

void Classify(TIniLine& line) {
  line.Text = Trim(line.Text);
  if (line.Text.empty()) return;
  if (line.Text.front() == ';') {
    line.Kind = TIniLineKind::Comment;
  } else if (line.Text.front() == '[') {
    // The name ends at the first ']'; without one it runs to the end of the line.
    line.Kind = TIniLineKind::Header;
    const std::string_view inside = line.Text.substr(1);
    const std::size_t close = inside.find(']');
    line.Closed = close != std::string_view::npos;
    line.Name = CutAtNul(Trim(inside.substr(0, close)));
    // An unclosed header leaves AfterBracket empty.
    if (line.Closed) line.AfterBracket = Trim(inside.substr(close + 1));
  } else if (const std::size_t equals = line.Text.find('='); equals != std::string_view::npos) {
    line.Kind = TIniLineKind::Key;
    // Only trimmed on the right, because Classify has already trimmed the whole line on the left.
    line.Name = CutAtNul(TrimRight(line.Text.substr(0, equals)));
  } else {
    line.Kind = TIniLineKind::NoEquals;
    line.Name = CutAtNul(line.Text);
  }
}

// Points each line at the header above it, and each header at the first one
// of its name.
void LinkHeaders(std::vector<TIniLine>& lines) {
  std::vector<std::size_t> firsts;
  std::size_t current = NoHeader;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TIniLine& line = lines[i];
    if (line.Kind != TIniLineKind::Header) {
      line.Header = current;
      continue;
    }
    // A linear search over the first headers. For example, two headers of the same name at indexes
    // 0 and 5 both get Header 0.
    const auto first = std::find_if(firsts.begin(), firsts.end(), [&](std::size_t at) {
      return SameProfileName(lines[at].Name, line.Name);
    });
    if (first == firsts.end()) {
      firsts.push_back(i);
      line.Header = i;
    } else {
      line.Header = *first;
    }
    current = i;
  }
}

}  // namespace

std::vector<TIniLine> SplitIniLines(std::string_view text) {
  std::vector<TIniLine> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    // Text "a\n" stops here after one line, because start reaches the end after the break. Empty
    // text still yields one Blank line, since lines is empty at that point.
    if (end == text.size() && start == end && !lines.empty())
      break;  // no line after the last break
    TIniLine& line = lines.emplace_back();
    line.Number = lines.size();
    line.Offset = start;
    line.Length = end - start;
    line.Text = text.substr(start, end - start);
    Classify(line);
    if (end == text.size()) break;
    // CR LF is taken as a single break; a lone CR or LF counts as one.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  LinkHeaders(lines);
  return lines;
}

const TIniLine* LineAtOffset(const std::vector<TIniLine>& lines, std::size_t offset) {
  const auto after =
      std::upper_bound(lines.begin(), lines.end(), offset,
                       [](std::size_t value, const TIniLine& line) { return value < line.Offset; });
  // Only an empty vector returns null, since the first line starts at offset 0. An offset past the
  // end gives the last line.
  if (after == lines.begin()) return nullptr;
  return &*(after - 1);
}
