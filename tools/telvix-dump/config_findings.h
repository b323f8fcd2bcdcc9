// What --check-config reports about a configuration: each finding with its
// line, so that a person can go straight to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "telvix-dump/configured_points.h"

enum class TSeverity {
  Warning,  // Telvix runs, but perhaps not as meant
  Error,    // Telvix rejects the configuration or stops at it
};

struct TFinding {
  std::size_t Line = 0;  // 0 for the file as a whole
  TSeverity Severity = TSeverity::Warning;
  std::string Text;  // UTF-8
};

// Lines the INI rules pass over, sections Telvix does not read, the UTF-8
// byte-order mark.
std::vector<TFinding> FindLineFindings(const TConfiguration& config);

// The server name, the two lists, and each point: invalid addresses, names
// that repeat, empty values, numbers stored cut, keys the listing leaves out.
std::vector<TFinding> FindPointFindings(const TConfiguration& config);

// Both kinds, in the order of their lines; those of the whole file last.
std::vector<TFinding> CheckConfiguration(const TConfiguration& config);

// "FILE:LINE: error: TEXT", or "FILE: warning: TEXT" without a line.
std::string FormatFinding(const std::string& file, const TFinding& finding);

// A name or text of the file, decoded from Windows-1251, in single quotes.
std::string QuotedText(std::string_view bytes);
