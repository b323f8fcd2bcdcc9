#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/posix/errno_codes.h"
#include "shared/cp1251.h"

namespace {

// The pairs of bytes the Windows build's CompareStringA takes for one letter
// without regard to case, observed under Wine in a Russian locale: ASCII,
// А-Я with а-я, and the other cased letters of the code page.
constexpr std::pair<unsigned char, unsigned char> ObservedCasePairs[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};

bool ObservedSameLetter(unsigned char a, unsigned char b) {
  if (a > b) std::swap(a, b);
  if (a >= 'A' && a <= 'Z') return b == a + 0x20;
  if (a >= 0xC0 && a <= 0xDF) return b == a + 0x20;
  for (const auto& [upper, lower] : ObservedCasePairs) {
    if (a == upper && b == lower) return true;
  }
  return false;
}

TEST(SameNameIgnoringCase, TakesTheLettersAsTheWindowsComparisonDoes) {
  for (int a = 1; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a));
      const std::string y(1, static_cast<char>(b));
      EXPECT_EQ(SameNameIgnoringCase(x, y), ObservedSameLetter(a, b)) << std::hex << a << " " << b;
    }
  }
  // Рівень and РІВЕНЬ are one name.
  EXPECT_TRUE(SameNameIgnoringCase("\xd0\xb3\xe2\xe5\xed\xfc", "\xd0\xb2\xc2\xc5\xcd\xdc"));
}

TEST(SameNameIgnoringCase, PassesOverASoftHyphenOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("ab",
                                   "a\xad"
                                   "b"));
  EXPECT_TRUE(SameNameIgnoringCase("\xad\xad", ""));
  EXPECT_TRUE(SameNameIgnoringCase("A\xad", "a"));
  EXPECT_FALSE(SameNameIgnoringCase("ab", "a-b"));
  EXPECT_FALSE(SameNameIgnoringCase("ab",
                                    "a\x01"
                                    "b"));
  EXPECT_FALSE(SameNameIgnoringCase("a", "a "));
}

TEST(CaseBlindHash, IsTheSameForNamesTheComparisonTakesForOne) {
  // Case, ignored bytes and Cyrillic letters at different places, in names
  // shorter and longer than a machine word.
  const std::pair<std::string_view, std::string_view> equal[] = {
      {"Point_\xe0\xad\xff", "POINT_\xc0\xdf"},
      {"abcdefgh", "ABCDEFGH"},
      {"abc\xad"
       "defghijklmnop",
       "ABCDEFGHIJKLMNOP"},
      {std::string_view("ab\0cdefghijk", 12), "ABCDEFGHIJK"},
      {"\xe0\xe1\xe2pointname123456", "\xc0\xc1\xc2POINTNAME123456"},
      {"point_\xad", "POINT_"},
  };
  for (const auto& [a, b] : equal) {
    ASSERT_TRUE(SameNameIgnoringCase(a, b)) << a;
    EXPECT_EQ(CaseBlindHash(a), CaseBlindHash(b)) << a;
  }
  EXPECT_NE(CaseBlindHash("Point"), CaseBlindHash("Point "));
  EXPECT_NE(CaseBlindHash("abcdefgh"), CaseBlindHash("abcdefgi"));
  EXPECT_NE(CaseBlindHash("abcdefgh"), CaseBlindHash("abcdefgh1"));
}

// Names of printable ASCII are hashed a word at a time, any other name byte
// by byte: both must give one hash for names the comparison takes for one.
// Each name is set beside itself in the other case with soft hyphens put in,
// which sends it the byte by byte way, at every length across two words.
TEST(CaseBlindHash, IsTheSameWordByWordAndByteByByte) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t length = round % 41;
    std::string plain;
    std::string other;
    for (std::size_t i = 0; i < length; ++i) {
      const char c = static_cast<char>(0x20 + random() % 0x5F);
      plain += c;
      other += static_cast<char>(std::isalpha(static_cast<unsigned char>(c)) ? c ^ 0x20 : c);
      if (random() % 4 == 0) other += Cp1251SoftHyphen;
    }
    if (other == plain) other += Cp1251SoftHyphen;
    ASSERT_TRUE(SameNameIgnoringCase(plain, other)) << plain;
    ASSERT_EQ(CaseBlindHash(plain), CaseBlindHash(other)) << plain;
    if (length > 0) {
      std::string changed = plain;
      changed[random() % length] ^= 0x01;
      if (!SameNameIgnoringCase(changed, plain)) {
        EXPECT_NE(CaseBlindHash(changed), CaseBlindHash(plain)) << plain;
      }
    }
  }
}

TEST(FileErrorCode, GivesTheWindowsCodeOfEachErrno) {
  const std::pair<int, int> table[] = {
      {ENOENT, 3},   {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5},     {EROFS, 5},
      {EISDIR, 5},   {ETXTBSY, 5}, {EMFILE, 4}, {ENFILE, 4},    {ENOSPC, 112},
      {EDQUOT, 112}, {EFBIG, 112}, {EIO, 1117}, {EBUSY, 32},    {ENAMETOOLONG, 206},
      {ELOOP, 1921}, {EINVAL, 87}, {EBADF, 6},  {EOVERFLOW, 31}};
  for (const auto& [err, code] : table) EXPECT_EQ(FileErrorCode(err), code) << "errno " << err;
}

}  // namespace
