#include "config/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CountCase {
  std::string Text;
  std::size_t Count;
};

// Counts run a word at a time and sum their per-byte counters every 255
// words, so the long cases cross both a word's end and a block's.
TEST(CountLineBreaks, CountsTheMoreOfLfAndCr) {
  const CountCase cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\nb", 1},
      {"a\r\nb\r\nc", 2},
      {"\r\r\r\n", 3},
      {std::string(3000, '\n'), 3000},
      {"x" + std::string(2041, '\r') + std::string(7, '\n'), 2041},
      {std::string(5000, 'a') + "\n" + std::string(5000, 'b') + "\n", 2},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountLineBreaks(c.Text), c.Count) << c.Text.size();
}

TEST(FindLineBreak, FindsTheFirstLfOrCrFromAPosition) {
  const std::string text = "0123456789abcdef\rghij\n";
  EXPECT_EQ(FindLineBreak(text, 0), 16u);
  EXPECT_EQ(FindLineBreak(text, 16), 16u);
  EXPECT_EQ(FindLineBreak(text, 17), 21u);
  EXPECT_EQ(FindLineBreak(text, 22), 22u);
  EXPECT_EQ(FindLineBreak("no break at all", 3), 15u);
}

}  // namespace
