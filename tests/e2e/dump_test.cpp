// telvix-dump on what the built Telvix leaves with the stand-in library: good
// snapshots in every form, failed runs, snapshots damaged afterwards, and
// --check-config held against what Telvix does with the same configuration.
#include <algorithm>
#include <sstream>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// A line with its blanks at the ends dropped and each run of blanks inside
// made one, so that rows of an aligned table compare as plain words.
std::string Collapsed(const std::string& line) {
  std::string out;
  for (const char c : line) {
    // Only the space character counts as a blank here; tabs and a trailing '\r' are kept as they
    // are. A space is dropped when nothing has been kept yet or the last kept character is a
    // space, so "  a   b  " becomes "a b " in this loop.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  // The loop leaves at most one space at the end, because runs are already single, so one pop_back
  // finishes the trim: "a b " becomes "a b".
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> CollapsedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline splits on '\n' only, so a line that ended in "\r\n" keeps its '\r' after collapsing; a
  // caller comparing such output must strip it itself.
  for (std::string line; std::getline(in, line);) lines.push_back(Collapsed(line));
  return lines;
}

// Each of expected appears as a whole line of text, in this order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = CollapsedLines(text);
  auto at = lines.begin();
  for (const std::string& line : expected) {
    // The search starts where the last match left off, and the match is stepped past, so each line
    // of text serves at most one expected entry; an entry listed twice needs two such lines.
    at = std::find(at, lines.end(), line);
    // A fatal assertion here returns from this helper only; the calling test goes on with its
    // remaining checks.
    ASSERT_NE(at, lines.end()) << "no line '" << line << "' in order in:\n" << text;
    ++at;
  }
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : CollapsedLines(text)) {
    // The prefix is matched against the collapsed line, so start must itself be written with
    // single spaces and no leading blank.
    if (line.starts_with(start)) found.push_back(line);
  }
  return found;
}

// Fixture for telvix-dump: each test gets its own tool path under Root, and Dump runs that path,
// or another placed copy, with the given arguments and captured output.
class DumpTest : public TelvixTest {
 protected:
  void SetUp() override {
    TelvixTest::SetUp();
    // The base SetUp runs first, and the test is then skipped on Windows.
    if (OnWindows()) GTEST_SKIP() << "telvix-dump runs natively only";
    // A copy of its own: a Telvix.ini beside the built tool (the demo leaves
    // one there) would name the points of every snapshot.
    Tool = Root / "tool" / "telvix-dump";
    // The parent directory must exist before a hard link or copy can be made into it.
    fs::create_directories(Tool.parent_path());
    PlaceTool(Tool);
  }

  static void PlaceTool(const fs::path& to) {
    std::error_code error;
    // The non-throwing overload reports failure through error, for example a link across file
    // systems. The fallback copy uses the throwing overload, so a second failure ends the test
    // with an exception.
    fs::create_hard_link(BuiltFile(TELVIX_DUMP_EXE), to, error);
    if (error) fs::copy_file(BuiltFile(TELVIX_DUMP_EXE), to);
  }

  // Runs the tool from the root directory, where "out" and "bin" lie.
  TRunResult Dump(const std::vector<std::string>& args, const fs::path& tool = {}) {
    // An empty tool path means the fixture's own copy; the arguments follow the program path
    // unchanged.
    std::vector<std::string> command = {(tool.empty() ? Tool : tool).string()};
    command.insert(command.end(), args.begin(), args.end());
    return Launch(command, TStdout::Pipe);
  }

  // A snapshot of WriteValidIni's points, with values that show every reading
  // of the four TI bytes and a point of bad quality.
  void TakeSnapshot() {
    // The expected rows of the format cases show how each value reads: 0x3FC00000 as float 1.5 and
    // int32 1069547520, 0xFFFFFFFF as nan and -1, 0xC2F60000 as -123. The flags line gives 1:2:3
    // quality 0.
    WriteValidIni();
    WriteSim(
        "connect tm1\n"
        "value 0:1:1 0x3FC00000\n"
        "value 0:1:2 0xFFFFFFFF\n"
        "value 1:2:3 0xC2F60000\n"
        "flags 1:2:3 0x80\n"
        "state 0:3:1 200\n");
    // Telvix is given the output directory, so TYPE, TI and the other snapshot files land in out/.
    const TRunResult run = Run({Out.string()});
    // These ASSERTs return from TakeSnapshot only, so a calling test keeps running after a failed
    // snapshot and reports further failures of its own.
    ASSERT_EQ(run.ExitCode, 0) << run.Stdout;
    ASSERT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
  }

