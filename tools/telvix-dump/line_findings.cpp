// Findings about lines: what the INI rules pass over, and sections that
// Telvix never reads.
#include <string_view>

#include "config/configuration.h"
#include "config/profile_reader.h"
#include "telvix-dump/config_findings.h"
#include "telvix-dump/cp1251_text.h"

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsTelvixSection(std::string_view name) {
  return SameProfileName(name, ServerSection) || SameProfileName(name, AnalogSection) ||
         SameProfileName(name, StatusSection);
}

std::string SectionText(std::string_view name) {
  return "[" + Cp1251ToUtf8(name) + "]";
}

TFinding Warning(const TIniLine& line, std::string text) {
  return {line.Number, TSeverity::Warning, std::move(text)};
}

// Windows keeps the mark as part of line 1, so a header there is no header.
TFinding BomFinding(const TIniLine& first) {
  std::string text =
      "the file starts with a UTF-8 byte-order mark, which Windows does not recognise: it stays "
      "part of line 1";
  std::string_view rest = first.Text.substr(first.Text.starts_with(Utf8Bom) ? Utf8Bom.size() : 0);
  if (rest.starts_with('[')) {
    const std::string_view inside = rest.substr(1);
    text += ", so the header " + SectionText(inside.substr(0, inside.find(']'))) +
            " is not read and the keys under it are lost";
  }
  return Warning(first, text + "; save the file without the mark (ANSI, Windows-1251)");
}

std::size_t KeyLinesUnder(const std::vector<TIniLine>& lines, std::size_t header) {
  std::size_t count = 0;
  for (std::size_t i = header + 1; i < lines.size() && lines[i].Kind != TIniLineKind::Header; ++i) {
    count += lines[i].Kind == TIniLineKind::Key;
  }
  return count;
}

void HeaderFindings(const std::vector<TIniLine>& lines, std::size_t i,
                    std::vector<TFinding>& findings) {
  const TIniLine& line = lines[i];
  const std::string section = SectionText(line.Name);
  if (!line.Closed) {
    findings.push_back(Warning(line, QuotedText(line.Text) + " has no closing ']': Windows reads " +
                                         "it as the header of " + section));
  }
  if (line.AfterBracket.find('=') != std::string_view::npos) {
    findings.push_back(Warning(
        line, "the text after ']' is ignored: " + QuotedText(line.AfterBracket) + " is no key"));
  }
  if (!IsTelvixSection(line.Name)) {
    if (line.Header == i) {
      findings.push_back(Warning(line, "section " + section +
                                           " is not read by Telvix, which reads [Server], "
                                           "[.TI] and [.TS]"));
    }
    return;
  }
  if (line.Header != i) {
    findings.push_back(Warning(line, section + " appears again (first at line " +
                                         std::to_string(lines[line.Header].Number) +
                                         "): only the first counts, so the " +
                                         std::to_string(KeyLinesUnder(lines, i)) +
                                         " key lines under this one are ignored"));
  }
}

// A line in a section Telvix reads, in its first copy.
void SectionLineFindings(const TConfiguration& config, std::size_t i,
                         std::vector<TFinding>& findings) {
  const TIniLine& line = config.Lines[i];
  const TIniLine& header = config.Lines[line.Header];
  const std::string section = SectionText(header.Name);
  if (line.Kind == TIniLineKind::NoEquals) {
    findings.push_back(Warning(
        line, section + " " + QuotedText(line.Text) + " has no '=': it is no key and is ignored"));
    return;
  }
  if (line.Kind != TIniLineKind::Key || !SameProfileName(header.Name, ServerSection)) return;
  if (!SameProfileName(line.Name, ServerNameKey)) {
    findings.push_back(Warning(line, section + " " + QuotedText(line.Name) +
                                         " is not read by Telvix, which reads only ServerName"));
  } else if (i != config.ServerKey && config.ServerKey != NoHeader) {
    findings.push_back(Warning(line, section + " ServerName repeats line " +
                                         std::to_string(config.Lines[config.ServerKey].Number) +
                                         ": ignored, the first one counts"));
  }
}

}  // namespace

std::vector<TFinding> FindLineFindings(const TConfiguration& config) {
  const std::vector<TIniLine>& lines = config.Lines;
  std::vector<TFinding> findings;
  if (config.Utf8Bom && !lines.empty()) findings.push_back(BomFinding(lines.front()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TIniLine& line = lines[i];
    if (line.Kind == TIniLineKind::Header) {
      HeaderFindings(lines, i, findings);
      continue;
    }
    if (line.Kind != TIniLineKind::Key && line.Kind != TIniLineKind::NoEquals) continue;
    if (line.Header == NoHeader) {
      if (config.Utf8Bom && i == 0) continue;  // told with the mark
      findings.push_back(
          Warning(line, QuotedText(line.Text) + " lies before the first section header: ignored"));
      continue;
    }
    const TIniLine& header = lines[line.Header];
    if (header.Header == line.Header && IsTelvixSection(header.Name)) {
      SectionLineFindings(config, i, findings);
    }
  }
  return findings;
}
