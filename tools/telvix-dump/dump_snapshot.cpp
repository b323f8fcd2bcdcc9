// telvix-dump OUTPUT_DIR: the snapshot's files, checked and shown.
#include <optional>

#include "platform/console.h"
#include "telvix-dump/configured_points.h"
#include "telvix-dump/dump_formats.h"
#include "telvix-dump/exit_codes.h"
#include "telvix-dump/file_bytes.h"
#include "telvix-dump/tool.h"

namespace {

// The configuration named by --ini, or Telvix.ini beside the tool when it is
// there. Returns false with error set when a file that should be read cannot.
bool ReadNamingConfiguration(const TDumpOptions& options, const std::string& executablePath,
                             std::optional<TConfiguration>& config, std::string& path,
                             std::string& error) {
  // path is always set, so the caller can name the file in an error. A missing default file
  // returns true with config left empty, and the dump then goes on without names. A missing file
  // that was named is an error, and an unreadable file is an error either way.
  const bool given = !options.IniPath.empty();
  path = given ? options.IniPath : DefaultIniPath(executablePath);
  std::string bytes;
  switch (ReadFileBytes(path, bytes)) {
    case TReadResult::Read:
      config.emplace(ReadConfiguredPoints(std::move(bytes)));
      return true;
    case TReadResult::Absent:
      if (!given) return true;
      error = "no such file";
      return false;
    case TReadResult::Unreadable:
      break;
  }
  error = "cannot read the file";
  return false;
}

}  // namespace

int RunSnapshotDump(const TDumpOptions& options, const std::string& executablePath,
                    TToolOutput& output) {
  std::optional<TConfiguration> config;
  std::string iniPath;
  std::string error;
  // A configuration that cannot be read stops the run before the snapshot is touched.
  if (!ReadNamingConfiguration(options, executablePath, config, iniPath, error)) {
    output.Err = "telvix-dump: " + NativePathToUtf8(iniPath) + ": " + error + "\n";
    return ExitToolError;
  }
  TSnapshotFiles files;
  // A snapshot directory that cannot be read also ends with ExitToolError, and the message names
  // the directory.
  if (!ReadSnapshotFiles(options.OutputDir, files, error)) {
    output.Err = "telvix-dump: " + NativePathToUtf8(options.OutputDir) + ": " + error + "\n";
    return ExitToolError;
  }

  // Counts are passed only when a configuration was read; otherwise CheckSnapshot gets nullopt.
  std::optional<TConfiguredCounts> counts;
  if (config)
    counts = TConfiguredCounts{config->Analog.Points.size(), config->Status.Points.size()};
  const TSnapshotReport report = CheckSnapshot(files, counts);
  // After an error message the data files, if any, are not this run's.
  const std::vector<TPointRow> rows = IsFailureMessage(report.Status.Kind)
                                          ? std::vector<TPointRow>()
                                          : BuildPointRows(files, config ? &*config : nullptr);
  // The configuration path is reported only when a file was actually read. With no default file it
  // stays null.
  std::optional<std::string> configuration;
  if (config) configuration = NativePathToUtf8(iniPath);
  const TDumpView view{report, rows, configuration};
  // The exit code comes from the report, whatever form is chosen.
  const int exitCode = SnapshotExitCode(report);

  // The table carries the summary itself, and JSON carries it in its object. CSV keeps standard
  // output to the rows alone and writes the summary to Err only when the exit code is not
  // ExitSnapshotOk. CSV and JSON both clear OutForTerminal.
  switch (options.Format) {
    case TDumpFormat::Table:
      output.Out = FormatDumpTable(view);
      break;
    case TDumpFormat::Csv:
      output.Out = FormatDumpCsv(rows);
      output.OutForTerminal = false;
      if (exitCode != ExitSnapshotOk) output.Err = FormatDumpSummary(view);
      break;
    case TDumpFormat::Json:
      output.Out = FormatDumpJson(view);
      output.OutForTerminal = false;
      break;
  }
  return exitCode;
}
