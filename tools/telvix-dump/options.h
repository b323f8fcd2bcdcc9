// The command line of telvix-dump.
#pragma once

#include <string>
#include <vector>

enum class TDumpMode { Snapshot, CheckConfig, Help, Version };
enum class TDumpFormat { Table, Csv, Json };

struct TDumpOptions {
  TDumpMode Mode = TDumpMode::Snapshot;
  TDumpFormat Format = TDumpFormat::Table;
  bool FormatGiven = false;
  std::string IniPath;    // empty: Telvix.ini beside the tool
  std::string OutputDir;  // the snapshot's directory
};

// Reads args (without the program's name): options in any order, --name VALUE
// or --name=VALUE, and one more argument, the output directory or, with
// --check-config, the INI file. Returns false with error set when the command
// line is not one telvix-dump takes.
bool ParseOptions(const std::vector<std::string>& args, TDumpOptions& options, std::string& error);

// The text of --help.
std::string UsageText();

// The text of --version: the tool's name and the project's version.
std::string VersionText();
