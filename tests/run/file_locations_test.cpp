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

// Code page 932: 0x81-0x9F and 0xE0-0xFC lead a two-byte character. Its
// second byte may be a backslash or a dot: 表 is 0x95 0x5C, ソ is 0x83 0x5C.
const char* StepCp932(const char* p) {
  if (*p == '\0') return p;
  const auto lead = static_cast<unsigned char>(*p);
  const bool twoBytes = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return twoBytes && p[1] != '\0' ? p + 2 : p + 1;
}

TEST(ChangeFileExt, SkipsTheSecondByteOfADoubleByteCharacter) {
  // Stepped by bytes, the 0x5C of 表 would be the last separator and the
  // dot before it no extension.
  EXPECT_EQ(ChangeFileExt("C:\\Poll\\a.b\x95\x5C", ".ini", "\\:", StepCp932), "C:\\Poll\\a.ini");
  EXPECT_EQ(ChangeFileExt("C:\\Poll\\a.b\x95\x5C", ".ini", "\\:"), "C:\\Poll\\a.b\x95\x5C.ini");
  // A directory named with 表 still ends at the real backslash after it.
  EXPECT_EQ(ChangeFileExt("C:\\\x95\x5C.d\\Telvix.exe", ".ini", "\\:", StepCp932),
            "C:\\\x95\x5C.d\\Telvix.ini");
  EXPECT_EQ(WindowsFallbackTypePath("C:\\\x83\x5C\\Telvix.exe", StepCp932), "C:\\\x83\x5C\\TYPE");
  EXPECT_EQ(WindowsFallbackTypePath("C:\\Poll\\poll.v\x95\x5C", StepCp932), "C:\\Poll\\poll");
}

TEST(PosixFallbackTypePath, IsTypeBesideTheExecutableWhateverItsName) {
  EXPECT_EQ(PosixFallbackTypePath("/opt/telvix/Telvix"), "/opt/telvix/TYPE");
  EXPECT_EQ(PosixFallbackTypePath("/opt/Telvix.d/poll"), "/opt/Telvix.d/TYPE");
  EXPECT_EQ(PosixFallbackTypePath("/Telvix"), "/TYPE");
}

}  // namespace
