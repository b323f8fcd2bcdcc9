// --check-config: the configuration as Telvix reads it, what is wrong or
// surprising in it, and the plan of its reads.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "telvix-dump/config_findings.h"
#include "telvix-dump/configured_points.h"
#include "telvix-dump/exit_codes.h"
#include "telvix-dump/point_plan.h"
#include "telvix-dump/tool.h"

namespace fs = std::filesystem;

namespace {

// The server part of a valid configuration: lines 1 and 2.
const std::string Server = "[Server]\r\nServerName=tm1\r\n";

// Uses the file name "t.ini", so an expected line reads "t.ini:N: kind: text", or "t.ini: kind:
// text" for a finding that belongs to no line of the file.
std::vector<std::string> FindingLines(const TConfiguration& config) {
  std::vector<std::string> lines;
  for (const TFinding& finding : CheckConfiguration(config)) {
    lines.push_back(FormatFinding("t.ini", finding));
  }
  return lines;
}

// Holds one configuration text and every result checked from it. Analog defaults to 1 because most
// cases list the single point U1 under [.TI].
struct FindingCase {
  const char* Title;
  std::string Ini;
  std::vector<std::string> Findings;
  bool Accepted;
  std::size_t Analog = 1;  // points of [.TI]
};

// gtest prints a parameter through PrintTo. Printing only the title keeps a failure report short
// instead of dumping the whole ini text.
void PrintTo(const FindingCase& c, std::ostream* os) {
  *os << c.Title;
}

class FindingsTest : public testing::TestWithParam<FindingCase> {};

// One read is checked three ways: the findings in order, whether Telvix accepts the configuration,
// and how many [.TI] points were kept, which shows whether an ignored line was counted as a point.
TEST_P(FindingsTest, TellsEachFindingAtItsLine) {
  const FindingCase& c = GetParam();
  const TConfiguration config = ReadConfiguredPoints(c.Ini);
  EXPECT_EQ(FindingLines(config), c.Findings);
  EXPECT_EQ(TelvixAccepts(config), c.Accepted);
  EXPECT_EQ(config.Analog.Points.size(), c.Analog);
}

INSTANTIATE_TEST_SUITE_P(
    Server, FindingsTest,
    testing::Values(
        FindingCase{"valid", Server + "[.TI]\r\nU1=0:1:1\r\n", {}, true},
        FindingCase{"names without regard to case",
                    "[server]\nservername=tm1\n[.ti]\nU1=0:1:1\n",
                    {},
                    true},
        FindingCase{"no Server section",
                    "[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini: error: no [Server] section, so no server name"},
                    false},
        FindingCase{"no ServerName",
                    "[Server]\r\nHost=tm1\r\n[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:1: error: [Server] has no ServerName",
                     "t.ini:2: warning: [Server] 'Host' is not read by Telvix, which reads only "
                     "ServerName"},
                    false},
        FindingCase{"empty ServerName",
                    "[Server]\r\nServerName=  \r\n[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:2: error: [Server] ServerName is empty"},
                    false},
        FindingCase{"quoted empty ServerName",
                    "[Server]\r\nServerName=\"\"\r\n[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:2: error: [Server] ServerName is empty"},
                    false},
        FindingCase{"ServerName without '='",
                    "[Server]\r\nServerName\r\nServerName=tm1\r\n[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:2: warning: [Server] 'ServerName' has no '=': it is no key and is "
                     "ignored",
                     "t.ini:2: error: [Server] 'ServerName' has no '=', so the server name reads "
                     "as empty",
                     "t.ini:3: warning: [Server] ServerName repeats line 2: ignored, the first "
                     "one counts"},
                    false}));

