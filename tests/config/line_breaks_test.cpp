#include "config/line_breaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct CountCase {
  std::string Text;
  std::size_t Count;
};

// Counts run eight or sixteen bytes a step and sum their per-byte counters
// every 255 steps, so the long cases cross a step's end and a sum's; the
// short ones end in the tail that no whole step covers.
TEST(CountLineBreaks, CountsTheMoreOfLfAndCr) {
  const CountCase cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\nb", 1},
      {"a\r\nb\r\nc", 2},
      {"\r\r\r\n", 3},
      {std::string(3000, '\n'), 3000},
      {std::string(5000, '\r') + "\n\n", 5000},
      {"x" + std::string(2041, '\r') + std::string(7, '\n'), 2041},
      {std::string(5000, 'a') + "\n" + std::string(5000, 'b') + "\n", 2},
      {std::string(23, '\n') + std::string(9, '\r'), 23},
  };
  for (const CountCase& c : cases) {
    const TBreakCounts words = CountBreaksByWords(c.Text, 0);
    EXPECT_EQ(std::max(words.Lf, words.Cr), c.Count) << c.Text.size();
    EXPECT_EQ(CountLineBreaks(c.Text), c.Count) << c.Text.size();
  }
}

struct FindCase {
  std::string Text;
  std::size_t From;
  std::size_t Found;
};

// Both ways of finding, across a step's end and in the tail.
TEST(FindLineBreak, FindsTheFirstLfOrCrFromAPosition) {
  const std::string text = "0123456789abcdef\rghij\n";
  const std::string longer = std::string(40, 'a') + "\n" + std::string(21, 'b') + "\r";
  const FindCase cases[] = {
      {text, 0, 16},   {text, 16, 16},  {text, 17, 21},   {text, 22, 22},
      {longer, 0, 40}, {longer, 3, 40}, {longer, 41, 62}, {"no break at all", 3, 15},
      {"", 0, 0},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindLineBreakByWords(c.Text, c.From), c.Found) << c.Text << " from " << c.From;
    EXPECT_EQ(FindLineBreak(c.Text, c.From), c.Found) << c.Text << " from " << c.From;
  }
}

}  // namespace
