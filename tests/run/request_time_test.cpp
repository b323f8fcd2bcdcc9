/*
 * Checks that BuildRequestTime reads a colon-separated spec as hour, minute, second, day, month
 * and year and writes "d.m.y h:m:s" without checking any field. For example, "14:30:00:25:12:2023"
 * becomes "25.12.2023 14:30:00". A missing field stays empty, so "12:00" gives ".. 12:00:", and a
 * seventh field is dropped.
 */
#include "run/request_time.h"

#include <gtest/gtest.h>

namespace {

struct TimeCase {
  const char* TimeSpec;
  const char* Expected;
};

class RequestTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(RequestTimeTest, ReordersTheFieldsUnvalidated) {
  EXPECT_EQ(BuildRequestTime(GetParam().TimeSpec), GetParam().Expected);
}

// In "1::3:4::6:" the empty second and fifth fields stay empty, giving "4..6 1::3".
INSTANTIATE_TEST_SUITE_P(
    Fields, RequestTimeTest,
    testing::Values(TimeCase{"", ""}, TimeCase{"14:30:00:25:12:2023", "25.12.2023 14:30:00"},
                    TimeCase{"1:2:3:4:5:6:7", "4.5.6 1:2:3"}, TimeCase{"::::::", ".. ::"},
                    TimeCase{"12:00", ".. 12:00:"}, TimeCase{"abc", ".. abc::"},
                    TimeCase{":1", ".. :1:"}, TimeCase{"1::3:4::6:", "4..6 1::3"},
                    TimeCase{"\xd7\xe0\xf1:x", ".. \xd7\xe0\xf1:x:"}));

}  // namespace