INSTANTIATE_TEST_SUITE_P(
    Lists, FindingsTest,
    testing::Values(
        FindingCase{"both lists empty",
                    Server + "[.TI]\r\n[.TS]\r\n",
                    {"t.ini: error: no point: neither [.TI] nor [.TS] lists a key"},
                    false,
                    0},
        FindingCase{"no list sections",
                    Server,
                    {"t.ini: error: no point: neither [.TI] nor [.TS] lists a key"},
                    false,
                    0},
        FindingCase{"status points only", Server + "[.TS]\r\nB1=0:3:1\r\n", {}, true, 0},
        FindingCase{"a key with an empty name",
                    Server + "[.TI]\r\nU1=0:1:1\r\n=0:1:2\r\nU3=0:1:3\r\n",
                    {"t.ini:5: warning: [.TI] a key with an empty name ends the list of key "
                     "names: it and the 1 key lines after it are no points"},
                    true},
        FindingCase{"'#' is no comment",
                    Server + "[.TI]\r\n#U0=0:1:1\r\n",
                    {"t.ini:4: warning: [.TI] '#U0': only ';' starts a comment, so this line is "
                     "a point"},
                    true}));

INSTANTIATE_TEST_SUITE_P(
    Addresses, FindingsTest,
    testing::Values(
        // The message is the one Telvix stops with: the first field that is no integer.
        FindingCase{"a field that is no number",
                    Server + "[.TI]\r\nU1=1:x:3\r\n",
                    {"t.ini:4: error: [.TI] 'U1': address '1:x:3': 'x' is not a valid integer "
                     "value"},
                    false},
        FindingCase{"a missing field",
                    Server + "[.TI]\r\nU1=1:2\r\n",
                    {"t.ini:4: error: [.TI] 'U1': address '1:2': '' is not a valid integer value"},
                    false},
        FindingCase{"a blank after a number",
                    Server + "[.TI]\r\nU1=1 :2:3\r\n",
                    {"t.ini:4: error: [.TI] 'U1': address '1 :2:3': '1 ' is not a valid integer "
                     "value"},
                    false},
        FindingCase{"a Cyrillic letter",
                    Server + "[.TS]\r\n\xC2\xFB\xEA\xEB=x\xC0:1:1\r\n",
                    {"t.ini:4: error: [.TS] 'Выкл': address 'xА:1:1': 'xА' is not a valid integer "
                     "value"},
                    false,
                    0},
        FindingCase{"empty value",
                    Server + "[.TI]\r\nU1=\r\n",
                    {"t.ini:4: warning: [.TI] 'U1': empty value, read as 0:1:1"},
                    true},
        FindingCase{"empty quoted value",
                    Server + "[.TI]\r\nU1=''\r\n",
                    {"t.ini:4: warning: [.TI] 'U1': empty value, read as 0:1:1"},
                    true},
        FindingCase{"value hidden by a line without '='",
                    Server + "[.TI]\r\nU1\r\nU1=0:1:5\r\n",
                    {"t.ini:4: warning: [.TI] 'U1' has no '=': it is no key and is ignored",
                     "t.ini:5: warning: [.TI] 'U1': an earlier line of this name without '=' "
                     "hides the value: read as empty, so 0:1:1"},
                    true},
        FindingCase{"numbers outside 16 bits",
                    Server + "[.TI]\r\nU1=70000:-1:$10000\r\n",
                    {"t.ini:4: warning: [.TI] 'U1': number 1 of '70000:-1:$10000' is 70000, "
                     "outside 16 bits: stored as 4464",
                     "t.ini:4: warning: [.TI] 'U1': number 2 of '70000:-1:$10000' is -1, outside "
                     "16 bits: stored as 65535",
                     "t.ini:4: warning: [.TI] 'U1': number 3 of '70000:-1:$10000' is 65536, "
                     "outside 16 bits: stored as 0"},
                    true},
        FindingCase{"text after the third number",
                    Server + "[.TI]\r\nU1=1:2:3:4\r\n",
                    {"t.ini:4: warning: [.TI] 'U1': ':4' after the third number is not used"},
                    true},
        FindingCase{"names that repeat without regard to case",
                    Server + "[.TI]\r\nu1=1:2:3\r\nU1=5:6:7\r\nX=x:1:1\r\nx=1:1:1\r\n",
                    {"t.ini:5: warning: [.TI] 'U1' repeats the name 'u1' of line 4 (without "
                     "regard to case): this point gets the address of line 4, 1:2:3",
                     "t.ini:6: error: [.TI] 'X': address 'x:1:1': 'x' is not a valid integer "
                     "value",
                     "t.ini:7: warning: [.TI] 'x' repeats the name 'X' of line 6 (without regard "
                     "to case): this point gets the address of line 6, which is not valid"},
                    false,
                    4}));

