// Every file operation of a run failed in turn: a good run is traced to learn
// its operations, then each one is made to fail with each error, and what the
// run printed, its exit code and each of TI, DTI, TS and TYPE are checked
// against one table of what that failure must leave. The same table holds for
// the Linux build, where an LD_PRELOAD interposer fails the operations, and,
// with TELVIX_E2E_TARGET set, for a Windows build under Wine, where a DLL
// loaded by a launcher replaces the program's imports of the file calls.
#include <cstdio>
#include <sstream>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

enum class TPath { Success, Failure };

// What a file holds after the run. Earlier: what the run found there (or no
// file); partial: the bytes handed on before the failure; complete: what the
// good run left; empty: created and nothing handed on.
enum class TState { Earlier, Partial, Complete, Empty, Absent };

// How a failing operation ends the run.
enum class TEnd {
  Continues,         // the outcome is not examined; the run ends normally
  Ends,              // the run ends with the operation's own I/O error
  EndsAtCreatingTI,  // not examined; it surfaces as the failure to create TI
  EndsNotAFile,      // the handle is closed, then the run ends with I/O error 105
};

struct TExpectation {
  TPath Path;
  const char* Operation;
  const char* File;
  TEnd End;
  TState TI, DTI, TS, TYPE;
};

using enum TState;

// The one table: for each operation of a run, what its failure leaves. The
// operations: open (CreateFileA), type (GetFileType, Windows only: it has no
// failure on Linux), write (WriteFile), close (CloseHandle), mkdir
// (CreateDirectoryA) and unlink (DeleteFileA).
const TExpectation Expectations[] = {
    // Success path. The earlier TYPE is deleted before the reads, so no earlier
    // "ОК" outlives a failure after that point.
    {TPath::Success, "unlink", "TYPE", TEnd::Continues, Complete, Complete, Complete, Complete},
    {TPath::Success, "mkdir", "OutputDir", TEnd::EndsAtCreatingTI, Absent, Absent, Absent, Absent},
    {TPath::Success, "open", "TI", TEnd::Ends, Earlier, Earlier, Earlier, Absent},
    {TPath::Success, "write", "TI", TEnd::Ends, Partial, Earlier, Earlier, Absent},
    {TPath::Success, "close", "TI", TEnd::Ends, Complete, Earlier, Earlier, Absent},
    {TPath::Success, "open", "DTI", TEnd::Ends, Complete, Earlier, Earlier, Absent},
    {TPath::Success, "write", "DTI", TEnd::Ends, Complete, Partial, Earlier, Absent},
    {TPath::Success, "close", "DTI", TEnd::Ends, Complete, Complete, Earlier, Absent},
    {TPath::Success, "open", "TS", TEnd::Ends, Complete, Complete, Earlier, Absent},
    {TPath::Success, "write", "TS", TEnd::Ends, Complete, Complete, Partial, Absent},
    {TPath::Success, "close", "TS", TEnd::Ends, Complete, Complete, Complete, Absent},
    {TPath::Success, "open", "TYPE", TEnd::Ends, Complete, Complete, Complete, Absent},
    {TPath::Success, "type", "TYPE", TEnd::EndsNotAFile, Complete, Complete, Complete, Empty},
    {TPath::Success, "write", "TYPE", TEnd::Ends, Complete, Complete, Complete, Partial},
    {TPath::Success, "close", "TYPE", TEnd::Ends, Complete, Complete, Complete, Complete},
    // Failure path: the status file, then the deletions, whose outcome is ignored.
    {TPath::Failure, "open", "TYPE", TEnd::Ends, Earlier, Earlier, Earlier, Earlier},
    {TPath::Failure, "type", "TYPE", TEnd::EndsNotAFile, Earlier, Earlier, Earlier, Empty},
    {TPath::Failure, "write", "TYPE", TEnd::Ends, Earlier, Earlier, Earlier, Partial},
    {TPath::Failure, "close", "TYPE", TEnd::Ends, Earlier, Earlier, Earlier, Complete},
    {TPath::Failure, "unlink", "TI", TEnd::Continues, Earlier, Absent, Absent, Complete},
    {TPath::Failure, "unlink", "DTI", TEnd::Continues, Absent, Earlier, Absent, Complete},
    {TPath::Failure, "unlink", "TS", TEnd::Continues, Absent, Absent, Earlier, Complete},
};

