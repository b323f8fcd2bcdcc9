/*
 * Parses the command line and dispatches to help, version, the configuration check or the snapshot
 * dump. It returns the exit code and leaves the text to print in the output struct.
 */
#include "telvix-dump/tool.h"

#include "platform/platform.h"
#include "telvix-dump/exit_codes.h"

namespace {

// Where a path's file name begins: after its last separator.
std::size_t FileNameStart(const std::string& path) {
  // With backslash paths a drive colon also ends a path, so "C:telvix-dump.exe" gives
  // "C:Telvix.ini".
  const char* separators = PathSeparator == '\\' ? "\\/:" : "/";
  const std::size_t last = path.find_last_of(separators);
  return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, const std::string& executablePath,
            TToolOutput& output) {
  TDumpOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    // Parse errors go to standard error with the tool's name and a pointer to --help.
    output.Err = "telvix-dump: " + error + "\nSee telvix-dump --help.\n";
    return ExitToolError;
  }
  switch (options.Mode) {
    case TDumpMode::Help:
      output.Out = UsageText();
      return ExitSnapshotOk;
    case TDumpMode::Version:
      output.Out = VersionText();
      return ExitSnapshotOk;
    case TDumpMode::CheckConfig:
      return RunCheckConfig(options, executablePath, output);
    case TDumpMode::Snapshot:
      break;
  }
  // Snapshot breaks out of the switch to reach this call.
  return RunSnapshotDump(options, executablePath, output);
}

std::string DefaultIniPath(const std::string& executablePath) {
  return executablePath.substr(0, FileNameStart(executablePath)) + "Telvix.ini";
}
