/*
 * Merges the line findings with the point findings, orders them by line and formats each one as a
 * single line for a person. QuotedText decodes Windows-1251 bytes so names appear in UTF-8.
 */
#include "telvix-dump/config_findings.h"

#include <algorithm>
#include <limits>

#include "telvix-dump/cp1251_text.h"

std::vector<TFinding> CheckConfiguration(const TConfiguration& config) {
  std::vector<TFinding> findings = FindLineFindings(config);
  std::vector<TFinding> points = FindPointFindings(config);
  findings.insert(findings.end(), points.begin(), points.end());
  const auto order = [](const TFinding& finding) {
    return finding.Line == 0 ? std::numeric_limits<std::size_t>::max() : finding.Line;
  };
  std::stable_sort(findings.begin(), findings.end(),
                   [&](const TFinding& a, const TFinding& b) { return order(a) < order(b); });
  return findings;
}

std::string FormatFinding(const std::string& file, const TFinding& finding) {
  std::string text = file;
  if (finding.Line != 0) text += ":" + std::to_string(finding.Line);
  text += finding.Severity == TSeverity::Error ? ": error: " : ": warning: ";
  return text + finding.Text;
}

std::string QuotedText(std::string_view bytes) {
  return "'" + Cp1251ToUtf8(bytes) + "'";
}
