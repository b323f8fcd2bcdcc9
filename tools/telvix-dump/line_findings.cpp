// Findings about lines: what the INI rules pass over, and sections that
// Telvix never reads.
#include <string_view>

#include "config/configuration.h"
#include "config/profile_reader.h"
#include "telvix-dump/config_findings.h"
#include "telvix-dump/cp1251_text.h"

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The three sections Telvix reads; names are compared with SameProfileName.
bool IsTelvixSection(std::string_view name) {
  return SameProfileName(name, ServerSection) || SameProfileName(name, AnalogSection) ||
         SameProfileName(name, StatusSection);
}

std::string SectionText(std::string_view name) {
  return "[" + Cp1251ToUtf8(name) + "]";
}

TFinding Warning(uint32_t number, std::string text) {
  return {number, TSeverity::Warning, std::move(text)};
}

// Windows keeps the mark as part of line 1, so a header there is no header.
TFinding BomFinding(const TProfileLine& first) {
  std::string text =
      "the file starts with a UTF-8 byte-order mark, which Windows does not recognise: it stays "
      "part of line 1";
  std::string_view rest = first.Text.substr(first.Text.starts_with(Utf8Bom) ? Utf8Bom.size() : 0);
  if (rest.starts_with('[')) {
    const std::string_view inside = rest.substr(1);
    // The name runs up to the first ']', or to the end of the line when there is none.
    text += ", so the header " + SectionText(inside.substr(0, inside.find(']'))) +
            " is not read and the keys under it are lost";
  }
  return Warning(1, text + "; save the file without the mark (ANSI, Windows-1251)");
}

// The key lines under the header line of that number, up to the next header.
std::size_t KeyLinesUnder(const std::vector<TProfileLine>& lines, uint32_t header) {
  std::size_t count = 0;
  for (std::size_t i = header; i < lines.size() && lines[i].Kind != TProfileLineKind::Header; ++i) {
    count += lines[i].Kind == TProfileLineKind::Key;
  }
  return count;
}

void HeaderFindings(const std::vector<TProfileLine>& lines, uint32_t number,
                    std::vector<TFinding>& findings) {
  const TProfileLine& line = lines[number - 1];
  const std::string section = SectionText(line.Name);
  if (!line.Closed) {
    findings.push_back(Warning(number, QuotedText(line.Text) + " has no closing ']': Windows " +
                                           "reads it as the header of " + section));
  }
  if (line.AfterBracket.find('=') != std::string_view::npos) {
    findings.push_back(Warning(
        number, "the text after ']' is ignored: " + QuotedText(line.AfterBracket) + " is no key"));
  }
  // A section Telvix does not read is reported once, at its first header; its later copies get no
  // warning.
  if (!IsTelvixSection(line.Name)) {
    if (line.Header == number) {
      findings.push_back(Warning(number, "section " + section +
                                             " is not read by Telvix, which reads [Server], "
                                             "[.TI] and [.TS]"));
    }
    return;
  }
  // A later copy of a Telvix section: its key lines are counted in the warning rather than checked
  // one by one.
  if (line.Header != number) {
    findings.push_back(Warning(number, section + " appears again (first at line " +
                                           std::to_string(line.Header) +
                                           "): only the first counts, so the " +
                                           std::to_string(KeyLinesUnder(lines, number)) +
                                           " key lines under this one are ignored"));
  }
}

// A line in a section Telvix reads, in its first copy.
void SectionLineFindings(const TConfiguration& config, uint32_t number,
                         std::vector<TFinding>& findings) {
  const TProfileLine& line = LineNumbered(config, number);
  const TProfileLine& header = LineNumbered(config, line.Header);
  const std::string section = SectionText(header.Name);
  if (line.Kind == TProfileLineKind::NoEquals) {
    findings.push_back(Warning(number, section + " " + QuotedText(line.Text) +
                                           " has no '=': it is no key and is ignored"));
    return;
  }
  // Beyond the NoEquals check, only key lines in [Server] get further checks.
  if (line.Kind != TProfileLineKind::Key || !SameProfileName(header.Name, ServerSection)) return;
  if (!SameProfileName(line.Name, ServerNameKey)) {
    findings.push_back(Warning(number, section + " " + QuotedText(line.Name) +
                                           " is not read by Telvix, which reads only ServerName"));
  } else if (number != config.ServerKey && config.ServerKey != 0) {
    findings.push_back(Warning(number, section + " ServerName repeats line " +
                                           std::to_string(config.ServerKey) +
                                           ": ignored, the first one counts"));
  }
}

}  // namespace

std::vector<TFinding> FindLineFindings(const TConfiguration& config) {
  const std::vector<TProfileLine>& lines = config.Profile.Lines;
  std::vector<TFinding> findings;
  // The mark's finding comes before every per-line finding, and only when the file has a line.
  if (config.Utf8Bom && !lines.empty()) findings.push_back(BomFinding(lines.front()));
  for (uint32_t number = 1; number <= lines.size(); ++number) {
    const TProfileLine& line = lines[number - 1];
    if (line.Kind == TProfileLineKind::Header) {
      HeaderFindings(lines, number, findings);
      continue;
    }
    if (line.Kind != TProfileLineKind::Key && line.Kind != TProfileLineKind::NoEquals) continue;
    if (line.Header == 0) {
      if (config.Utf8Bom && number == 1) continue;  // told with the mark
      findings.push_back(Warning(
          number, QuotedText(line.Text) + " lies before the first section header: ignored"));
      continue;
    }
    const TProfileLine& header = lines[line.Header - 1];
    // Checks only lines in the first copy of a Telvix section; lines under later copies are
    // counted by HeaderFindings.
    if (header.Header == line.Header && IsTelvixSection(header.Name)) {
      SectionLineFindings(config, number, findings);
    }
  }
  return findings;
}
