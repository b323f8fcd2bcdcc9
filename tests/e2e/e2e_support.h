// Runs the built Telvix in a temporary directory of its own: a copy of the
// executable and the stand-in access library in bin/, the configuration beside
// them, a simulation file and journal for the library, and out/ for the files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The build under test: the Linux one, or with TELVIX_E2E_TARGET=win64 or
// win32 the 64-bit or the 32-bit Windows build in TELVIX_E2E_WIN_DIR (by
// default the build of that preset), run under Wine.
bool OnWindows();

// The 32-bit Windows build, the one users run.
bool OnWin32();

// File names of the program and of the access library in the build under test.
std::string ProgramName();
std::string LibraryName();

// A file of the Windows build under test, by its path in the build folder.
std::filesystem::path WindowsBuilt(const std::string& name);

// The second access library of the build under test (connects "alt-server").
std::filesystem::path AltLibrary();

// A path as a Windows program names it: the Z: drive and backslashes.
std::string WindowsPath(const std::filesystem::path& path);

// A path as the build under test names it.
std::string NativePath(const std::filesystem::path& path);

struct TRunResult {
  int ExitCode = -1;  // -1 when the process ended by a signal
  int Signal = 0;
  std::string Stdout;
  std::string Stderr;
  std::string WineReports;  // what Wine itself said on standard error, kept apart
};

// How standard output of the run is connected.
enum class TStdout { Pipe, Closed, BrokenPipe };

class TelvixTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs bin/Telvix with args from the root directory.
  TRunResult Run(const std::vector<std::string>& args, TStdout out = TStdout::Pipe);

  // Windows only: runs program (bin/Telvix.exe by default) with exactly this
  // command line, which the system hands to it without quoting anything,
  // while heldOpen, when given, is held open by another process that shares
  // it for reading only.
  TRunResult RunCommandLine(const std::string& commandLine, const std::string& heldOpen = "",
                            const std::string& program = "");

  // Runs telvix-dump of the build under test with args from the root directory.
  TRunResult RunDump(const std::vector<std::string>& args);

  // Windows only: runs a program of the build under test, by its path in the
  // build folder, under Wine from the root directory.
  TRunResult RunWindowsBuilt(const std::string& name, const std::vector<std::string>& args);

  // Runs command (program and arguments) from the root directory.
  TRunResult Launch(const std::vector<std::string>& command, TStdout out);

  // Puts a copy of library beside the program in place of the stand-in. The
  // stand-in there is a hard link to the build's own, so it is unlinked first.
  void UseLibrary(const std::filesystem::path& library) const;

  void WriteIni(const std::string& text) const;
  // A valid configuration: server "tm1", analog and status points.
  void WriteValidIni() const;
  // The simulation file of the stand-in; a journal line is always added.
  void WriteSim(const std::string& text) const;
  std::vector<std::string> JournalLines() const;

  std::filesystem::path Root;
  std::filesystem::path Bin;
  std::filesystem::path Out;
  std::filesystem::path Journal;
  std::map<std::string, std::string> Env;
  long FileSizeLimit = -1;  // RLIMIT_FSIZE of the run in bytes; -1 leaves it alone
  // Off where the test itself leaves an "ОК" in out/ that no run wrote.
  bool CheckOkInOut = true;

 private:
  // Every "ОК" a test leaves in out/ must be a snapshot that telvix-dump finds
  // complete and consistent with the configuration in bin/.
  void ExpectOkIsACompleteSnapshot();
};

// A file the build made (path as the build knows it), or the file of the same
// name in TELVIX_E2E_BUILD_DIR when that is set, for a run from a copy.
std::filesystem::path BuiltFile(const char* path);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// The 60 bytes of each status message.
std::string OkBytes();
std::string ConfigBytes();
std::string PathBytes();
std::string ConnectionBytes();

// Checks the uncaught-error output: kind, module and text, any offset.
void ExpectUncaughtMessage(const std::string& out, const std::string& kind,
                           const std::string& module, const std::string& text);

}  // namespace e2e