// The injected faults, with the text of the I/O error each gives. A failing
// GetFileType answers FILE_TYPE_UNKNOWN, whatever its last error: 105.
struct TFault {
  const char* Name;
  const char* Errno;  // as TELVIX_FAULT_ERRNO takes it on Linux
  const char* Error;  // as TELVIX_FAULT_ERROR takes it on Windows
  const char* Text;
};

void PrintTo(const TFault& f, std::ostream* os) {
  *os << f.Name;
}

constexpr TFault Faults[] = {
    {"DiskFull", "ENOSPC", "112", "I/O error 112."},
    {"IoDeviceError", "EIO", "1117", "I/O error 1117."},
    {"AccessDenied", "EACCES", "5", "File access denied."},
    {"TooManyOpenFiles", "EMFILE", "4", "Too many open files."},
    {"SharingViolation", "EBUSY", "32", "I/O error 32."},
    {"ShortWrite", "SHORT", "SHORT", "Disk full."},
};

bool IsShort(const TFault& fault) {
  return std::string(fault.Name) == "ShortWrite";
}

struct TOperation {
  std::string Operation;
  std::string File;
  std::string Outcome;
};

bool operator==(const TOperation& a, const TOperation& b) {
  return a.Operation == b.Operation && a.File == b.File;
}

std::ostream& operator<<(std::ostream& os, const TOperation& op) {
  return os << op.Operation << " " << op.File;
}

struct TScenario {
  const char* Name;
  TPath Path;
  bool NewOutputDir;  // OutputDir is missing and its parent exists
};

void PrintTo(const TScenario& s, std::ostream* os) {
  *os << s.Name;
}

// The configuration of WriteValidIni: 3 analog and 2 status points.
constexpr std::size_t AnalogPoints = 3;
constexpr std::size_t StatusPoints = 2;

constexpr const char* FileNames[] = {"TI", "DTI", "TS", "TYPE"};

std::size_t RecordSize(const std::string& file) {
  if (file == "TI") return 4;
  if (file == "TYPE") return 60;  // handed on in one write at the close
  return 1;
}

// The operations a good run makes, in order.
std::vector<TOperation> ExpectedOperations(const TScenario& s) {
  std::vector<TOperation> ops;
  const auto writeFile = [&ops](const char* file, std::size_t writes) {
    ops.push_back({"open", file, ""});
    for (std::size_t i = 0; i < writes; ++i) ops.push_back({"write", file, ""});
    ops.push_back({"close", file, ""});
  };
  const auto writeStatusFile = [&ops, &writeFile] {
    writeFile("TYPE", 1);
    if (OnWindows()) ops.insert(ops.end() - 2, {"type", "TYPE", ""});
  };
  if (s.Path == TPath::Failure) {
    writeStatusFile();
    for (const char* file : {"TI", "DTI", "TS"}) ops.push_back({"unlink", file, ""});
    return ops;
  }
  ops.push_back({"unlink", "TYPE", ""});
  if (s.NewOutputDir) ops.push_back({"mkdir", "OutputDir", ""});
  writeFile("TI", 1 + AnalogPoints);
  writeFile("DTI", 1 + AnalogPoints);
  writeFile("TS", 1 + StatusPoints);
  writeStatusFile();
  return ops;
}

const TExpectation& ExpectationFor(TPath path, const TOperation& op, const TFault& fault) {
  for (const TExpectation& e : Expectations) {
    if (e.Path == path && op.Operation == e.Operation && op.File == e.File) return e;
  }
  ADD_FAILURE() << "no expectation for " << op << " failing with " << fault.Name;
  return Expectations[0];
}