  // Path of this test's own copy of telvix-dump, set in SetUp and used by Dump whenever no other
  // tool path is passed.
  fs::path Tool;
};

// One output form of a good snapshot: the arguments to pass and the collapsed lines expected on
// standard output.
struct FormatCase {
  const char* Title;
  std::vector<std::string> Args;
  std::vector<std::string> Lines;  // collapsed, in order
  // When true, the collapsed lines must equal Lines exactly. When false, Lines need only appear in
  // order among the output's lines.
  bool Whole;                      // the lines are all of standard output
};

// Lets gtest print a case by its title in failure messages instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.Title;
}

class DumpFormatTest : public DumpTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(DumpFormatTest, ShowsAGoodSnapshot) {
  TakeSnapshot();
  const TRunResult result = Dump(GetParam().Args);
  // Standard error must stay empty for a good snapshot in every form.
  EXPECT_EQ(result.ExitCode, 0) << result.Stdout;
  EXPECT_EQ(result.Stderr, "");
  if (GetParam().Whole) {
    EXPECT_EQ(CollapsedLines(result.Stdout), GetParam().Lines) << result.Stdout;
  } else {
    ExpectLinesInOrder(result.Stdout, GetParam().Lines);
  }
}

// The empty strings in the expected lists stand for blank lines of output. The csv rows leave the
// state column empty for analog points and the four value columns empty for status points. In the
// json case the directory comes before the options, so both orders are accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, DumpFormatTest,
    testing::Values(
        FormatCase{"table without a configuration",
                   {"out"},
                   {"TYPE: \"ОК\": the snapshot was taken",
                    "configuration: none (names need --ini, or Telvix.ini beside telvix-dump)", "",
                    "list position name address float int32 hex quality state",
                    "analog 1 1.5 1069547520 3FC00000 1", "analog 2 nan -1 FFFFFFFF 1",
                    "analog 3 -123 -1024065536 C2F60000 0", "status 1 200", "status 2 11"},
                   true},
        FormatCase{
            "table with the configuration",
            {"--ini", "bin/Telvix.ini", "out"},
            {"TYPE: \"ОК\": the snapshot was taken", "configuration: bin/Telvix.ini", "",
             "list position name address float int32 hex quality state",
             "analog 1 U1 0:1:1 1.5 1069547520 3FC00000 1", "analog 2 U2 0:1:2 nan -1 FFFFFFFF 1",
             "analog 3 U3 1:2:3 -123 -1024065536 C2F60000 0", "status 1 B1 0:3:1 200",
             "status 2 B2 0:3:2 11"},
            true},
        FormatCase{
            "csv",
            {"--format=csv", "--ini=bin/Telvix.ini", "out"},
            {"list,position,name,address,float,int32,hex,quality,state",
             "analog,1,U1,0:1:1,1.5,1069547520,3FC00000,1,", "analog,2,U2,0:1:2,nan,-1,FFFFFFFF,1,",
             "analog,3,U3,1:2:3,-123,-1024065536,C2F60000,0,", "status,1,B1,0:3:1,,,,,200",
             "status,2,B2,0:3:2,,,,,11"},
            true},
        FormatCase{"json",
                   {"out", "--format", "json", "--ini", "bin/Telvix.ini"},
                   {"{", "\"status\": {\"kind\": \"ok\", \"text\": \"ОК\", \"bytes\": 60},",
                    "\"configuration\": \"bin/Telvix.ini\",", "\"problems\": [],", "\"notes\": [],",
                    "\"points\": [",
                    "{\"list\": \"analog\", \"position\": 1, \"name\": \"U1\", \"address\": "
                    "\"0:1:1\", \"float\": 1.5, \"int32\": 1069547520, \"hex\": \"3FC00000\", "
                    "\"quality\": 1},",
                    "{\"list\": \"analog\", \"position\": 2, \"name\": \"U2\", \"address\": "
                    "\"0:1:2\", \"float\": null, \"int32\": -1, \"hex\": \"FFFFFFFF\", "
                    "\"quality\": 1},",
                    "{\"list\": \"analog\", \"position\": 3, \"name\": \"U3\", \"address\": "
                    "\"1:2:3\", \"float\": -123, \"int32\": -1024065536, \"hex\": \"C2F60000\", "
                    "\"quality\": 0},",
                    "{\"list\": \"status\", \"position\": 1, \"name\": \"B1\", \"address\": "
                    "\"0:3:1\", \"state\": 200},",
                    "{\"list\": \"status\", \"position\": 2, \"name\": \"B2\", \"address\": "
                    "\"0:3:2\", \"state\": 11}",
                    "]", "}"},
                   true}),
    [](const testing::TestParamInfo<FormatCase>& info) {
      std::string name = info.param.Title;
      for (char& c : name) {
        // gtest parameter names may hold only letters, digits and underscores, so the titles'
        // spaces are replaced.
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(DumpTest, ReadsTheConfigurationBesideTheTool) {
  TakeSnapshot();
  // The tool is placed into Bin, where TakeSnapshot's WriteValidIni left Telvix.ini, so that copy
  // finds a configuration beside itself without --ini.
  const fs::path besideIni = Bin / "telvix-dump";
  PlaceTool(besideIni);
  // The report is expected to name the configuration by Bin's canonical path, not by the relative
  // bin/Telvix.ini that other tests pass.
  const std::string ini = (fs::canonical(Bin) / "Telvix.ini").string();

  const TRunResult dump = Dump({"out"}, besideIni);
  EXPECT_EQ(dump.ExitCode, 0) << dump.Stdout;
  ExpectLinesInOrder(dump.Stdout,
                     {"configuration: " + ini, "analog 1 U1 0:1:1 1.5 1069547520 3FC00000 1",
                      "status 2 B2 0:3:2 11"});

  // Without a file argument, --check-config checks the configuration beside the tool, as the
  // expected line naming ini shows.
  const TRunResult check = Dump({"--check-config"}, besideIni);
  EXPECT_EQ(check.ExitCode, 0) << check.Stdout;
  ExpectLinesInOrder(check.Stdout, {ini + ": Telvix accepts this configuration (0 errors, 0 "
                                          "warnings)"});
}

// Runs that end with an error message leave no snapshot to show.
struct FailedRunCase {
  // Title names the case in failure messages and in the test name.
  const char* Title;
  std::string Ini;  // empty: WriteValidIni
  std::string Sim;
  bool OutputDir;  // Telvix is given out; without it the status goes beside it
  // Returns the 60 bytes Telvix is expected to write to TYPE for this failure.
  std::string (*Type)();
  // The whole first line of the table output. The json check also takes the quoted status text out
  // of it.
  std::string TypeLine;
  // The value expected in the json status's "kind" field.
  std::string Kind;
};

void PrintTo(const FailedRunCase& c, std::ostream* os) {
  *os << c.Title;
}

class DumpFailedRunTest : public DumpTest, public testing::WithParamInterface<FailedRunCase> {};

TEST_P(DumpFailedRunTest, EndsWithExitCode2) {
  const FailedRunCase& c = GetParam();
  if (c.Ini.empty()) {
    WriteValidIni();
  } else {
    WriteIni(c.Ini);
  }
  WriteSim(c.Sim);
  const TRunResult run =
      Run(c.OutputDir ? std::vector<std::string>{Out.string()} : std::vector<std::string>{});
  // Each of these failures still ends the run with exit code 0; the failure shows only in TYPE.
  ASSERT_EQ(run.ExitCode, 0) << run.Stdout;
  // A relative name, valid because Dump runs the tool from Root; without an output directory the
  // status is read from bin.
  const std::string dir = c.OutputDir ? "out" : "bin";
  ASSERT_EQ(ReadBytes(Root / dir / "TYPE"), c.Type());

  const TRunResult table = Dump({"--ini", "bin/Telvix.ini", dir});
  // The table shows only the status line and the configuration line, with no header and no rows.
  EXPECT_EQ(table.ExitCode, 2) << table.Stdout;
  EXPECT_EQ(table.Stderr, "");
  EXPECT_EQ(CollapsedLines(table.Stdout),
            (std::vector<std::string>{c.TypeLine, "configuration: bin/Telvix.ini"}));

  // No --ini is given here, yet the problems list must still be empty.
  const TRunResult json = Dump({"--format=json", dir});
  EXPECT_EQ(json.ExitCode, 2) << json.Stdout;
  ExpectLinesInOrder(json.Stdout,
                     {"\"status\": {\"kind\": \"" + c.Kind + "\", \"text\": \"" +
                          c.TypeLine.substr(7, c.TypeLine.find("\":") - 7) + "\", \"bytes\": 60},",
                      "\"problems\": [],", "\"points\": []"});

  // CSV keeps standard output for the points and tells the status apart.
  const TRunResult csv = Dump({"--format", "csv", dir});
  // With no points, standard output holds just the csv header row, and the status line goes to
  // standard error.
  EXPECT_EQ(csv.ExitCode, 2);
  EXPECT_EQ(csv.Stdout, "list,position,name,address,float,int32,hex,quality,state\n");
  ExpectLinesInOrder(csv.Stderr, {c.TypeLine});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DumpFailedRunTest,
    testing::Values(
        FailedRunCase{"connection", "", "connect other\n", true, ConnectionBytes,
                      "TYPE: \"Не удается установить соединение с сервером\": the server did not "
                      "accept the connection; no snapshot",
                      "connection"},
        FailedRunCase{"config", "[Server]\r\n[.TI]\r\nU1=0:1:1\r\n", "connect *\n", true,
                      ConfigBytes,
                      "TYPE: \"Неверные параметры в конфигурационном файле (Telvix.ini)\": the "
                      "configuration names no server or no point; no snapshot",
                      "config"},
        FailedRunCase{"path", "", "connect tm1\n", false, PathBytes,
                      "TYPE: \"Неверно указан путь для сохранения файлов\": Telvix was started "
                      "without an output directory; no snapshot",
                      "path"}),
    [](const testing::TestParamInfo<FailedRunCase>& info) { return info.param.Title; });

// A good snapshot damaged afterwards: each damage is told by its own lines.
struct DamageCase {
  const char* Title;
  // Edits the files below the root passed in after a good snapshot has been taken.
  void (*Damage)(const fs::path& root);
  std::vector<std::string> Problems;
  // Defaults to the output directory alone; a case that also needs the configuration gives its own
  // list.
  std::vector<std::string> Args = {"out"};
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.Title;
}

void Change(const fs::path& file, void (*edit)(std::string&)) {
  // Reads, edits and rewrites the whole file, so the edit sees and may resize all of its bytes.
  std::string bytes = ReadBytes(file);
  edit(bytes);
  WriteBytes(file, bytes);
}

class DumpDamageTest : public DumpTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DumpDamageTest, EndsWithExitCode3) {
  TakeSnapshot();
  GetParam().Damage(Root);
  CheckOkInOut = false;  // the "ОК" in out/ is the damaged snapshot's

  const TRunResult table = Dump(GetParam().Args);
  EXPECT_EQ(table.ExitCode, 3) << table.Stdout;
  EXPECT_EQ(table.Stderr, "");
  std::vector<std::string> expected;
  // Problems are compared as the full list of lines starting with "problem: ", so an extra or
  // missing problem fails the case as well.
  for (const std::string& problem : GetParam().Problems) expected.push_back("problem: " + problem);
  EXPECT_EQ(LinesStartingWith(table.Stdout, "problem: "), expected) << table.Stdout;

  std::vector<std::string> csvArgs = GetParam().Args;
  // The option is appended after the directory, and csv sends its problem lines to standard error
  // instead.
  csvArgs.push_back("--format=csv");
  const TRunResult csv = Dump(csvArgs);
  EXPECT_EQ(csv.ExitCode, 3);
  EXPECT_EQ(LinesStartingWith(csv.Stderr, "problem: "), expected) << csv.Stderr;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DumpDamageTest,
    testing::Values(DamageCase{"truncated_TI",
                               [](const fs::path& root) {
                                 // A good TI here has 16 bytes, a zero record 0 followed by three
                                 // 4-byte values. After one byte is dropped, 15 bytes leave 3
                                 // whole records, hence 2 values against DTI's 3 flags.
                                 Change(root / "out" / "TI", [](std::string& b) { b.pop_back(); });
                               },
                               {"TI has 15 bytes, which is no whole number of 4-byte records",
                                "TI holds 2 analog values, DTI 3 quality flags"}},
                    DamageCase{"DTI_byte_7",
                               [](const fs::path& root) {
                                 // DTI records are single bytes, so byte 2 is record 2, which must
                                 // be 0 or 1.
                                 Change(root / "out" / "DTI", [](std::string& b) { b[2] = 7; });
                               },
                               {"DTI record 2 is 7, not 0 or 1"}},
                    DamageCase{"missing_TS",
                               [](const fs::path& root) { fs::remove(root / "out" / "TS"); },
                               {"TS is missing"}},
                    DamageCase{"TYPE_of_59_bytes",
                               [](const fs::path& root) {
                                 // TYPE must be exactly 60 bytes; dropping its last byte leaves
                                 // 59.
                                 Change(root / "out" / "TYPE",
                                        [](std::string& b) { b.pop_back(); });
                               },
                               {"TYPE has 59 bytes, not 60"}},
                    DamageCase{
                        "missing_TYPE",
                        [](const fs::path& root) { fs::remove(root / "out" / "TYPE"); },
                        {"TYPE is missing: no status file: the run did not reach its end, or it is "
                         "still running"}},
                    DamageCase{"TI_record_0",
                               [](const fs::path& root) {
                                 // Makes the first byte of record 0 non-zero, which the tool
                                 // reports as a problem of its own.
                                 Change(root / "out" / "TI", [](std::string& b) { b[0] = 1; });
                               },
                               {"TI record 0 is not zero"}},
                    // The configuration gained a point after the snapshot was taken.
                    DamageCase{"configuration_changed_since",
                               [](const fs::path& root) {
                                 Change(root / "bin" / "Telvix.ini", [](std::string& b) {
                                   // Inserting just before the [.TS] header places U4 at the end
                                   // of [.TI]. If no [.TS] header is found, find returns npos and
                                   // insert throws std::out_of_range.
                                   b.insert(b.find("[.TS]"), "U4=0:1:4\r\n");
                                 });
                               },
                               {"TI holds 3 analog values, the configuration lists 4 in [.TI]"},
                               {"--ini", "bin/Telvix.ini", "out"}}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.Title; });

// Errors of the tool itself: nothing on standard output, the reason on standard error.
struct ToolErrorCase {
  const char* Title;
  std::vector<std::string> Args;
  // Compared with standard error byte for byte, including the final newline.
  std::string Stderr;
};

void PrintTo(const ToolErrorCase& c, std::ostream* os) {
  *os << c.Title;
}

class DumpToolErrorTest : public DumpTest, public testing::WithParamInterface<ToolErrorCase> {};

TEST_P(DumpToolErrorTest, EndsWithExitCode1) {
  TakeSnapshot();
  fs::create_directories(Root / "unreadable" / "TI");  // a directory where TI belongs
  const TRunResult result = Dump(GetParam().Args);
  // Exit code 1 marks an error of the tool itself, apart from 2 for a failed run and 3 for a
  // problem.
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(result.Stderr, GetParam().Stderr);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DumpToolErrorTest,
    testing::Values(
        ToolErrorCase{"bad_option",
                      {"--bogus", "out"},
                      "telvix-dump: unknown option '--bogus'\nSee telvix-dump --help.\n"},
        ToolErrorCase{"bad_format",
                      {"--format=xml", "out"},
                      "telvix-dump: unknown format 'xml': table, csv or json\nSee telvix-dump "
                      "--help.\n"},
        ToolErrorCase{"no_directory",
                      {},
                      "telvix-dump: no output directory given\nSee telvix-dump --help.\n"},
        ToolErrorCase{
            "no_such_directory", {"nowhere"}, "telvix-dump: nowhere: no such directory\n"},
        ToolErrorCase{"unreadable_TI", {"unreadable"}, "telvix-dump: unreadable: cannot read TI\n"},
        ToolErrorCase{"no_such_ini",
                      {"--ini", "missing.ini", "out"},
                      "telvix-dump: missing.ini: no such file\n"},
        ToolErrorCase{"no_such_ini_to_check",
                      {"--check-config", "missing.ini"},
                      "telvix-dump: missing.ini: no such file\n"}),
    [](const testing::TestParamInfo<ToolErrorCase>& info) { return info.param.Title; });

TEST_F(DumpTest, CheckConfigShowsThePlanOfTheSampleConfiguration) {
  // The demo configuration from the source tree is checked in place, with an absolute path that
  // appears in the first line.
  const std::string ini = std::string(TELVIX_SOURCE_DIR) + "/demo/Telvix.ini";
  const TRunResult result = Dump({"--check-config", ini});
  EXPECT_EQ(result.ExitCode, 0) << result.Stdout;
  EXPECT_EQ(result.Stderr, "");
  // The whole plan must match: the server, one row per point with its request, and a summary for
  // each list.
  EXPECT_EQ(
      CollapsedLines(result.Stdout),
      (std::vector<std::string>{
          ini + ": Telvix accepts this configuration (0 errors, 0 warnings)", "",
          "server: demo-server", "", "list position name address request",
          "analog 1 Voltage 0:1:1 1", "analog 2 Current 0:1:2 1", "analog 3 Power 0:2:7 1",
          "status 1 Breaker 0:3:1 1", "status 2 Isolator 0:3:2 1", "",
          "analog points: 3, read in 1 request of 3", "status points: 2, read in 1 request of 2"}));
}

// The example configuration of the Windows package is one Telvix accepts,
// without warnings, and a run on it takes its snapshot.
TEST_F(DumpTest, TheExampleConfigurationOfTheWindowsPackageIsAccepted) {
  // The example file is read from the source tree; a check is followed by a real run on a copy
  // written as Telvix.ini.
  const std::string ini = std::string(TELVIX_SOURCE_DIR) + "/packaging/windows/Telvix.example.ini";
  const TRunResult check = Dump({"--check-config", ini});
  EXPECT_EQ(check.ExitCode, 0) << check.Stdout;
  // Only the verdict line is checked here, not the whole plan.
  EXPECT_NE(check.Stdout.find("Telvix accepts this configuration (0 errors, 0 warnings)"),
            std::string::npos)
      << check.Stdout;
  WriteIni(ReadBytes(ini));
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
}

// The addresses of the plan, in order, from rows "LIST POSITION NAME ADDRESS REQUEST".
std::string PlanAddresses(const std::string& plan, const std::string& list) {
  std::string addresses;
  for (const std::string& line : LinesStartingWith(plan, list + " ")) {
    std::istringstream words(line);
    std::string kind, position, name, address;
    words >> kind >> position >> name >> address;
    // Summary rows such as "analog points: 3, read in 1 request of 3" have "points:" where a
    // position would be, so they are skipped.
    if (position.find_first_not_of("0123456789") != std::string::npos) continue;  // a summary
    // Addresses are joined with commas, the form the journal's adrs= field is compared against.
    addresses += (addresses.empty() ? "" : ",") + address;
  }
  return addresses;
}

// The addresses of a journal line of a read request.
std::string JournalAddresses(const std::vector<std::string>& journal, const std::string& function) {
  for (const std::string& line : journal) {
    // The first line naming the function is used, and everything after " adrs=" is returned.
    if (line.starts_with(function + " ")) return line.substr(line.find(" adrs=") + 6);
  }
  // A marker in place of an address list, so that the comparison fails with readable text when the
  // function was never called.
  return "<no " + function + ">";
}

// The plan tells the addresses Telvix asks the server for, where repeated
// names, empty values and numbers beyond 16 bits make them differ from the file.
TEST_F(DumpTest, CheckConfigPlansTheAddressesTelvixReads) {
  WriteIni(
      "[Server]\r\nServerName=tm1\r\n"
      "[.TI]\r\nu1=1:2:3\r\nU1=5:6:7\r\nE=\r\nH=$10:70000:-1\r\n"
      "[.TS]\r\nB1=0:3:1\r\nb1=9:9:9\r\n");
  WriteSim("connect tm1\n");
  const TRunResult run = Run({Out.string()});
  ASSERT_EQ(run.ExitCode, 0) << run.Stdout;
  // The journal is read right after the run, before the tool runs, so it holds only the requests
  // of this run.
  const std::vector<std::string> journal = JournalLines();

  const TRunResult check = Dump({"--check-config", "bin/Telvix.ini"});
  EXPECT_EQ(check.ExitCode, 0) << check.Stdout;
  EXPECT_EQ(PlanAddresses(check.Stdout, "analog"), "1:2:3,1:2:3,0:1:1,16:4464:65535");
  EXPECT_EQ(PlanAddresses(check.Stdout, "analog"), JournalAddresses(journal, "tmAnalogByList"));
  // In [.TS] b1 repeats B1, so both points are read at 0:3:1, as the csv row of b1 later shows.
  EXPECT_EQ(PlanAddresses(check.Stdout, "status"), JournalAddresses(journal, "tmStatusByListEx"));
  ExpectLinesInOrder(check.Stdout,
                     {"bin/Telvix.ini:5: warning: [.TI] 'U1' repeats the name 'u1' of line 4 "
                      "(without regard to case): this point gets the address of line 4, 1:2:3",
                      "bin/Telvix.ini:6: warning: [.TI] 'E': empty value, read as 0:1:1",
                      "bin/Telvix.ini: Telvix accepts this configuration (0 errors, 5 warnings)"});

  // The snapshot of that run names its points by the same configuration.
  const TRunResult dump = Dump({"--format=csv", "--ini=bin/Telvix.ini", "out"});
  EXPECT_EQ(dump.ExitCode, 0) << dump.Stderr;
  ExpectLinesInOrder(dump.Stdout, {"analog,2,U1,1:2:3,1002003,1232380208,4974A130,1,",
                                   "status,2,b1,0:3:1,,,,,10"});
}

// A configuration Telvix rejects: --check-config tells how, as the run shows.
TEST_F(DumpTest, CheckConfigTellsTheMessageTelvixStopsWith) {
  // The lines end in '\n' only. B's second field is not a number, which stops Telvix while it
  // reads the configuration.
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=1:2:3\nB=10:x:3\n");
  const TRunResult run = Run({Out.string()});
  ASSERT_EQ(run.ExitCode, 1);
  const std::vector<std::string> runLines = CollapsedLines(run.Stdout);
  ASSERT_GE(runLines.size(), 2u) << run.Stdout;
  // The second line of Telvix's output carries the message text.
  std::string message = runLines[1];
  // The output's lines end in "\r\n" and getline keeps the '\r', so it is removed before the
  // message is compared.
  if (!message.empty() && message.back() == '\r') message.pop_back();
  ASSERT_EQ(message, "'x' is not a valid integer value.");

  const TRunResult check = Dump({"--check-config", "bin/Telvix.ini"});
  // Exit code 3 marks a configuration Telvix rejects. The plan still lists B, with its address
  // shown as invalid.
  EXPECT_EQ(check.ExitCode, 3) << check.Stdout;
  EXPECT_EQ(check.Stderr, "");
  ExpectLinesInOrder(
      check.Stdout,
      {"bin/Telvix.ini:5: error: [.TI] 'B': address '10:x:3': 'x' is not a valid integer value",
       "bin/Telvix.ini: Telvix rejects this configuration (1 error, 0 warnings): it stops at line "
       "5 with exit code 1 and the message " +
           message,
       "analog 2 B invalid 1"});
}

TEST_F(DumpTest, CheckConfigTellsTheStatusTelvixWritesForNoServer) {
  // An empty ServerName makes no error exit: Telvix ends with code 0 and reports the fault only
  // through TYPE.
  WriteIni("[Server]\r\nServerName=\r\n[.TI]\r\nA=1:2:3\r\n");
  const TRunResult run = Run({Out.string()});
  ASSERT_EQ(run.ExitCode, 0);
  ASSERT_EQ(ReadBytes(Out / "TYPE"), ConfigBytes());

  const TRunResult check = Dump({"--check-config", "bin/Telvix.ini"});
  EXPECT_EQ(check.ExitCode, 3) << check.Stdout;
  // The check reports the same outcome as the run, the TYPE text with no snapshot, and shows the
  // server as none.
  ExpectLinesInOrder(check.Stdout,
                     {"bin/Telvix.ini:2: error: [Server] ServerName is empty",
                      "bin/Telvix.ini: Telvix rejects this configuration (1 error, 0 warnings): "
                      "it writes TYPE \"Неверные параметры в конфигурационном файле "
                      "(Telvix.ini)\" and takes no snapshot",
                      "server: (none)"});
}

}  // namespace
}  // namespace e2e
