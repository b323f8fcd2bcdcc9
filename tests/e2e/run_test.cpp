// The run from start to exit: every value of RunFlags, the conversion error,
// the status file's failures and faults inside the access library.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Data files of an earlier run, to see whether a run deletes or keeps them.
void PlaceEarlierDataFiles(const fs::path& dir) {
  WriteBytes(dir / "TI", "earlier TI");
  WriteBytes(dir / "DTI", "earlier DTI");
  WriteBytes(dir / "TS", "earlier TS");
}

bool EarlierDataFilesKept(const fs::path& dir) {
  return ReadBytes(dir / "TI") == "earlier TI" && ReadBytes(dir / "DTI") == "earlier DTI" &&
         ReadBytes(dir / "TS") == "earlier TS";
}

bool NoDataFiles(const fs::path& dir) {
  return !fs::exists(dir / "TI") && !fs::exists(dir / "DTI") && !fs::exists(dir / "TS");
}

int CountInitCalls(const std::vector<std::string>& journal) {
  int count = 0;
  for (const auto& line : journal) count += line.rfind("tmInit", 0) == 0;
  return count;
}

struct FlagCase {
  int RunFlags;
  bool Points;     // the configuration lists points and names a server
  bool Argument;   // OutputDir given
  bool Reachable;  // the stand-in connects
  std::string (*Message)();
};

void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << "RunFlags=" << c.RunFlags;
}

class RunFlagsTest : public TelvixTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(RunFlagsTest, WritesTheChosenMessageWhereItBelongs) {
  const FlagCase& c = GetParam();
  if (c.Points) {
    WriteValidIni();
  } else {
    WriteIni("[Server]\r\nServerName=tm1\r\n[.TI]\r\n[.TS]\r\n");
  }
  WriteSim(c.Reachable ? "connect tm1\n" : "connect other\n");
  PlaceEarlierDataFiles(Out);
  PlaceEarlierDataFiles(Bin);

  const TRunResult result =
      Run(c.Argument ? std::vector<std::string>{Out.string()} : std::vector<std::string>{});

  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(result.Stderr, "");
  const fs::path typeDir = c.Argument ? Out : Bin;
  const fs::path otherDir = c.Argument ? Bin : Out;
  EXPECT_EQ(ReadBytes(typeDir / "TYPE"), c.Message());
  EXPECT_FALSE(fs::exists(otherDir / "TYPE"));
  // The connection is tried whatever the run found before it.
  EXPECT_EQ(CountInitCalls(JournalLines()), 1);
  // Bin's files are never the run's; Out's are deleted only on a failure with an argument.
  EXPECT_TRUE(EarlierDataFilesKept(Bin));
  if (c.RunFlags != 0 && c.Argument) {
    EXPECT_TRUE(NoDataFiles(Out));
  } else if (c.RunFlags != 0) {
    EXPECT_TRUE(EarlierDataFilesKept(Out));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, RunFlagsTest,
                         testing::Values(FlagCase{0, true, true, true, OkBytes},
                                         FlagCase{1, false, true, true, ConfigBytes},
                                         FlagCase{2, true, false, true, PathBytes},
                                         FlagCase{3, false, false, true, ConfigBytes},
                                         FlagCase{4, true, true, false, ConnectionBytes},
                                         FlagCase{5, false, true, false, ConfigBytes},
                                         FlagCase{6, true, false, false, PathBytes},
                                         FlagCase{7, false, false, false, ConfigBytes}),
                         [](const testing::TestParamInfo<FlagCase>& info) {
                           return "RunFlags" + std::to_string(info.param.RunFlags);
                         });

// Only the low 16 bits of tmInit's result count, and only 1 connects: 2 is a
// refusal, and 65537, whose low 16 bits are 1, a connection.
struct InitResultCase {
  const char* Result;
  std::string (*Message)();
};

void PrintTo(const InitResultCase& c, std::ostream* os) {
  *os << "tmInit returns " << c.Result;
}

class InitResultTest : public TelvixTest, public testing::WithParamInterface<InitResultCase> {};

TEST_P(InitResultTest, OnlyALow16BitsOfOneConnects) {
  WriteValidIni();
  WriteSim(std::string("connect tm1 ") + GetParam().Result + "\n");
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), GetParam().Message());
}