class FaultInjectionTest : public TelvixTest,
                           public testing::WithParamInterface<std::tuple<TScenario, TFault>> {
 protected:
  void SetUp() override {
    TelvixTest::SetUp();
    const TScenario& s = Scenario();
    Dir = s.NewOutputDir ? Out / "new" : Out;
    Log = Root / "faults.log";
    WriteValidIni();
    WriteSim(s.Path == TPath::Success ? "connect tm1\n" : "connect other\n");
    Env["TELVIX_FAULT_DIR"] = NativePath(Dir);
    Env["TELVIX_FAULT_LOG"] = NativePath(Log);
    if (OnWindows()) {
      Env["TELVIX_LAUNCH_PROGRAM"] = WindowsPath(Bin / ProgramName());
      Env["TELVIX_LAUNCH_COMMAND_LINE"] = ProgramName() + " \"" + WindowsPath(Dir) + "\"";
      Env["TELVIX_FAULT_INJECTOR"] = WindowsPath(WindowsBuilt("alt/fault_injector.dll"));
    } else {
      Env["LD_PRELOAD"] = FAULT_INJECTOR_LIB;
    }
  }

  const TScenario& Scenario() const { return std::get<0>(GetParam()); }
  const TFault& Fault() const { return std::get<1>(GetParam()); }

  // The earlier run's files, where the output directory exists.
  std::string EarlierBytes(const std::string& file) const {
    return file == "TYPE" ? OkBytes() : "earlier " + file;
  }

  void PlaceEarlierFiles() const {
    fs::remove_all(Out);
    fs::create_directory(Out);
    if (Scenario().NewOutputDir) return;
    for (const char* file : FileNames) WriteBytes(Dir / file, EarlierBytes(file));
  }

  // Runs the program with the at-th operation failing (none for 0). Wine now
  // and then fails to start a process at all; a run whose launcher never
  // started (its line is missing from the log) is made again, up to twice.
  TRunResult RunWithFault(std::size_t at) {
    Env["TELVIX_FAULT_AT"] = std::to_string(at);
    if (!OnWindows()) {
      PlaceEarlierFiles();
      fs::remove(Log);
      Env["TELVIX_FAULT_ERRNO"] = Fault().Errno;
      return Run({Dir.string()});
    }
    Env["TELVIX_FAULT_ERROR"] = Fault().Error;
    for (int attempt = 1;; ++attempt) {
      PlaceEarlierFiles();
      fs::remove(Log);
      TRunResult result = RunWindowsBuilt("alt/fault_launcher.exe", {});
      if (ReadBytes(Log).starts_with("0 start launcher ok\n") || attempt == 3) return result;
      ++WineStartsRepeated;
    }
  }

  // The operations the log names, without the launcher's line.
  std::vector<TOperation> Operations() const {
    std::vector<TOperation> ops;
    std::istringstream in(ReadBytes(Log));
    for (std::string number, op, file, outcome; in >> number >> op >> file >> outcome;) {
      if (number != "0") ops.push_back({op, file, outcome});
    }
    return ops;
  }

  void ExpectState(const std::string& file, TState state, const std::string& complete,
                   std::size_t partial) const {
    SCOPED_TRACE(file);
    const fs::path path = Dir / file;
    const bool hadEarlier = !Scenario().NewOutputDir;
    switch (state) {
      case Earlier:
        if (hadEarlier) {
          EXPECT_EQ(ReadBytes(path), EarlierBytes(file));
        } else {
          EXPECT_FALSE(fs::exists(path));
        }
        break;
      case Partial:
        EXPECT_EQ(ReadBytes(path), complete.substr(0, partial));
        break;
      case Complete:
        EXPECT_EQ(ReadBytes(path), complete);
        break;
      case Empty:
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(ReadBytes(path), "");
        break;
      case Absent:
        EXPECT_FALSE(fs::exists(path));
        break;
    }
  }

  fs::path Dir;
  fs::path Log;
  std::size_t WineStartsRepeated = 0;
};