INSTANTIATE_TEST_SUITE_P(
    IgnoredLines, FindingsTest,
    testing::Values(
        FindingCase{"comments and blank lines",
                    "; settings\r\n\r\n" + Server + "  ;[.TI]\r\n[.TI]\r\n\t\r\nU1=0:1:1\r\n",
                    {},
                    true},
        FindingCase{"a line without '='",
                    Server + "[.TI]\r\nU1=0:1:1\r\njunk\r\n",
                    {"t.ini:5: warning: [.TI] 'junk' has no '=': it is no key and is ignored"},
                    true},
        FindingCase{"a key before the first header",
                    "U0=0:1:1\r\n" + Server + "[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:1: warning: 'U0=0:1:1' lies before the first section header: "
                     "ignored"},
                    true},
        FindingCase{"a section again",
                    Server + "[.TI]\r\nU1=0:1:1\r\n[.ti]\r\nU2=0:1:2\r\nU3=0:1:3\r\n",
                    {"t.ini:5: warning: [.ti] appears again (first at line 3): only the first "
                     "counts, so the 2 key lines under this one are ignored"},
                    true},
        FindingCase{"a section Telvix does not read",
                    Server + "[Notes]\r\nU9=0:1:9\r\n[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:3: warning: section [Notes] is not read by Telvix, which reads "
                     "[Server], [.TI] and [.TS]"},
                    true},
        FindingCase{"a header without ']'",
                    Server + "[.TI\r\nU1=0:1:1\r\n",
                    {"t.ini:3: warning: '[.TI' has no closing ']': Windows reads it as the header "
                     "of [.TI]"},
                    true},
        FindingCase{"a key after ']'",
                    Server + "[.TI] U0=0:1:1\r\nU1=0:1:1\r\n",
                    {"t.ini:3: warning: the text after ']' is ignored: 'U0=0:1:1' is no key"},
                    true}));

INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, FindingsTest,
    testing::Values(
        FindingCase{"mark before the Server header",
                    "\xEF\xBB\xBF" + Server + "[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:1: warning: the file starts with a UTF-8 byte-order mark, which "
                     "Windows does not recognise: it stays part of line 1, so the header [Server] "
                     "is not read and the keys under it are lost; save the file without the mark "
                     "(ANSI, Windows-1251)",
                     "t.ini:2: warning: 'ServerName=tm1' lies before the first section header: "
                     "ignored",
                     "t.ini: error: no [Server] section, so no server name"},
                    false},
        FindingCase{"mark before a comment",
                    "\xEF\xBB\xBF; settings\r\n" + Server + "[.TI]\r\nU1=0:1:1\r\n",
                    {"t.ini:1: warning: the file starts with a UTF-8 byte-order mark, which "
                     "Windows does not recognise: it stays part of line 1; save the file without "
                     "the mark (ANSI, Windows-1251)"},
                    true}));

// The reader records a UTF-8 byte-order mark at the very start of the text as Utf8Bom.
TEST(ConfiguredPointsTest, TellsTheByteOrderMark) {
  EXPECT_TRUE(ReadConfiguredPoints("\xEF\xBB\xBF" + Server).Utf8Bom);
  EXPECT_FALSE(ReadConfiguredPoints(Server).Utf8Bom);
}

// Each point as Telvix converts it.
struct ExpectedPoint {
  std::string Name;
  std::size_t Line;
  std::string Address;  // the text converted
  std::string Stored;   // "invalid" when Telvix rejects it
  // Holds the message Telvix stops with for this point, and is empty for a valid one.
  std::string Error;
};

