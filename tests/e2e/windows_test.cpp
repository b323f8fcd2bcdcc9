// What only the Windows build has: the command line split by the program
// itself, the fallback status path by the executable's name, sharing
// violations, Windows paths and the last-chance filter. Run under Wine.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "e2e_support.h"
#include "telvix_version.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

class WindowsTest : public TelvixTest {
 protected:
  void SetUp() override {
    if (!OnWindows()) GTEST_SKIP() << "Windows only";
    TelvixTest::SetUp();
    WriteValidIni();
  }

  // The time string of the first read request in the journal.
  std::string FirstRequestTime() const {
    for (const std::string& line : JournalLines()) {
      if (line.rfind("tmAnalogByList ", 0) != 0) continue;
      const std::size_t start = line.find(" time=") + 6;
      return line.substr(start, line.find(" zero=") - start);
    }
    return "<no request>";
  }
};

// Command lines as the system hands them over, and where they lead.
struct CommandLineCase {
  const char* Name;
  std::string (*CommandLine)(const std::string& out);  // out: the output directory, Z: form
  const char* Dir;                                     // where the files land, below Root
  const char* Time;                                    // the journal's time string
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.Name;
}

class CommandLineTest : public WindowsTest, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, SplitsByTheProgramsOwnRule) {
  const CommandLineCase& c = GetParam();
  WriteSim("connect tm1\n");
  fs::create_directories(Root / c.Dir);
  const TRunResult result = RunCommandLine(c.CommandLine(WindowsPath(Root)));
  EXPECT_EQ(result.ExitCode, 0) << result.Stdout;
  EXPECT_EQ(ReadBytes(Root / c.Dir / "TYPE"), OkBytes());
  EXPECT_EQ(ReadBytes(Root / c.Dir / "TI").size(), 4u + 4 * 3);
  EXPECT_EQ(FirstRequestTime(), c.Time);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTest,
    testing::Values(
        // A backslash before the closing quote is kept and the quote still
        // closes; the next word is the time.
        CommandLineCase{"BackslashBeforeClosingQuote",
                        [](const std::string& root) {
                          return "Telvix.exe \"" + root + "\\out dir\\\" 14:30:00:25:12:2023";
                        },
                        "out dir", "\"25.12.2023 14:30:00\""},
        // Quoted and unquoted stretches join into one argument.
        CommandLineCase{
            "StretchesJoin",
            [](const std::string& root) { return "Telvix.exe " + root + "\\o\"ut d\"ir \"\""; },
            "out dir", "\"\""},
        // Pairs of quotes and control characters between arguments are skipped.
        CommandLineCase{"QuotePairsAndControlsSeparate",
                        [](const std::string& root) {
                          return "\"Telvix.exe\"\t\"\"  " + root + "\\out\x01\"\"\x1f" +
                                 "1:2:3:4:5:6:7";
                        },
                        "out", "\"4.5.6 1:2:3\""},
        // A backslash is no escape: \" opens a stretch that runs to the end.
        CommandLineCase{
            "BackslashIsNoEscape",
            [](const std::string& root) { return "Telvix.exe " + root + "\\out\\\" x"; }, "out/ x",
            "\"\""}));

TEST_F(WindowsTest, NothingButBlanksAndQuotePairsIsNoArgument) {
  WriteSim("connect tm1\n");
  const TRunResult result = RunCommandLine("Telvix.exe  \t\"\" \"\"  ");
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ReadBytes(Bin / "TYPE"), PathBytes());
}

// The fallback status file follows the executable's name; the configuration
// file always does.
struct FallbackCase {
  const char* Program;
  const char* StatusFile;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
  *os << c.Program;
}

