// Telvix: takes one snapshot of telemechanics data and leaves it as files for
// another program. One pass from start to exit; how the run ended is told by
// the status file and the exit code.
#include <exception>
#include <new>

#include "access/acquisition.h"
#include "access/connect.h"
#include "config/configuration.h"
#include "output/data_files.h"
#include "output/delete_data_files.h"
#include "platform/platform.h"
#include "run/command_line.h"
#include "run/file_locations.h"
#include "run/messages.h"
#include "run/request_time.h"
#include "run/status_file.h"
#include "run/uncaught_error.h"
#include "shared/run_values.h"

namespace {

// The run values live until the process ends, whichever way it ends.
TRunValues Run;

void RunSequence(TRunValues& run) {
  const std::string executable = ExecutablePath();
  run.IniPath = ConfigurationPath(executable);
  ReadConfiguration(run);
  EvaluateCommandLine(run, ProgramArguments(), executable);
  ConnectToServer(run);

  if (run.RunFlags != 0) {
    WriteStatusFile(run, FailureMessage(run.RunFlags));
    DeleteDataFiles(run);
    return;
  }
  run.RequestTime = BuildRequestTime(run.TimeSpec);
  DeleteStatusFile(run);
  AcquireValues(run);
  WriteDataFiles(run);
  WriteStatusFile(run, OkMessage);
}

// Errors the program did not raise itself end the run from here.
[[noreturn]] __attribute__((noinline)) void EndWithError(const char* kind, const char* text) {
  ReportUncaughtError(TUncaughtError{kind, text, __builtin_return_address(0)});
}

}  // namespace

int main(int argc, char** argv) {
  StartPlatform(argc, argv, UncaughtErrorEndings);
  try {
    RunSequence(Run);
  } catch (const TUncaughtError& error) {
    ReportUncaughtError(error);
  } catch (const std::bad_alloc&) {
    EndWithError(OutOfMemoryKind, "Out of memory");
  } catch (const std::exception& error) {
    EndWithError("Exception", error.what());
  }
  // Nothing is left to flush; tearing down hundreds of thousands of strings
  // would only delay the exit of a large snapshot.
  ExitProcessNow(0);
}
