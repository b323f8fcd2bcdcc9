#include "run/uncaught_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Format(const char* kind, const char* module, uint32_t offset, const std::string& text) {
  char out[MaxMessageLength + 2];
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
  EXPECT_EQ(Format("E", "m", 0xFFFFFFFF, ""), "Exception E in module m at FFFFFFFF.\r\n\r\n\r\n");
}

TEST(FormatUncaughtMessage, CutsTheTextAt1023CharactersBeforeTheEmptyLine) {
  const std::string message = Format("E", "m", 0, std::string(5000, 'a'));
  ASSERT_EQ(message.size(), 1025u);
  EXPECT_EQ(message.substr(1023), "\r\n");
  EXPECT_EQ(message[1022], 'a');
}

TEST(InOutErrorText, NamesTheKnownCodesAndNumbersTheRest) {
  const std::pair<int, const char*> table[] = {
      {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"}, {101, "Disk full"},      {32, "I/O error 32"},
      {105, "I/O error 105"},    {112, "I/O error 112"}};
  for (const auto& [code, text] : table) EXPECT_EQ(InOutErrorText(code), text) << code;
}

TEST(RaiseConvertError, QuotesTheFieldAndRecordsThePlace) {
  try {
    RaiseConvertError("");
    FAIL();
  } catch (const TUncaughtError& error) {
    EXPECT_STREQ(error.Kind, "EConvertError");
    EXPECT_EQ(error.Text, "'' is not a valid integer value");
    EXPECT_NE(error.Address, nullptr);
  }
}

TEST(CheckPathLength, Refuses260CharactersWithCode3) {
  EXPECT_NO_THROW(CheckPathLength(std::string(259, 'p')));
  try {
    CheckPathLength(std::string(260, 'p'));
    FAIL();
  } catch (const TUncaughtError& error) {
    EXPECT_STREQ(error.Kind, "EInOutError");
    EXPECT_EQ(error.Text, "Invalid filename");
  }
}

}  // namespace
