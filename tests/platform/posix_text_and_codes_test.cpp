#include <gtest/gtest.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/errno_codes.h"

namespace {

TEST(CaseBlindKey, FoldsAsciiAndCyrillicLettersOnly) {
  EXPECT_EQ(CaseBlindKey("Point_a1"), CaseBlindKey("POINT_A1"));
  // А-Я with а-я, Ё with ё (Windows-1251).
  EXPECT_EQ(CaseBlindKey("\xd2\xe5\xf1\xf2\xb8"), CaseBlindKey("\xf2\xc5\xd1\xd2\xa8"));
  // Other letters of the code page keep their case: Ў 0xA1 and ў 0xA2, Є 0xAA and є 0xBA.
  EXPECT_NE(CaseBlindKey("\xa1"), CaseBlindKey("\xa2"));
  EXPECT_NE(CaseBlindKey("\xaa"), CaseBlindKey("\xba"));
  // Bytes that are not letters stay distinct, 0xA8/0xB8 aside.
  EXPECT_NE(CaseBlindKey("@"), CaseBlindKey("`"));
  EXPECT_NE(CaseBlindKey("a"), CaseBlindKey("a "));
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