INSTANTIATE_TEST_SUITE_P(Results, InitResultTest,
                         testing::Values(InitResultCase{"2", ConnectionBytes},
                                         InitResultCase{"65536", ConnectionBytes},
                                         InitResultCase{"65537", OkBytes},
                                         InitResultCase{"-65535", OkBytes}),
                         [](const testing::TestParamInfo<InitResultCase>& info) {
                           std::string name = std::string("Returns") + info.param.Result;
                           std::replace(name.begin(), name.end(), '-', 'M');
                           return name;
                         });

// An empty first argument ends the count of arguments: the run has none, writes
// the path message to the fallback status file and leaves the directory named
// second alone. On Windows no empty argument can be given: the "" that stands
// for it in the command line is a pair of quotes, which the split passes over.
TEST_F(TelvixTest, AnEmptyFirstArgumentIsNoArgument) {
  WriteValidIni();
  WriteSim("connect tm1\n");
  PlaceEarlierDataFiles(Out);
  const TRunResult result = Run({"", NativePath(Out)});
  EXPECT_EQ(result.ExitCode, 0);
  if (OnWindows()) {
    EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
    return;
  }
  EXPECT_EQ(ReadBytes(Bin / "TYPE"), PathBytes());
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
  EXPECT_TRUE(EarlierDataFilesKept(Out));
}

// The offset in the message is the place's offset in its module, not an
// address of this run's: the same error gives the same offset every time, and
// it lies within the executable.
TEST_F(TelvixTest, TheOffsetOfTheMessageIsModuleRelative) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=10:x:3\n");
  std::set<std::string> offsets;
  for (int run = 0; run < 2; ++run) {
    const TRunResult result = Run({Out.string()});
    ASSERT_EQ(result.ExitCode, 1);
    const std::size_t at = result.Stdout.find(" at ");
    ASSERT_NE(at, std::string::npos) << result.Stdout;
    offsets.insert(result.Stdout.substr(at + 4, 8));
  }
  ASSERT_EQ(offsets.size(), 1u);
  EXPECT_LT(std::stoull(*offsets.begin(), nullptr, 16), fs::file_size(Bin / ProgramName()));
}

TEST_F(TelvixTest, MissingConfigurationStillConnectsWithAnEmptyServerName) {
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConfigBytes());
  EXPECT_EQ(CountInitCalls(JournalLines()), 1);
}

TEST_F(TelvixTest, MalformedPointsWithoutServerNameAreNotConverted) {
  WriteIni("[.TI]\nP=1:x:3\n[.TS]\nQ=7:8\n");
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConfigBytes());
}

TEST_F(TelvixTest, ConversionErrorEndsTheRunBeforeAnythingIsTouched) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=1:2:3\n[.TS]\nS=1:2\n");
  PlaceEarlierDataFiles(Out);
  WriteBytes(Out / "TYPE", "earlier TYPE");

  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EConvertError", ProgramName(),
                        "'' is not a valid integer value.");
  EXPECT_EQ(result.Stderr, "");
  EXPECT_EQ(CountInitCalls(JournalLines()), 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier TYPE");
  EXPECT_TRUE(EarlierDataFilesKept(Out));
}

TEST_F(TelvixTest, ConversionErrorQuotesTheField) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=10:x:3\n");
  const TRunResult result = Run({});
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EConvertError", ProgramName(),
                        "'x' is not a valid integer value.");
  EXPECT_FALSE(fs::exists(Bin / "TYPE"));
}

TEST_F(TelvixTest, AnEarlierLongerStatusFileIsReplacedBySixtyBytes) {
  WriteValidIni();
  WriteSim("connect other\n");
  WriteBytes(Out / "TYPE", std::string(200, 'x'));
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConnectionBytes());
}

TEST_F(TelvixTest, RelativeOutputDirIsTakenFromTheCurrentDirectory) {
  WriteSim("connect other\n");
  WriteValidIni();
  EXPECT_EQ(Run({"out"}).ExitCode, 0);  // the run starts in Root
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConnectionBytes());
}

