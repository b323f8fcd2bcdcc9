// The command line of telvix-dump.
#include "telvix-dump/options.h"

#include <gtest/gtest.h>

#include "telvix-dump/exit_codes.h"
#include "telvix-dump/tool.h"
#include "telvix_version.h"

namespace {

// Expected results for one command line: the mode, the format and whether it was given explicitly,
// the configuration path and the output directory.
struct GoodCase {
  std::vector<std::string> Args;
  TDumpMode Mode;
  TDumpFormat Format;
  bool FormatGiven;
  std::string IniPath;
  std::string OutputDir;
};

// Prints each argument quoted, so a failing case names its command line.
void PrintTo(const GoodCase& c, std::ostream* os) {
  for (const std::string& arg : c.Args) *os << "'" << arg << "' ";
}

class GoodOptionsTest : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodOptionsTest, Parses) {
  const GoodCase& c = GetParam();
  TDumpOptions options;
  std::string error;
  // The error text is streamed only when parsing fails, to show why.
  ASSERT_TRUE(ParseOptions(c.Args, options, error)) << error;
  EXPECT_EQ(options.Mode, c.Mode);
  EXPECT_EQ(options.Format, c.Format);
  EXPECT_EQ(options.FormatGiven, c.FormatGiven);
  EXPECT_EQ(options.IniPath, c.IniPath);
  EXPECT_EQ(options.OutputDir, c.OutputDir);
}

using enum TDumpMode;
using enum TDumpFormat;

// Without --format the format stays Table and FormatGiven stays false, and the last --format wins;
// --ini=a=b.ini splits only at the first '=', and a value starting with '-' after --ini is taken
// as the file. In --check-config mode the one positional argument is the configuration file, not
// an output directory, and --help, -h or --version end parsing so nothing after them is checked.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GoodOptionsTest,
    testing::Values(
        GoodCase{{"out"}, Snapshot, Table, false, "", "out"},
        GoodCase{{"--format", "json", "out"}, Snapshot, Json, true, "", "out"},
        GoodCase{{"--format=json", "out"}, Snapshot, Json, true, "", "out"},
        GoodCase{{"out", "--format", "csv"}, Snapshot, Csv, true, "", "out"},
        GoodCase{{"--format=table", "out"}, Snapshot, Table, true, "", "out"},
        GoodCase{{"--format=csv", "--format=json", "out"}, Snapshot, Json, true, "", "out"},
        GoodCase{{"--ini", "a.ini", "out"}, Snapshot, Table, false, "a.ini", "out"},
        GoodCase{{"out", "--ini=a=b.ini"}, Snapshot, Table, false, "a=b.ini", "out"},
        GoodCase{
            {"--ini", "-x.ini", "--format", "csv", "out"}, Snapshot, Csv, true, "-x.ini", "out"},
        // A lone '-' is a name, not an option.
        GoodCase{{"-"}, Snapshot, Table, false, "", "-"},
        GoodCase{{"--check-config"}, CheckConfig, Table, false, "", ""},
        GoodCase{{"--check-config", "a.ini"}, CheckConfig, Table, false, "a.ini", ""},
        GoodCase{{"a.ini", "--check-config"}, CheckConfig, Table, false, "a.ini", ""},
        GoodCase{{"--check-config", "--ini=a.ini"}, CheckConfig, Table, false, "a.ini", ""},
        GoodCase{{"--help"}, Help, Table, false, "", ""},
        GoodCase{{"-h"}, Help, Table, false, "", ""},
        // Help wins over whatever follows it.
        GoodCase{{"out", "--help", "--bogus"}, Help, Table, false, "", ""},
        GoodCase{{"--version"}, Version, Table, false, "", ""},
        GoodCase{{"out", "--version", "--bogus"}, Version, Table, false, "", ""}));

// One failing command line and the exact message ParseOptions must leave in error.
struct BadCase {
  std::vector<std::string> Args;
  std::string Error;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  for (const std::string& arg : c.Args) *os << "'" << arg << "' ";
}

class BadOptionsTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadOptionsTest, FailsWithItsReason) {
  TDumpOptions options;
  std::string error;
  EXPECT_FALSE(ParseOptions(GetParam().Args, options, error));
  EXPECT_EQ(error, GetParam().Error);
}

// An option is matched by its whole name, so --formats=json is unknown; format names are
// case-sensitive, and an empty value after '=' counts as a missing file for --ini but as an
// unknown format for --format. In --check-config mode --format is refused, and the configuration
// may be given only once, either positionally or with --ini.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadOptionsTest,
    testing::Values(BadCase{{}, "no output directory given"},
                    BadCase{{"--format", "json"}, "no output directory given"},
                    BadCase{{"--bogus", "out"}, "unknown option '--bogus'"},
                    BadCase{{"out", "-x"}, "unknown option '-x'"},
                    BadCase{{"--formats=json", "out"}, "unknown option '--formats=json'"},
                    BadCase{{"out", "other"}, "unexpected argument 'other'"},
                    BadCase{{"out", "--format"}, "--format needs a value: table, csv or json"},
                    BadCase{{"--format", "xml", "out"}, "unknown format 'xml': table, csv or json"},
                    BadCase{{"--format=JSON", "out"}, "unknown format 'JSON': table, csv or json"},
                    BadCase{{"--format=", "out"}, "unknown format '': table, csv or json"},
                    BadCase{{"out", "--ini"}, "--ini needs a file"},
                    BadCase{{"--ini=", "out"}, "--ini needs a file"},
                    BadCase{{"--check-config", "--format=csv"},
                            "--format is for snapshots, not --check-config"},
                    BadCase{{"--check-config", "a.ini", "b.ini"}, "unexpected argument 'b.ini'"},
                    BadCase{{"--check-config", "--ini", "a.ini", "b.ini"},
                            "give the configuration once: as INI or with --ini"}));

// A parse error returns ExitToolError, writes nothing to standard output, and puts the message
// after the tool's name, followed by a pointer to --help, on standard error.
TEST(RunToolTest, ABadCommandLineIsTheToolsOwnError) {
  TToolOutput output;
  EXPECT_EQ(RunTool({"--bogus", "out"}, "/opt/telvix/telvix-dump", output), ExitToolError);
  EXPECT_EQ(output.Out, "");
  EXPECT_EQ(output.Err, "telvix-dump: unknown option '--bogus'\nSee telvix-dump --help.\n");
}

TEST(RunToolTest, HelpShowsTheUsage) {
  TToolOutput output;
  // Help exits with the same code as a good snapshot.
  EXPECT_EQ(RunTool({"--help"}, "/opt/telvix/telvix-dump", output), ExitSnapshotOk);
  EXPECT_EQ(output.Out, UsageText());
  EXPECT_TRUE(output.Out.starts_with("Usage: telvix-dump ")) << output.Out;
  EXPECT_EQ(output.Err, "");
}

TEST(RunToolTest, VersionPrintsTheProjectsVersion) {
  TToolOutput output;
  EXPECT_EQ(RunTool({"--version"}, "/opt/telvix/telvix-dump", output), ExitSnapshotOk);
  // TELVIX_VERSION is joined to the literals around it, so it must expand to a string literal.
  EXPECT_EQ(output.Out, "telvix-dump " TELVIX_VERSION "\n");
  EXPECT_EQ(output.Err, "");
}

// The default configuration replaces the last path component of the tool's own path with
// Telvix.ini; a bare tool name gives a bare file name.
TEST(RunToolTest, TheDefaultConfigurationLiesBesideTheTool) {
  EXPECT_EQ(DefaultIniPath("/opt/telvix/telvix-dump"), "/opt/telvix/Telvix.ini");
  EXPECT_EQ(DefaultIniPath("telvix-dump"), "Telvix.ini");
}

}  // namespace