struct PointsCase {
  const char* Title;
  std::string Analog;  // the lines of [.TI], from line 4 on
  std::vector<ExpectedPoint> Points;
};

void PrintTo(const PointsCase& c, std::ostream* os) {
  *os << c.Title;
}

class ConfiguredPointsTest : public testing::TestWithParam<PointsCase> {};

TEST_P(ConfiguredPointsTest, ConvertsEachPointAsTelvixDoes) {
  const TConfiguration config = ReadConfiguredPoints(Server + "[.TI]\r\n" + GetParam().Analog);
  const std::vector<TConfiguredPoint>& points = config.Analog.Points;
  ASSERT_EQ(points.size(), GetParam().Points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExpectedPoint& expected = GetParam().Points[i];
    SCOPED_TRACE(testing::Message() << "point " << i + 1);
    EXPECT_EQ(points[i].Name, expected.Name);
    EXPECT_EQ(points[i].Line, expected.Line);
    EXPECT_EQ(points[i].Address, expected.Address);
    // An invalid point compares as "invalid" without its Record being read. A valid one is shown
    // by AddressText as three decimal numbers.
    EXPECT_EQ(points[i].Valid ? AddressText(points[i].Record) : "invalid", expected.Stored);
    EXPECT_EQ(points[i].Error, expected.Error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, ConfiguredPointsTest,
    testing::Values(
        PointsCase{"plain",
                   "U1=0:1:1\r\nU2=$10:x1F:0X20\r\n",
                   {{"U1", 4, "0:1:1", "0:1:1", ""}, {"U2", 5, "$10:x1F:0X20", "16:31:32", ""}}},
        // A repeated name converts the address of its first point.
        PointsCase{"names that repeat without regard to case",
                   "u1=1:2:3\r\nU1=5:6:7\r\nU2=0:1:2\r\nu1=9:9:9\r\n",
                   {{"u1", 4, "1:2:3", "1:2:3", ""},
                    {"U1", 5, "1:2:3", "1:2:3", ""},
                    {"U2", 6, "0:1:2", "0:1:2", ""},
                    {"u1", 7, "1:2:3", "1:2:3", ""}}},
        // Cyrillic letters fold when names are compared for conversion, though
        // the reader itself tells them apart.
        PointsCase{"Cyrillic names that repeat",
                   "\xF7\x31=1:1:1\r\n\xD7\x31=2:2:2\r\n",
                   {{"\xF7\x31", 4, "1:1:1", "1:1:1", ""}, {"\xD7\x31", 5, "1:1:1", "1:1:1", ""}}},
        PointsCase{"a repeat of an invalid address",
                   "A=x:1:1\r\na=1:1:1\r\n",
                   {{"A", 4, "x:1:1", "invalid", "'x' is not a valid integer value"},
                    {"a", 5, "x:1:1", "invalid", "'x' is not a valid integer value"}}},
        PointsCase{"an empty value of a repeated name",
                   "U1=\r\nu1=1:2:3\r\n",
                   {{"U1", 4, "0:1:1", "0:1:1", ""}, {"u1", 5, "0:1:1", "0:1:1", ""}}},
        PointsCase{"empty values",
                   "U1=\r\nU2=\"\"\r\nU3 = \t\r\n",
                   {{"U1", 4, "0:1:1", "0:1:1", ""},
                    {"U2", 5, "0:1:1", "0:1:1", ""},
                    {"U3", 6, "0:1:1", "0:1:1", ""}}},
        PointsCase{"numbers cut to 16 bits",
                   "U1=70000:-1:$10000\r\nU2=65537:$FFFFFFFF:-2147483648\r\n",
                   {{"U1", 4, "70000:-1:$10000", "4464:65535:0", ""},
                    {"U2", 5, "65537:$FFFFFFFF:-2147483648", "1:65535:0", ""}}},
        PointsCase{"line breaks of every kind",
                   "\r\nU1=0:1:1\n\nU2=0:1:2\r\r\nU3=0:1:3\rU4=0:1:4",
                   {{"U1", 5, "0:1:1", "0:1:1", ""},
                    {"U2", 7, "0:1:2", "0:1:2", ""},
                    {"U3", 9, "0:1:3", "0:1:3", ""},
                    {"U4", 10, "0:1:4", "0:1:4", ""}}}));

TEST(ConfiguredPointsTest, FirstInvalidPointIsOfTheAnalogListFirst) {
  const TConfiguration config =
      ReadConfiguredPoints(Server + "[.TS]\r\nB1=y:1:1\r\n[.TI]\r\nU1=0:1:1\r\nU2=1:2\r\n");
  const TConfiguredPoint* bad = FirstInvalidPoint(config);
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Name, "U2");
  EXPECT_EQ(bad->Line, 7u);
}

// The whole --check-config run on a file.
class RunCheckConfigTest : public testing::Test {
 protected:
  // Builds a directory name from the process id and the test name, so concurrent runs and
  // different tests never share files. remove_all clears anything left behind by an earlier run
  // under the same name.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    // A parameterized test name contains '/', which would otherwise make a nested path.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    Dir = fs::temp_directory_path() / ("telvix-dump-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Ini = (Dir / "Telvix.ini").string();
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Writes the bytes in binary so CR and LF reach the file unchanged. The tool is told it lives in
  // Dir, which also places its default configuration, Dir/Telvix.ini, at Ini.
  int Check(const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, before RunTool
    // opens the file.
    std::ofstream(Ini, std::ios::binary) << bytes;
    return RunTool({"--check-config", Ini}, (Dir / "telvix-dump").string(), Output);
  }

  // Holds the path that is unique to each test; TearDown removes it with everything inside.
  fs::path Dir;
  std::string Ini;
  // Collects what the run writes to standard output and standard error, compared as whole strings.
  TToolOutput Output;
};

TEST_F(RunCheckConfigTest, AnAcceptedConfigurationShowsThePlan) {
  EXPECT_EQ(Check(Server + "[.TI]\r\nU1=0:1:1\r\nU2=0:1:2\r\n[.TS]\r\n\xC2\xFB\xEA\xEB=\r\n"),
            ExitSnapshotOk);
  EXPECT_EQ(Output.Out, Ini + ":7: warning: [.TS] 'Выкл': empty value, read as 0:1:1\n" + Ini +
                            ": Telvix accepts this configuration (0 errors, 1 warning)\n"
                            "\n"
                            "server: tm1\n"
                            "\n"
                            "list    position  name  address  request\n"
                            "analog         1  U1    0:1:1          1\n"
                            "analog         2  U2    0:1:2          1\n"
                            "status         1  Выкл  0:1:1          1\n"
                            "\n"
                            "analog points: 2, read in 1 request of 2\n"
                            "status points: 1, read in 1 request of 1\n");
  EXPECT_EQ(Output.Err, "");
}

// With 301 analog points, point 300 is still in request 1 and point 301 starts request 2, so the
// summary lists the request sizes 300 and 1. With no [.TS] section the status line still reports
// one request of 0.
TEST_F(RunCheckConfigTest, ThePlanShowsEveryRequest) {
  std::string ini = Server + "[.TI]\r\n";
  for (int i = 1; i <= 301; ++i)
    ini += "U" + std::to_string(i) + "=0:1:" + std::to_string(i) + "\r\n";
  EXPECT_EQ(Check(ini), ExitSnapshotOk);
  EXPECT_NE(Output.Out.find("\nanalog       300  U300  0:1:300        1\n"
                            "analog       301  U301  0:1:301        2\n"),
            std::string::npos)
      << Output.Out;
  EXPECT_NE(Output.Out.find("\nanalog points: 301, read in 2 requests of 300, 1\n"
                            "status points: 0, read in 1 request of 0\n"),
            std::string::npos)
      << Output.Out;
}

struct VerdictCase {
  const char* Title;
  std::string Ini;
  std::string Verdict;  // after "FILE: "
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
  *os << c.Title;
}

// Combines the temporary-directory fixture with a verdict parameter.
class RejectedConfigTest : public RunCheckConfigTest,
                           public testing::WithParamInterface<VerdictCase> {};

// The verdict must be followed by a blank line and "server: ", so the plan is printed even for a
// configuration Telvix rejects.
TEST_P(RejectedConfigTest, TellsWhatTelvixDoesWithIt) {
  EXPECT_EQ(Check(GetParam().Ini), ExitSnapshotBroken);
  EXPECT_NE(Output.Out.find("\n" + Ini + ": " + GetParam().Verdict + "\n\nserver: "),
            std::string::npos)
      << Output.Out;
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, RejectedConfigTest,
    testing::Values(
        VerdictCase{"no server", "[.TI]\r\nU1=0:1:1\r\n",
                    "Telvix rejects this configuration (1 error, 0 warnings): it writes TYPE "
                    "\"Неверные параметры в конфигурационном файле (Telvix.ini)\" and takes no "
                    "snapshot"},
        VerdictCase{"no point", Server + "[.TI]\r\n\r\n",
                    "Telvix rejects this configuration (1 error, 0 warnings): it writes TYPE "
                    "\"Неверные параметры в конфигурационном файле (Telvix.ini)\" and takes no "
                    "snapshot"},
        // Without a server Telvix converts no address, so a bad one does not stop it.
        VerdictCase{"no server and a bad address", "[.TI]\r\nU1=x:1:1\r\n",
                    "Telvix rejects this configuration (2 errors, 0 warnings): it writes TYPE "
                    "\"Неверные параметры в конфигурационном файле (Telvix.ini)\" and takes no "
                    "snapshot"},
        VerdictCase{"an invalid address",
                    Server + "[.TS]\r\nB1=y:1:1\r\n[.TI]\r\nU1=0:1:1\r\nU2=x\xC0:1:1\r\n",
                    "Telvix rejects this configuration (2 errors, 0 warnings): it stops at line 7 "
                    "with exit code 1 and the message 'xА' is not a valid integer value."}),
    [](const testing::TestParamInfo<VerdictCase>& info) {
      // gtest accepts only letters, digits and underscores in a parameter name, so the blanks of
      // the title become underscores.
      std::string name = info.param.Title;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// Dir is created empty, so Ini does not exist yet.
TEST_F(RunCheckConfigTest, AMissingFileIsTheToolsOwnError) {
  EXPECT_EQ(RunTool({"--check-config", Ini}, (Dir / "telvix-dump").string(), Output),
            ExitToolError);
  EXPECT_EQ(Output.Out, "");
  EXPECT_EQ(Output.Err, "telvix-dump: " + Ini + ": no such file\n");

  // Starts the second run from an empty output so its text can be compared whole.
  Output = {};
  // With no path given, the tool falls back to Telvix.ini beside its own location, the same file
  // as Ini, and adds a hint on how to name one.
  EXPECT_EQ(RunTool({"--check-config"}, (Dir / "telvix-dump").string(), Output), ExitToolError);
  EXPECT_EQ(Output.Err, "telvix-dump: " + Ini +
                            ": no such file (give the configuration to check: --check-config "
                            "INI)\n");
}

// Derives the default file from the tool path Dir/telvix-dump, so a file written at Ini is found
// without naming it.
TEST_F(RunCheckConfigTest, ChecksTheConfigurationBesideTheToolByDefault) {
  std::ofstream(Ini, std::ios::binary) << Server + "[.TI]\r\nU1=0:1:1\r\n";
  EXPECT_EQ(RunTool({"--check-config"}, (Dir / "telvix-dump").string(), Output), ExitSnapshotOk);
  EXPECT_TRUE(Output.Out.starts_with(Ini + ": Telvix accepts this configuration")) << Output.Out;
}

}  // namespace
