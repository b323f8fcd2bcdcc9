// telvix-dump as a whole, apart from the process: what it prints and how it
// ends, for a command line.
#pragma once

#include <string>
#include <vector>

#include "telvix-dump/options.h"

struct TToolOutput {
  std::string Out;  // UTF-8, for standard output
  std::string Err;  // UTF-8, for standard error
  // Table and report text goes to the terminal in its encoding; CSV and JSON
  // stay UTF-8 for the programs that read them.
  bool OutForTerminal = true;
};

// Runs the command line args (without the program's name) of a telvix-dump at
// executablePath. Returns the exit code.
int RunTool(const std::vector<std::string>& args, const std::string& executablePath,
            TToolOutput& output);

// Shows the snapshot of options.OutputDir.
int RunSnapshotDump(const TDumpOptions& options, const std::string& executablePath,
                    TToolOutput& output);

// Checks the configuration of options.IniPath, or the default one.
int RunCheckConfig(const TDumpOptions& options, const std::string& executablePath,
                   TToolOutput& output);

// Telvix.ini in the directory of the executable.
std::string DefaultIniPath(const std::string& executablePath);
