#include "run/command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* CommandLine;
  Args Expected;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArguments) {
  EXPECT_EQ(SplitCommandLine(GetParam().CommandLine), GetParam().Expected)
      << "command line: " << GetParam().CommandLine;
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SplitCommandLineTest,
    testing::Values(
        SplitCase{"Telvix.exe", {}}, SplitCase{"", {}},
        SplitCase{"Telvix.exe D:\\Exchange 14:30:00:25:12:2023",
                  {"D:\\Exchange", "14:30:00:25:12:2023"}},
        // Blanks, tabs and pairs of quotes alone: no argument.
        SplitCase{"Telvix.exe  \t \"\"  \"\"\t", {}},
        // A quoted stretch joins the text around it; blanks inside it stay.
        SplitCase{"Telvix.exe ab\"c d\"e", {"abc de"}},
        // No escapes: a backslash before the closing quote stays, the quote closes.
        SplitCase{"Telvix.exe \"C:\\Out dir\\\" 1:2:3:4:5:6", {"C:\\Out dir\\", "1:2:3:4:5:6"}},
        // A quoted program name with blanks is split off whole.
        SplitCase{"\"C:\\Program Files\\Telvix.exe\" out", {"out"}},
        // Control characters 1 to 32 separate; other bytes, Cyrillic included, do not.
        SplitCase{"p a\x01"
                  "b\x1f"
                  "c \xcf\xf3\xf2\xfc",
                  {"a", "b", "c", "\xcf\xf3\xf2\xfc"}},
        // An open quote runs to the end of the text.
        SplitCase{"p \"a b", {"a b"}},
        // A lone quote at the end is an empty argument, which ends the count.
        SplitCase{"p a \"", {"a"}},
        // A pair of quotes is skipped only between arguments; inside one it is an empty stretch.
        SplitCase{"p \"\"x a\"\"b", {"x", "ab"}},
        // A pair of quotes before the first word is skipped too.
        SplitCase{"\"\" p a", {"a"}},
        // Three or more arguments are all split; the run uses the first two.
        SplitCase{"p a b c d", {"a", "b", "c", "d"}}));

// A double-byte character whose second byte is a quote stays whole when the
// code page's stepping says so.
const char* StepLeadBytePairs(const char* p) {
  if (*p == '\0') return p;
  return static_cast<unsigned char>(*p) == 0x81 && p[1] != '\0' ? p + 2 : p + 1;
}

TEST(SplitCommandLine, StepsByTheCodePagesCharacters) {
  EXPECT_EQ(SplitCommandLine("p a\x81\"b c", StepLeadBytePairs), (Args{"a\x81\"b", "c"}));
  EXPECT_EQ(SplitCommandLine("p a\x81\"b c"), (Args{"a\x81"
                                                    "b c"}));
}

TEST(EvaluateCommandLine, DerivesThePathsFromTheFirstArgument) {
  TRunValues run;
  EvaluateCommandLine(run, {"/srv/snap.old", "14:30:00:25:12:2023", "ignored"}, "/opt/t/Telvix");
  EXPECT_EQ(run.RunFlags, 0);
  EXPECT_EQ(run.OutputDir, "/srv/snap.old");
  EXPECT_EQ(run.TimeSpec, "14:30:00:25:12:2023");
  EXPECT_EQ(run.TIPath, "/srv/snap.old/TI");
  EXPECT_EQ(run.DTIPath, "/srv/snap.old/DTI");
  EXPECT_EQ(run.TSPath, "/srv/snap.old/TS");
  EXPECT_EQ(run.TypePath, "/srv/snap.old/TYPE");
}

TEST(EvaluateCommandLine, KeepsATrailingSeparatorAndLeavesTimeEmptyWithOneArgument) {
  TRunValues run;
  EvaluateCommandLine(run, {"out/"}, "/opt/t/Telvix");
  EXPECT_EQ(run.TIPath, "out//TI");
  EXPECT_EQ(run.TimeSpec, "");
}

TEST(EvaluateCommandLine, WithoutArgumentsAddsTheFlagAndUsesTheFallbackPath) {
  TRunValues run;
  run.RunFlags = ConfigFlag;
  EvaluateCommandLine(run, {}, "/opt/t/poll");
  EXPECT_EQ(run.RunFlags, ConfigFlag + ArgumentFlag);
  EXPECT_EQ(run.TypePath, "/opt/t/TYPE");
  EXPECT_EQ(run.OutputDir, "");
  EXPECT_EQ(run.TIPath, "");
  EXPECT_EQ(run.DTIPath, "");
  EXPECT_EQ(run.TSPath, "");
}

}  // namespace
