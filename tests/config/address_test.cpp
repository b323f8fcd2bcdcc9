/*
 * Checks two things: how ParseAddressField reads one integer field, and how ConvertAddress splits
 * "a:b:c" text into the three 16-bit fields of a TAdrRec. Each table is run through a
 * parameterized GoogleTest suite. The error cases also check that conversion stops at the first
 * bad field and leaves the fields already stored in place.
 */
#include "config/address.h"

#include <gtest/gtest.h>

#include "shared/raised_errors.h"

namespace {

struct FieldCase {
  const char* Text;
  // std::nullopt marks text that the parser must reject.
  std::optional<int32_t> Expected;
};

class AddressFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(AddressFieldTest, FollowsTheSyntax) {
  EXPECT_EQ(ParseAddressField(GetParam().Text), GetParam().Expected)
      << "field: '" << GetParam().Text << "'";
}

// Leading spaces are allowed but tabs and trailing spaces are not. Hex takes a $, x or 0x prefix
// and cannot carry a sign. Hex is read as 32 bits, so $FFFFFFFF gives -1, while $100000000 is
// rejected even though leading zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    Syntax, AddressFieldTest,
    testing::Values(
        FieldCase{"0", 0}, FieldCase{"+7", 7}, FieldCase{"007", 7}, FieldCase{"-1", -1},
        FieldCase{" 6", 6}, FieldCase{"   -6", -6}, FieldCase{"2147483647", 2147483647},
        FieldCase{"-2147483648", INT32_MIN},
        FieldCase{"000000000000000000002147483647", 2147483647}, FieldCase{"$10", 16},
        FieldCase{"x1F", 31}, FieldCase{"X1f", 31}, FieldCase{"0x20", 32}, FieldCase{"0X20", 32},
        FieldCase{"$FFFFFFFF", -1}, FieldCase{"$80000000", INT32_MIN},
        FieldCase{"$00000000FFFFFFFF", -1}, FieldCase{" $a", 10},
        // Not valid integers.
        FieldCase{"", std::nullopt}, FieldCase{" ", std::nullopt}, FieldCase{"5 ", std::nullopt},
        FieldCase{"\t5", std::nullopt}, FieldCase{"2147483648", std::nullopt},
        FieldCase{"-2147483649", std::nullopt}, FieldCase{"99999999999999999999", std::nullopt},
        FieldCase{"-$10", std::nullopt}, FieldCase{"+0x10", std::nullopt},
        FieldCase{"0x", std::nullopt}, FieldCase{"$", std::nullopt}, FieldCase{"+", std::nullopt},
        FieldCase{"-", std::nullopt}, FieldCase{"$100000000", std::nullopt},
        FieldCase{"1e3", std::nullopt}, FieldCase{"0x1G", std::nullopt},
        FieldCase{"x-1", std::nullopt}, FieldCase{"\xef\xbc\x91", std::nullopt}));

struct AddressCase {
  const char* Text;
  uint16_t Field1, Field2, Field3;
};

class ConvertAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ConvertAddressTest, StoresTheLow16Bits) {
  // Zero-initialised so that the expected values come only from the conversion.
  TAdrRec record{};
  ConvertAddress(GetParam().Text, record);
  EXPECT_EQ(record.Field1, GetParam().Field1);
  EXPECT_EQ(record.Field2, GetParam().Field2);
  EXPECT_EQ(record.Field3, GetParam().Field3);
}

// Only the first three fields are read, and anything after them is ignored. Each value keeps its
// low 16 bits: -1 gives 65535, and 70000 - 65536 = 4464. Likewise 1234567 - 18*65536 = 54919.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConvertAddressTest,
    testing::Values(AddressCase{"1:2:3", 1, 2, 3}, AddressCase{"1:2:3:4", 1, 2, 3},
                    AddressCase{"1:2:3:junk:", 1, 2, 3}, AddressCase{"$10:x1F:0X20", 16, 31, 32},
                    AddressCase{"+7:007:0", 7, 7, 0}, AddressCase{"-1:65536:70000", 65535, 0, 4464},
                    AddressCase{"65537:$FFFFFFFF:-2147483648", 1, 65535, 0},
                    // seven, eight and nine digits: either side of a machine word
                    AddressCase{"1234567:12345678:123456789", 54919, 24910, 52501},
                    AddressCase{"0000001:00000002:000000003", 1, 2, 3}));

struct BadAddressCase {
  const char* Text;
  const char* Message;
  uint16_t StoredBefore;  // Field1 after the failure: fields before the bad one are stored
};

class BadAddressTest : public testing::TestWithParam<BadAddressCase> {};

TEST_P(BadAddressTest, RaisesTheConversionErrorForTheFirstBadField) {
  // Starting at 99 shows which fields were written: StoredBefore 99 means the first field itself
  // failed.
  TAdrRec record{99, 99, 99};
  try {
    ConvertAddress(GetParam().Text, record);
    // Reaching this line means no exception was thrown, which fails the case.
    FAIL() << "no error for " << GetParam().Text;
  } catch (const TUncaughtError& error) {
    // Kind is compared as a C string, while Text holds the offending field quoted in the message.
    EXPECT_STREQ(error.Kind, "EConvertError");
    EXPECT_EQ(error.Text, GetParam().Message);
    EXPECT_EQ(record.Field1, GetParam().StoredBefore);
  }
}

// A missing field is reported as '' (as in "7:8" and "1::3"). A single trailing character such as
// "3x" or "3 " is enough to fail that field.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadAddressTest,
    testing::Values(BadAddressCase{"7:8", "'' is not a valid integer value", 7},
                    BadAddressCase{"10:x:3", "'x' is not a valid integer value", 10},
                    BadAddressCase{"a:b:c", "'a' is not a valid integer value", 99},
                    BadAddressCase{"5 :1:1", "'5 ' is not a valid integer value", 99},
                    BadAddressCase{"", "'' is not a valid integer value", 99},
                    BadAddressCase{"2147483648:0:0", "'2147483648' is not a valid integer value",
                                   99},
                    BadAddressCase{"1:-$10:0", "'-$10' is not a valid integer value", 1},
                    BadAddressCase{"1::3", "'' is not a valid integer value", 1},
                    BadAddressCase{"1:2:3x", "'3x' is not a valid integer value", 1},
                    BadAddressCase{"1:2:3 ", "'3 ' is not a valid integer value", 1}));

}  // namespace
