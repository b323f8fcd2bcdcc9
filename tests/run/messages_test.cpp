/*
 * Checks the bytes of the four fixed status messages and the rule by which a failure's flags
 * select one of them. Each TStatusMessage is read as a byte range, copied into a string and
 * compared with an expected text padded with blanks, so a wrong byte, a wrong pad or a wrong
 * choice each fails on its own.
 */
#include "run/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies every byte unchanged, trailing blanks included, so EXPECT_EQ compares the full fixed
// width.
std::string Bytes(const TStatusMessage& message) {
  return std::string(message.begin(), message.end());
}

// Pads to exactly 60 bytes, so an expected text must be at most 60 bytes long.
std::string Padded(const std::string& text) {
  return text + std::string(60 - text.size(), ' ');
}

TEST(StatusMessages, AreTheWindows1251BytesPaddedTo60) {
  // The texts written out as bytes, so a wrong table or conversion shows here.
  EXPECT_EQ(Bytes(OkMessage), Padded("\xCE\xCA"));
  EXPECT_EQ(Bytes(ConfigMessage),
            Padded("\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE5 \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB \xE2 "
                   "\xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC "
                   "\xF4\xE0\xE9\xEB\xE5 (Telvix.ini)"));
  EXPECT_EQ(Bytes(PathMessage),
            Padded("\xCD\xE5\xE2\xE5\xF0\xED\xEE \xF3\xEA\xE0\xE7\xE0\xED \xEF\xF3\xF2\xFC "
                   "\xE4\xEB\xFF \xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF "
                   "\xF4\xE0\xE9\xEB\xEE\xE2"));
  EXPECT_EQ(
      Bytes(ConnectionMessage),
      Padded("\xCD\xE5 \xF3\xE4\xE0\xE5\xF2\xF1\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC "
             "\xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xF1 \xF1\xE5\xF0\xE2\xE5\xF0\xEE\xEC"));
}

// Counts the trailing blanks from the last non-blank byte, independently of the table above.
TEST(StatusMessages, TrailingBlanksMatchTheTextLengths) {
  const auto blanks = [](const TStatusMessage& m) {
    // For a two-byte text the last non-blank byte is at index 1, so 60 - 1 - 1 gives 58 blanks.
    return 60 - std::string(m.begin(), m.end()).find_last_not_of(' ') - 1;
  };
  EXPECT_EQ(blanks(OkMessage), 58u);
  EXPECT_EQ(blanks(ConfigMessage), 4u);
  EXPECT_EQ(blanks(PathMessage), 19u);
  EXPECT_EQ(blanks(ConnectionMessage), 17u);
}

// Bit 1 selects ConfigMessage, bit 2 PathMessage and bit 4 ConnectionMessage, and the lowest set
// bit wins. For example, 6 is 2 | 4 and gives PathMessage. Slot 0 is never read because the loop
// starts at 1.
TEST(FailureMessage, TheLowestFlagDecides) {
  const TStatusMessage* expected[8] = {nullptr,        &ConfigMessage,     &PathMessage,
                                       &ConfigMessage, &ConnectionMessage, &ConfigMessage,
                                       &PathMessage,   &ConfigMessage};
  for (int32_t flags = 1; flags < 8; ++flags) {
    EXPECT_EQ(&FailureMessage(flags), expected[flags]) << "RunFlags " << flags;
  }
}

}  // namespace