class FallbackPathTest : public WindowsTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackPathTest, NamesTheStatusFileAfterTheExecutable) {
  const FallbackCase& c = GetParam();
  fs::rename(Bin / "Telvix.exe", Bin / c.Program);
  // No points: the configuration message, which names Telvix.ini whatever
  // the executable is called.
  WriteBytes(Bin / (fs::path(c.Program).stem().string() + ".ini"),
             "[Server]\r\nServerName=tm1\r\n");
  WriteSim("connect tm1\n");
  const TRunResult result = RunCommandLine(c.Program, "", c.Program);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ReadBytes(Bin / c.StatusFile), ConfigBytes());
  for (const auto& entry : fs::directory_iterator(Bin)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == c.Program || name == c.StatusFile || name == "tmaccess.dll" ||
                name.ends_with(".ini"))
        << "unexpected " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FallbackPathTest,
                         testing::Values(FallbackCase{"Telvix.exe", "TYPE"},
                                         FallbackCase{"poll.exe", "poll"},
                                         // The replacement compares case.
                                         FallbackCase{"telvix.exe", "telvix"}));

TEST_F(WindowsTest, AStatusFileHeldWithoutWriteSharingIsASharingViolation) {
  WriteSim("connect other\n");
  WriteBytes(Out / "TYPE", "earlier");
  const TRunResult result =
      RunCommandLine("Telvix.exe " + WindowsPath(Out), WindowsPath(Out / "TYPE"));
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "I/O error 32.");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier");
}

TEST_F(WindowsTest, ADataFileHeldWithoutWriteSharingStopsBeforeTheStatusFile) {
  WriteSim("connect tm1\n");
  for (const char* name : {"TI", "DTI", "TS"}) WriteBytes(Out / name, "earlier");
  const TRunResult result =
      RunCommandLine("Telvix.exe " + WindowsPath(Out), WindowsPath(Out / "TS"));
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "I/O error 32.");
  EXPECT_EQ(ReadBytes(Out / "TI").size(), 4u + 4 * 3);
  EXPECT_EQ(ReadBytes(Out / "DTI").size(), 1u + 3);
  EXPECT_EQ(ReadBytes(Out / "TS"), "earlier");
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
}

TEST_F(WindowsTest, ATrailingBackslashGivesTwoInARow) {
  WriteSim("connect tm1\n");
  const TRunResult result = Run({WindowsPath(Out) + "\\"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
}

// The program's own error and a fault inside the library both go to the
// last-chance filter first (Wine's reports so on standard error and fails to
// start the missing debugger), and only then is the message written.
TEST_F(WindowsTest, ErrorsPassTheLastChanceFilterBeforeTheMessage) {
  WriteIni("[Server]\r\nServerName=tm1\r\n[.TI]\r\nA=1:x:3\r\n");
  TRunResult result = Run({WindowsPath(Out)});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.WineReports.find("exception 0xe0544c58"), std::string::npos)
      << result.WineReports;
  ExpectUncaughtMessage(result.Stdout, "EConvertError", ProgramName(),
                        "'x' is not a valid integer value.");

  WriteValidIni();
  WriteSim("connect tm1\ncrash tmAnalogByList segv\n");
  result = Run({WindowsPath(Out)});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.WineReports.find("page fault"), std::string::npos) << result.WineReports;
  ExpectUncaughtMessage(result.Stdout, "EAccessViolation", LibraryName(), "Access violation.");
}

// What the Linux build copies from the system, asked again: its conversion
// from UTF-16 to 1251, and its answers for the profile cases of UTF-16 files.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST_F(WindowsTest, TheCp1251TableIsTheSystemsConversion) {
  const TRunResult result = RunWindowsBuilt("cp1251_table.exe", {});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(WithoutCarriageReturns(result.Stdout),
            ReadBytes(fs::path(TELVIX_SOURCE_DIR) / "src/config/cp1251_from_unicode.inc"));
}

TEST_F(WindowsTest, TheUtf16ProfileCasesAreTheSystemsAnswers) {
  for (const char* name : {"utf16le-bom", "utf16le-best-fit"}) {
    SCOPED_TRACE(name);
    const fs::path dir = fs::path(TELVIX_SOURCE_DIR) / "tests/data/profile-cases" / name;
    const TRunResult result = RunWindowsBuilt(
        "profile_probe.exe", {WindowsPath(dir / "input.ini"), WindowsPath(dir / "expected.txt")});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(WithoutCarriageReturns(result.Stdout), ReadBytes(dir / "expected.txt"));
  }
}

