// The errors the program raises, and the texts of the I/O error codes.
#include "shared/raised_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Only codes 2 to 5 and 101 have their own texts. Any other code, including 32, 105 and 112, reads
// "I/O error N".
TEST(InOutErrorText, NamesTheKnownCodesAndNumbersTheRest) {
  const std::pair<int, const char*> table[] = {
      {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"}, {101, "Disk full"},      {32, "I/O error 32"},
      {105, "I/O error 105"},    {112, "I/O error 112"}};
  for (const auto& [code, text] : table) EXPECT_EQ(InOutErrorText(code), text) << code;
}

// FAIL is reached only if nothing is thrown. An exception of another type leaves the catch and
// also fails the test.
TEST(RaiseConvertError, QuotesTheFieldAndRecordsThePlace) {
  try {
    RaiseConvertError("");
    FAIL();
  } catch (const TUncaughtError& error) {
    EXPECT_STREQ(error.Kind, "EConvertError");
    // An empty field is still quoted, giving the two quote marks before the text.
    EXPECT_EQ(error.Text, "'' is not a valid integer value");
    EXPECT_NE(error.Address, nullptr);
  }
}

// A 259-byte path passes and a 260-byte one throws. The refusal is an EInOutError carrying the
// text of code 3 from the table above.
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
