// telvix-dump --check-config: what Telvix would make of a configuration, and
// the reads it would make, without connecting to anything.
#include "config/configuration.h"
#include "platform/console.h"
#include "run/messages.h"
#include "telvix-dump/config_findings.h"
#include "telvix-dump/cp1251_text.h"
#include "telvix-dump/exit_codes.h"
#include "telvix-dump/file_bytes.h"
#include "telvix-dump/point_plan.h"
#include "telvix-dump/status_text.h"
#include "telvix-dump/tool.h"

namespace {

// Adds an "s" for every count but 1: "1 error", "0 warnings", "2 warnings".
std::string Counted(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// What Telvix does with the configuration, in one line.
std::string Verdict(const TConfiguration& config, const std::vector<TFinding>& findings) {
  std::size_t errors = 0;
  // The bool adds as 0 or 1, and every other finding counts as a warning. For example, three
  // findings with one error give " (1 error, 2 warnings)".
  for (const TFinding& finding : findings) errors += finding.Severity == TSeverity::Error;
  const std::string counts =
      " (" + Counted(errors, "error") + ", " + Counted(findings.size() - errors, "warning") + ")";
  // The three verdicts are tried in order. The third is reached only when the server name and
  // counts pass but some address does not, so FirstInvalidPoint below is non-null there.
  if (TelvixAccepts(config)) return "Telvix accepts this configuration" + counts;
  if (!IsConfigurationAccepted(config.ServerName, config.Analog.Points.size(),
                               config.Status.Points.size())) {
    // DecodeStatus turns the Windows-1251 message into UTF-8 with its trailing blanks dropped.
    const std::string message =
        DecodeStatus(std::string(ConfigMessage.begin(), ConfigMessage.end())).Text;
    return "Telvix rejects this configuration" + counts + ": it writes TYPE \"" + message +
           "\" and takes no snapshot";
  }
  const TConfiguredPoint& bad = *FirstInvalidPoint(config);
  return "Telvix rejects this configuration" + counts + ": it stops at line " +
         std::to_string(bad.Line) + " with exit code 1 and the message " + Cp1251ToUtf8(bad.Error) +
         ".";
}

}  // namespace

// The path is the one given in the options, or else the default beside the executable. The UTF-8
// form of that path starts every line of output. A missing default file adds a hint that the INI
// can be named.
int RunCheckConfig(const TDumpOptions& options, const std::string& executablePath,
                   TToolOutput& output) {
  const bool given = !options.IniPath.empty();
  const std::string path = given ? options.IniPath : DefaultIniPath(executablePath);
  const std::string file = NativePathToUtf8(path);
  std::string bytes;
  switch (ReadFileBytes(path, bytes)) {
    case TReadResult::Read:
      break;
    case TReadResult::Absent:
      output.Err = "telvix-dump: " + file + ": no such file" +
                   (given ? "" : " (give the configuration to check: --check-config INI)") + "\n";
      return ExitToolError;
    case TReadResult::Unreadable:
      output.Err = "telvix-dump: " + file + ": cannot read the file\n";
      return ExitToolError;
  }
  // The bytes are moved because nothing reads them after parsing.
  const TConfiguration config = ReadConfiguredPoints(std::move(bytes));
  const std::vector<TFinding> findings = CheckConfiguration(config);
  // Each finding gets its own line, followed by the verdict, an empty line and the plan of reads.
  for (const TFinding& finding : findings) output.Out += FormatFinding(file, finding) + "\n";
  output.Out += file + ": " + Verdict(config, findings) + "\n\n" + FormatPointPlan(config);
  // The exit code depends on TelvixAccepts alone, so findings that are only warnings still end
  // with ExitSnapshotOk.
  return TelvixAccepts(config) ? ExitSnapshotOk : ExitSnapshotBroken;
}
