// The request sizes of the batched reads, as the read loop and telvix-dump's
// point plan both take them.
#include "access/batches.h"

#include <gtest/gtest.h>

namespace {

struct RequestCase {
  std::size_t Count;
  std::vector<std::size_t> Sizes;
  std::size_t LastRequest;  // of the last point, when there is one
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.Count << " points";
}

class RequestSizesTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestSizesTest, BatchesAsTelvixReads) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(RequestSizes(c.Count), c.Sizes);
  if (c.Count > 0) {
    EXPECT_EQ(RequestOf(1, c.Count), 1u);
    EXPECT_EQ(RequestOf(c.Count, c.Count), c.LastRequest);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, RequestSizesTest,
                         testing::Values(RequestCase{0, {0}, 0}, RequestCase{1, {1}, 1},
                                         RequestCase{300, {300}, 1}, RequestCase{301, {300, 1}, 2},
                                         RequestCase{600, {300, 300, 0}, 2},
                                         RequestCase{750, {300, 300, 150}, 3}));

}  // namespace
