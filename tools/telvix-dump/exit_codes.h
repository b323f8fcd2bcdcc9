// How telvix-dump ends, for the scripts that call it.
#pragma once

enum TDumpExitCode : int {
  // A complete, consistent snapshot whose TYPE says "ОК"; with --check-config,
  // a configuration Telvix accepts.
  ExitSnapshotOk = 0,
  // The tool's own error: a bad command line or a file it cannot read.
  ExitToolError = 1,
  // TYPE holds one of the error messages Telvix writes.
  ExitRunFailed = 2,
  // Files missing or inconsistent; with --check-config, a configuration Telvix
  // rejects.
  ExitSnapshotBroken = 3,
};