TEST_F(TelvixTest, ACharacterDeviceAsStatusFileIsWrittenThrough) {
  WriteSim("connect other\n");
  WriteValidIni();
  fs::create_symlink("/dev/null", Out / "TYPE");
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
}

// The status file's failures: code, message, and nothing deleted afterwards.
struct StatusFailureCase {
  const char* Name;
  void (*Prepare)(const fs::path& out, fs::path& outputDir);
  const char* Text;
};

void PrintTo(const StatusFailureCase& c, std::ostream* os) {
  *os << c.Name;
}

class StatusFileFailureTest : public TelvixTest,
                              public testing::WithParamInterface<StatusFailureCase> {};

TEST_P(StatusFileFailureTest, EndsWithTheIoErrorAndDeletesNothing) {
  WriteValidIni();
  WriteSim("connect other\n");
  PlaceEarlierDataFiles(Out);
  fs::path outputDir = Out;
  GetParam().Prepare(Out, outputDir);

  const TRunResult result = Run({outputDir.string()});

  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), GetParam().Text);
  EXPECT_TRUE(EarlierDataFilesKept(Out));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StatusFileFailureTest,
    testing::Values(
        // On the failure path the output directory is never created.
        StatusFailureCase{"MissingOutputDir",
                          [](const fs::path& out, fs::path& dir) { dir = out / "missing"; },
                          "Invalid filename."},
        StatusFailureCase{
            "TypeIsADirectory",
            [](const fs::path& out, fs::path&) { fs::create_directory(out / "TYPE"); },
            "File access denied."},
        StatusFailureCase{
            "FullDevice",
            [](const fs::path& out, fs::path&) { fs::create_symlink("/dev/full", out / "TYPE"); },
            "I/O error 112."},
        StatusFailureCase{"OutputDirIsAFile",
                          [](const fs::path& out, fs::path& dir) {
                            dir = out / "TI";  // an existing ordinary file
                          },
                          "Invalid filename."},
        // The file layer holds 259 characters; a longer path is refused, never cut.
        StatusFailureCase{"PathLongerThan259",
                          [](const fs::path& out, fs::path& dir) {
                            dir = out / std::string(255 - out.string().size(), 'd');
                            fs::create_directory(dir);
                          },
                          "Invalid filename."}),
    [](const testing::TestParamInfo<StatusFailureCase>& info) { return info.param.Name; });

TEST_F(TelvixTest, ALongPathIsNeverCutToAShorterName) {
  WriteValidIni();
  WriteSim("connect other\n");
  const fs::path dir = Out / std::string(255 - Out.string().size(), 'd');
  fs::create_directory(dir);
  // "dir/TYP" is 259 characters: a cut name would create it.
  const TRunResult result = Run({dir.string()});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TelvixTest, AReadOnlyStatusFileIsAccessDenied) {
  // Wine run by root writes to read-only files as well.
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file modes do not stop root";
  WriteValidIni();
  WriteSim("connect other\n");
  WriteBytes(Out / "TYPE", "earlier");
  fs::permissions(Out / "TYPE", fs::perms::owner_read);
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "File access denied.");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier");
}

// Faults inside the access library end the run naming the library.
struct FaultCase {
  const char* Kind;
  const char* Sim;
  const char* ExpectedKind;
  const char* Text;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.Kind;
}

class LibraryFaultTest : public TelvixTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(LibraryFaultTest, EndsWithTheMessageNamingTheLibrary) {
  WriteValidIni();
  WriteSim(GetParam().Sim);
  WriteBytes(Out / "TYPE", "earlier TYPE");
  const TRunResult result = Run({Out.string()});
  if (OnWindows() && !OnWin32() && std::string(GetParam().Kind) == "StackOverflow") {
    // 64-bit Wine 8 ends a process whose stack overflows without calling its
    // unhandled-exception filter (a program with nothing but such a filter
    // shows the same), so no message can follow. Windows and 32-bit Wine
    // call the filter, and the message follows.
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_EQ(result.Stdout, "");
    EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier TYPE");
    return;
  }
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, GetParam().ExpectedKind, LibraryName(), GetParam().Text);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier TYPE");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LibraryFaultTest,
    testing::Values(FaultCase{"Segv", "connect tm1\ncrash tmInit segv\n", "EAccessViolation",
                              "Access violation."},
                    FaultCase{"DivideByZero", "connect tm1\ncrash tmInit fpe\n", "EDivByZero",
                              "Division by zero."},
                    FaultCase{"IllegalInstruction", "connect tm1\ncrash tmInit ill\n",
                              "EIllegalInstruction", "Illegal instruction."},
                    FaultCase{"StackOverflow", "connect tm1\ncrash tmInit stack\n",
                              "EStackOverflow", "Stack overflow."}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.Kind; });