TEST_P(FaultInjectionTest, EachFailingOperationLeavesWhatTheTableSays) {
#ifdef TELVIX_SANITIZED
  if (!OnWindows()) {
    GTEST_SKIP() << "an LD_PRELOAD interposer does not mix with AddressSanitizer; the "
                    "fault-injection runs belong to the build without sanitizers";
  }
#endif
  const TScenario& s = Scenario();
  const TFault& fault = Fault();

  // The good run: its operations and the complete files it leaves.
  const TRunResult good = RunWithFault(0);
  ASSERT_EQ(good.ExitCode, 0) << good.Stdout;
  const std::vector<TOperation> goodOps = Operations();
  ASSERT_EQ(goodOps, ExpectedOperations(s));
  std::map<std::string, std::string> complete;
  for (const char* file : FileNames) complete[file] = ReadBytes(Dir / file);
  ASSERT_EQ(complete["TYPE"], s.Path == TPath::Success ? OkBytes() : ConnectionBytes());
  if (s.Path == TPath::Success) {
    ASSERT_EQ(complete["TI"].size(), 4 * (1 + AnalogPoints));
    ASSERT_EQ(complete["DTI"].size(), 1 + AnalogPoints);
    ASSERT_EQ(complete["TS"].size(), 1 + StatusPoints);
  }

  std::map<std::string, std::size_t> writesBefore;
  std::size_t runs = 0;
  for (std::size_t k = 1; k <= goodOps.size(); ++k) {
    const TOperation& op = goodOps[k - 1];
    if (!IsShort(fault) || op.Operation == "write") {
      SCOPED_TRACE(testing::Message()
                   << "operation " << k << " (" << op << ") fails with " << fault.Name);
      const TExpectation& e = ExpectationFor(s.Path, op, fault);
      const TRunResult result = RunWithFault(k);
      ++runs;
      SCOPED_TRACE(testing::Message()
                   << "the run ended with code " << result.ExitCode
                   << (OnWindows() ? "; Wine reported: " : "") << result.WineReports);

      const bool continues = e.End == TEnd::Continues;
      EXPECT_EQ(result.Signal, 0);
      EXPECT_EQ(result.Stderr, "");
      if (continues) {
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Stdout, "");
      } else {
        EXPECT_EQ(result.ExitCode, 1);
        const char* text = e.End == TEnd::EndsAtCreatingTI ? "Invalid filename."
                           : e.End == TEnd::EndsNotAFile   ? "I/O error 105."
                                                           : fault.Text;
        ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), text);
      }

      const std::size_t recordSize = RecordSize(op.File);
      const std::size_t partial =
          writesBefore[op.File] * recordSize + (IsShort(fault) ? recordSize / 2 : 0);
      const TState states[] = {e.TI, e.DTI, e.TS, e.TYPE};
      for (std::size_t i = 0; i < std::size(states); ++i) {
        ExpectState(FileNames[i], states[i], complete[FileNames[i]], partial);
      }

      // Nothing is done after a failure that ends the run; in particular a
      // failed close is not retried. Other failures change no later step. A
      // file of unknown kind is closed before its error is raised.
      const std::size_t attempted = continues                         ? goodOps.size()
                                    : e.End == TEnd::EndsAtCreatingTI ? k + 1
                                                                      : k;
      std::vector<TOperation> expected(goodOps.begin(), goodOps.begin() + attempted);
      if (e.End == TEnd::EndsNotAFile) expected.push_back({"close", op.File, ""});
      const std::vector<TOperation> ops = Operations();
      EXPECT_EQ(ops, expected);
      if (ops.size() >= k) {
        EXPECT_EQ(ops[k - 1].Outcome, IsShort(fault) ? "short" : "failed");
      }
    }
    if (op.Operation == "write") ++writesBefore[op.File];
  }
  std::printf(
      "%zu of %zu operations failed with %s, one per run, each checked for its exit code, "
      "output, four files and the operations it made\n",
      runs, goodOps.size(), fault.Name);
  if (WineStartsRepeated > 0) {
    std::printf("%zu runs made again because Wine did not start the launcher\n",
                WineStartsRepeated);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FaultInjectionTest,
    testing::Combine(testing::Values(TScenario{"Snapshot", TPath::Success, false},
                                     TScenario{"SnapshotIntoANewOutputDir", TPath::Success, true},
                                     TScenario{"ConnectionRefused", TPath::Failure, false}),
                     testing::ValuesIn(Faults)),
    [](const testing::TestParamInfo<std::tuple<TScenario, TFault>>& info) {
      return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
    });

}  // namespace
}  // namespace e2e