// The version resource as Explorer reads it for the file's properties.
TEST_F(WindowsTest, TheFilesSayWhatTheyAreAndWhichVersion) {
  struct TFile {
    const char* Name;
    const char* Description;
  };
  for (const TFile& file :
       {TFile{"Telvix.exe", TELVIX_DESCRIPTION}, TFile{"telvix-dump.exe", TELVIX_DUMP_DESCRIPTION},
        TFile{"tmaccess.dll", TMACCESS_STANDIN_DESCRIPTION}}) {
    SCOPED_TRACE(file.Name);
    const TRunResult result =
        RunWindowsBuilt("version_probe.exe", {WindowsPath(WindowsBuilt(file.Name))});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(
        WithoutCarriageReturns(result.Stdout),
        std::string("ProductName=Telvix\nProductVersion=" TELVIX_VERSION "\nFileDescription=") +
            file.Description + "\nFileVersion=" TELVIX_VERSION "\nOriginalFilename=" + file.Name +
            "\nFileVersionNumbers=" TELVIX_VERSION ".0\n");
  }
}

// The image base a program asks to be loaded at, from its PE header.
uint64_t ImageBase(const fs::path& program) {
  const std::string bytes = ReadBytes(program);
  const auto read = [&bytes](std::size_t at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
      value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
  };
  const std::size_t optionalHeader = read(0x3C, 4) + 24;
  const bool pe32Plus = read(optionalHeader, 2) == 0x20B;
  return pe32Plus ? read(optionalHeader + 24, 8) : read(optionalHeader + 28, 4);
}

// The offset of the uncaught-error message maps back to the function that
// raised the error: with the symbol file shipped beside the program, or in
// the build folder with the program's own debug information.
TEST_F(WindowsTest, TheOffsetOfAConversionErrorMapsToItsFunction) {
  WriteIni("[Server]\r\nServerName=tm1\r\n[.TI]\r\nA=1:x:3\r\n");
  const TRunResult result = Run({WindowsPath(Out)});
  ASSERT_EQ(result.ExitCode, 1);
  const std::size_t at = result.Stdout.find(" at ");
  ASSERT_NE(at, std::string::npos) << result.Stdout;
  const uint64_t offset = std::stoull(result.Stdout.substr(at + 4, 8), nullptr, 16);
  const fs::path shipped = WindowsBuilt("Telvix.exe.debug");
  const fs::path symbols = fs::exists(shipped) ? shipped : WindowsBuilt("Telvix.exe");
  std::ostringstream address;
  address << "0x" << std::hex << ImageBase(Bin / ProgramName()) + offset;
  const TRunResult lines = Launch(
      {OnWin32() ? "/usr/bin/i686-w64-mingw32-addr2line" : "/usr/bin/x86_64-w64-mingw32-addr2line",
       "-f", "-i", "-e", symbols.string(), address.str()},
      TStdout::Pipe);
  EXPECT_EQ(lines.ExitCode, 0) << lines.Stderr;
  EXPECT_NE(lines.Stdout.find("ConvertAddress"), std::string::npos) << lines.Stdout;
  EXPECT_NE(lines.Stdout.find("src/config/address.cpp:"), std::string::npos) << lines.Stdout;
}

// Every exception that reaches no handler ends with the message: the faults
// of the table by their own kinds, every other code by the general kind, with
// the code in its text. One raised by software names the library that raised
// it, not the system module RaiseException lies in.
struct RaisedCase {
  const char* Name;
  const char* Raise;  // what the raising library does
  const char* Kind;
  const char* Text;
};

void PrintTo(const RaisedCase& c, std::ostream* os) {
  *os << c.Name;
}

class RaisedExceptionTest : public WindowsTest, public testing::WithParamInterface<RaisedCase> {};

