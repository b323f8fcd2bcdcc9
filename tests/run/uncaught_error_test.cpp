/*
 * Checks the text FormatUncaughtMessage writes into a caller's buffer. The text is a header line
 * with the error kind, the module and the offset as eight hex digits, then the message, then an
 * empty line, each ended by CRLF. A final period is added to a message that lacks one, but not to
 * one ending in '.' or to an empty one.
 */
#include "run/uncaught_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Format(const char* kind, const char* module, uint32_t offset, const std::string& text) {
  char out[MaxMessageLength + 2];
  // Only the returned length marks the end of the output, so the string is built from that count
  // rather than from a terminating zero.
  const std::size_t length =
      FormatUncaughtMessage(out, kind, module, offset, text.data(), text.size());
  return std::string(out, length);
}

TEST(FormatUncaughtMessage, HasTheFormOfThreeLines) {
  EXPECT_EQ(Format("EConvertError", "Telvix", 0x1A2B, "'x' is not a valid integer value"),
            "Exception EConvertError in module Telvix at 00001A2B.\r\n"
            "'x' is not a valid integer value.\r\n\r\n");
}

TEST(FormatUncaughtMessage, AddsTheEndMarkOnlyWhenNeeded) {
  EXPECT_EQ(Format("E", "m", 0, "Done."), "Exception E in module m at 00000000.\r\nDone.\r\n\r\n");
  // The offset is printed in upper case and padded to eight digits at both extremes of a uint32_t.
  EXPECT_EQ(Format("E", "m", 0xFFFFFFFF, ""), "Exception E in module m at FFFFFFFF.\r\n\r\n\r\n");
}

// A 5000-byte text is cut so that the header and the text fill the first 1023 bytes, byte 1022 is
// still text, and a single CRLF then closes the output at 1025 bytes.
TEST(FormatUncaughtMessage, CutsTheTextAt1023CharactersBeforeTheEmptyLine) {
  const std::string message = Format("E", "m", 0, std::string(5000, 'a'));
  ASSERT_EQ(message.size(), 1025u);
  EXPECT_EQ(message.substr(1023), "\r\n");
  EXPECT_EQ(message[1022], 'a');
}

}  // namespace
