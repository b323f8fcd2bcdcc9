// Every value of one run. Each step reads and sets fields of this one plain
// struct; nothing is released before the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shared/text_span.h"
#include "shared/tma_defs.h"

// The flags of RunFlags, each set at most once per run.
enum TRunFlag : int32_t {
  ConfigFlag = 1,      // no point in either section, or no server name
  ArgumentFlag = 2,    // no command-line argument
  ConnectionFlag = 4,  // tmInit did not answer 1
};

struct TRunValues {
  int32_t RunFlags = 0;

  // Paths and arguments.
  std::string IniPath;
  std::string OutputDir;
  std::string TimeSpec;
  std::string TIPath;
  std::string DTIPath;
  std::string TSPath;
  std::string TypePath;
  std::string RequestTime;

  // Configuration.
  std::string ServerName;
  // The point sections' keys: each the name the listing gives and the value
  // that reading that name gives, as spans of ConfigurationText.
  std::unique_ptr<const std::string> ConfigurationText;
  std::vector<TEntry> ConfigurationEntries;  // what the two lists are views of
  std::span<const TEntry> TIEntries;         // one per key of ".TI", in listing order
  std::span<const TEntry> TSEntries;         // the same for ".TS"
  int32_t TICount = 0;
  int32_t TSCount = 0;

  // Point lists: position i of a value array answers position i of its addresses.
  TAdr TIAdr;
  TAdr TSAdr;
  TAP TIVal;
  TSP TSVal;
};