TEST_F(TelvixTest, AFaultWithStandardOutputClosedStillEndsWithCodeOne) {
  WriteValidIni();
  WriteSim("connect tm1\ncrash tmInit segv\n");
  const TRunResult result = Run({Out.string()}, TStdout::Closed);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
}

TEST_F(TelvixTest, AnErrorWithABrokenStandardOutputStillEndsWithCodeOne) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=x\n");
  const TRunResult result = Run({Out.string()}, TStdout::BrokenPipe);
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 1);
}

TEST_F(TelvixTest, WithStandardOutputClosedTheMessageLandsInNoFile) {
  // The status file is the first file opened; it must not take over descriptor 1.
  WriteValidIni();
  WriteSim("connect other\n");
  fs::create_directory(Out / "TYPE");
  const TRunResult result = Run({Out.string()}, TStdout::Closed);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_TRUE(fs::is_directory(Out / "TYPE"));
}

TEST_F(TelvixTest, TheLibraryBesideTheExecutableIsTheOneUsed) {
  WriteIni("[Server]\nServerName=alt-server\n[.TI]\nA=1:1:1\n");
  WriteSim("connect tm1\n");  // the stand-in would refuse alt-server
  UseLibrary(AltLibrary());
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
}

TEST_F(TelvixTest, WithoutTheLibraryTheProgramDoesNotStartAndTouchesNothing) {
  fs::remove(Bin / LibraryName());
  WriteValidIni();
  PlaceEarlierDataFiles(Out);
  const TRunResult result = Run({Out.string()});
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_TRUE(EarlierDataFilesKept(Out));
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
  EXPECT_FALSE(fs::exists(Journal));
}

// Configurations that are not INI text at all end as a configuration without points.
struct BadIniCase {
  const char* Name;
  void (*Prepare)(const fs::path& ini);
};

void PrintTo(const BadIniCase& c, std::ostream* os) {
  *os << c.Name;
}

class BadIniTest : public TelvixTest, public testing::WithParamInterface<BadIniCase> {};

TEST_P(BadIniTest, EndsWithTheConfigurationMessage) {
  GetParam().Prepare(Bin / "Telvix.ini");
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConfigBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadIniTest,
    testing::Values(
        BadIniCase{"Directory", [](const fs::path& ini) { fs::create_directory(ini); }},
        BadIniCase{"Fifo", [](const fs::path& ini) { mkfifo(ini.c_str(), 0600); }},
        BadIniCase{"NulBytesAndGarbage",
                   [](const fs::path& ini) {
                     std::string bytes;
                     for (int i = 0; i < 100000; ++i) bytes += static_cast<char>((i * 7919) % 256);
                     WriteBytes(ini, bytes);
                   }},
        BadIniCase{"OnlyNuls",
                   [](const fs::path& ini) { WriteBytes(ini, std::string(4096, '\0')); }},
        BadIniCase{"ServerNameWithoutPoints",
                   [](const fs::path& ini) {
                     WriteBytes(ini, "[Server]\nServerName=" + std::string(100000, 's') + "\n");
                   }}),
    [](const testing::TestParamInfo<BadIniCase>& info) { return info.param.Name; });

TEST_F(TelvixTest, AnArgumentOfAnyLengthGetsAClearAnswer) {
  WriteValidIni();
  WriteSim("connect other\n");
  // A Windows command line holds at most 32,767 characters.
  const std::size_t length = OnWindows() ? 16000 : 100000;
  const TRunResult result = Run({std::string(length, 'a'), std::string(length, ':')});
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "Invalid filename.");
}

}  // namespace
}  // namespace e2e
