#include "run/file_locations.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* Input;
  const char* Expected;
};

class WindowsFallbackTest : public testing::TestWithParam<PathCase> {};

TEST_P(WindowsFallbackTest, ReplacesTheNameThenDropsTheExtension) {
  EXPECT_EQ(WindowsFallbackTypePath(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, WindowsFallbackTest,
    testing::Values(
        PathCase{"C:\\Poll\\Telvix.exe", "C:\\Poll\\TYPE"},
        // The replacement compares bytes exactly: another case only loses its extension.
        PathCase{"C:\\Poll\\telvix.exe", "C:\\Poll\\telvix"},
        PathCase{"C:\\Poll\\poll.exe", "C:\\Poll\\poll"},
        PathCase{"C:\\Telvix.exe.d\\Telvix.exe", "C:\\TYPE.d\\TYPE"},
        // Replaced text is not searched again.
        PathCase{"C:\\Telvix.exeTelvix.exe", "C:\\TYPETYPE"},
        // A dot before the last separator is no extension.
        PathCase{"C:\\v1.2\\poll", "C:\\v1.2\\poll"}, PathCase{"D:poll", "D:poll"}));

class ChangeFileExtTest : public testing::TestWithParam<PathCase> {};

TEST_P(ChangeFileExtTest, AppendsIniOnLinux) {
  EXPECT_EQ(ConfigurationPath(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Posix, ChangeFileExtTest,
                         testing::Values(PathCase{"/opt/telvix/Telvix", "/opt/telvix/Telvix.ini"},
                                         PathCase{"/opt/telvix/poll.bin", "/opt/telvix/poll.ini"},
                                         PathCase{"/opt/v1.2/Telvix", "/opt/v1.2/Telvix.ini"},
                                         PathCase{"/opt/.hidden", "/opt/.ini"},
                                         PathCase{"Telvix", "Telvix.ini"},
                                         // A backslash is an ordinary character of a Linux name.
                                         PathCase{"/opt/a.b\\c", "/opt/a.ini"}));

TEST(ChangeFileExt, UsesTheWindowsSeparators) {
  EXPECT_EQ(ChangeFileExt("C:\\Poll\\Telvix.exe", ".ini", "\\:"), "C:\\Poll\\Telvix.ini");
  EXPECT_EQ(ChangeFileExt("C:\\Po.ll\\Telvix", ".ini", "\\:"), "C:\\Po.ll\\Telvix.ini");
  EXPECT_EQ(ChangeFileExt("a.b:c", "", "\\:"), "a.b:c");
}

TEST(PosixFallbackTypePath, IsTypeBesideTheExecutableWhateverItsName) {
  EXPECT_EQ(PosixFallbackTypePath("/opt/telvix/Telvix"), "/opt/telvix/TYPE");
  EXPECT_EQ(PosixFallbackTypePath("/opt/Telvix.d/poll"), "/opt/Telvix.d/TYPE");
  EXPECT_EQ(PosixFallbackTypePath("/Telvix"), "/TYPE");
}

}  // namespace