TEST_P(RaisedExceptionTest, EndsWithTheMessageNamingTheLibrary) {
  const RaisedCase& c = GetParam();
  UseLibrary(WindowsBuilt("alt/raising_tmaccess.dll"));
  Env["TELVIX_RAISE"] = c.Raise;
  WriteBytes(Out / "TYPE", "earlier");
  const TRunResult result = Run({WindowsPath(Out)});
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, c.Kind, LibraryName(), c.Text);
  // The earlier status file went before the first read; none follows.
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RaisedExceptionTest,
    testing::Values(
        RaisedCase{"Breakpoint", "breakpoint", "ESystemException", "Exception code 0x80000003."},
        RaisedCase{"SseFaults", "sse-faults", "ESystemException", "Exception code 0xC00002B4."},
        RaisedCase{"ForeignCxxException", "cxx", "ESystemException", "Exception code 0xE06D7363."},
        RaisedCase{"LibrarysOwnCode", "own", "ESystemException", "Exception code 0xE0424C31."}),
    [](const testing::TestParamInfo<RaisedCase>& info) { return info.param.Name; });

// A real SSE division by zero with the trap unmasked: a 32-bit process gets
// STATUS_FLOAT_MULTIPLE_TRAPS, a 64-bit one the plain division fault, under
// Wine as under 64-bit Windows.
TEST_F(WindowsTest, AnSseDivisionByZeroEndsWithTheMessageOfItsCode) {
  UseLibrary(WindowsBuilt("alt/raising_tmaccess.dll"));
  Env["TELVIX_RAISE"] = "sse-divide";
  const TRunResult result = Run({WindowsPath(Out)});
  EXPECT_EQ(result.ExitCode, 1);
  if (OnWin32()) {
    ExpectUncaughtMessage(result.Stdout, "ESystemException", LibraryName(),
                          "Exception code 0xC00002B5.");
  } else {
    ExpectUncaughtMessage(result.Stdout, "EZeroDivide", LibraryName(),
                          "Floating point division by zero.");
  }
}

// With a debugger registered that attaches, the system's last-chance filter
// wants the search for a handler to go on: the program adds nothing, and the
// system ends the process with the exception's code, for the program's own
// errors and for faults alike. The debugger records what it saw in
// bin/debugger.txt. Wine's exit status is the low byte of the code; Windows
// gives the whole code.
struct SearchGoesOnCase {
  const char* Name;
  const char* Ini;
  const char* Sim;
  uint32_t Code;
};

void PrintTo(const SearchGoesOnCase& c, std::ostream* os) {
  *os << c.Name;
}

class SearchGoesOnTest : public WindowsTest,
                         public testing::WithParamInterface<SearchGoesOnCase> {};

TEST_P(SearchGoesOnTest, TheSystemEndsTheProcess) {
  const SearchGoesOnCase& c = GetParam();
  // The debugger finds bin/ by the process's image path, which Wine knows by
  // the file's inode: a hard link shared with another test would lead it there.
  fs::remove(Bin / ProgramName());
  fs::copy_file(WindowsBuilt("Telvix.exe"), Bin / ProgramName());
  Env["WINEPREFIX"] = TELVIX_WINE_DEBUGGER_PREFIX;
  WriteIni(c.Ini);
  WriteSim(c.Sim);
  WriteBytes(Out / "TYPE", "earlier");
  const TRunResult result = Run({WindowsPath(Out)});
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(result.ExitCode, static_cast<int>(c.Code & 0xFF));
  char code[9];
  std::snprintf(code, sizeof code, "%08X", c.Code);
  EXPECT_EQ(ReadBytes(Bin / "debugger.txt"), std::string("started\nlast chance ") + code +
                                                 "\nexited " + std::to_string(c.Code) + "\n");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SearchGoesOnTest,
    testing::Values(SearchGoesOnCase{"ConversionError",
                                     "[Server]\r\nServerName=tm1\r\n[.TI]\r\nA=1:x:3\r\n",
                                     "connect tm1\n", 0xE0544C58},
                    SearchGoesOnCase{"LibraryFault",
                                     "[Server]\r\nServerName=tm1\r\n[.TI]\r\nA=1:2:3\r\n",
                                     "connect tm1\ncrash tmInit segv\n", 0xC0000005}),
    [](const testing::TestParamInfo<SearchGoesOnCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace e2e
