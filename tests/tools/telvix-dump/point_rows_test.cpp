// The rows of a snapshot's points, and the four TI bytes read every way.
#include "telvix-dump/point_rows.h"

#include <gtest/gtest.h>

#include <cinttypes>

namespace {

// One 32-bit pattern with its expected text as a float, as a signed 32-bit integer and as eight
// uppercase hex digits, plus whether the float is finite.
struct BitsCase {
  uint32_t Bits;
  const char* Float;
  const char* Int32;
  const char* Hex;
  bool Finite;
};

void PrintTo(const BitsCase& c, std::ostream* os) {
  *os << c.Hex;
}

class ValueTextTest : public testing::TestWithParam<BitsCase> {};

TEST_P(ValueTextTest, ReadsTheFourBytesEveryWay) {
  const BitsCase& c = GetParam();
  EXPECT_EQ(FloatText(c.Bits), c.Float);
  EXPECT_EQ(Int32Text(c.Bits), c.Int32);
  EXPECT_EQ(HexText(c.Bits), c.Hex);
  EXPECT_EQ(IsFiniteFloat(c.Bits), c.Finite);
}

// Int32Text reads the bits as signed, so 0xFFFFFFFF is -1; the float text is the shortest that
// reads back to the same single, subnormals such as 0x000003E9 included, and every pattern with
// all exponent bits set is not finite, written nan, inf or -inf.
INSTANTIATE_TEST_SUITE_P(
    Bits, ValueTextTest,
    testing::Values(BitsCase{0x00000000, "0", "0", "00000000", true},
                    BitsCase{0x3FC00000, "1.5", "1069547520", "3FC00000", true},
                    BitsCase{0xC2F60000, "-123", "-1024065536", "C2F60000", true},
                    // The shortest text that reads back as the same single.
                    BitsCase{0x3DCCCCCD, "0.1", "1036831949", "3DCCCCCD", true},
                    BitsCase{0x7F7FFFFF, "3.4028235e+38", "2139095039", "7F7FFFFF", true},
                    BitsCase{0x00000001, "1e-45", "1", "00000001", true},
                    BitsCase{0x80000000, "-0", "-2147483648", "80000000", true},
                    BitsCase{0x000003E9, "1.403e-42", "1001", "000003E9", true},
                    BitsCase{0x7FC00000, "nan", "2143289344", "7FC00000", false},
                    BitsCase{0xFFFFFFFF, "nan", "-1", "FFFFFFFF", false},
                    BitsCase{0x7F800001, "nan", "2139095041", "7F800001", false},
                    BitsCase{0x7F800000, "inf", "2139095040", "7F800000", false},
                    BitsCase{0xFF800000, "-inf", "-8388608", "FF800000", false},
                    BitsCase{0x12345678, "5.6904566e-28", "305419896", "12345678", true}));

// TI holds four records with record 0 zero, DTI holds record 0 and two flags, TS holds record 0
// and the states 200 and 0; record 0 is never shown, which leaves three analog and two status
// rows.
TSnapshotFiles Files() {
  TSnapshotFiles files;
  // Little-endian records: 1.5, then 0x12345678, then -1.
  files.TI = std::string("\0\0\0\0\x00\x00\xC0\x3F\x78\x56\x34\x12\xFF\xFF\xFF\xFF", 16);
  files.DTI = std::string("\0\1\0", 3);  // one flag short of TI
  files.TS = std::string("\0\xC8\x00", 3);
  return files;
}

TEST(BuildPointRowsTest, ReadsLittleEndianValuesWithQualityAndStates) {
  // Without a configuration every name and address is empty, and the third analog value has no
  // flag in DTI, so its quality is empty too.
  const std::vector<TPointRow> rows = BuildPointRows(Files(), nullptr);
  ASSERT_EQ(rows.size(), 5u);
  const uint32_t bits[] = {0x3FC00000, 0x12345678, 0xFFFFFFFF};
  const std::optional<uint8_t> quality[] = {1, 0, std::nullopt};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].List, TPointList::Analog);
    EXPECT_EQ(rows[i].Position, i + 1);
    EXPECT_EQ(rows[i].Bits, bits[i]);
    EXPECT_EQ(rows[i].Quality, quality[i]);
    EXPECT_EQ(rows[i].Name, std::nullopt);
    EXPECT_EQ(rows[i].Address, std::nullopt);
  }
  EXPECT_EQ(rows[3].List, TPointList::Status);
  EXPECT_EQ(rows[3].Position, 1u);
  EXPECT_EQ(rows[3].State, 200);
  EXPECT_EQ(rows[4].Position, 2u);
  EXPECT_EQ(rows[4].State, 0);
}

TEST(BuildPointRowsTest, TakesNamesAndAddressesFromTheConfiguration) {
  // Two analog points for three TI records; a Cyrillic name and an address
  // Telvix rejects.
  const TConfiguration config = ReadConfiguredPoints(
      "[Server]\r\nServerName=tm1\r\n[.TI]\r\n\xD3\xE7\xE5\xEB=$10:70000:3\r\nU2=1:x:3\r\n"
      "[.TS]\r\nB1=\r\nB2=0:3:2\r\nB3=0:3:3\r\n");
  // The name bytes are Windows-1251 and must come out as the UTF-8 name below; the expected first
  // address matches 0x10 = 16 and 70000 − 65536 = 4464, an address that does not parse shows as
  // invalid, and B1, whose value is empty, still gets 0:1:1.
  const std::vector<TPointRow> rows = BuildPointRows(Files(), &config);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Name, "Узел");
  EXPECT_EQ(rows[0].Address, "16:4464:3");
  EXPECT_EQ(rows[1].Name, "U2");
  EXPECT_EQ(rows[1].Address, "invalid");
  EXPECT_EQ(rows[2].Name, std::nullopt);  // TI holds more than the list
  EXPECT_EQ(rows[2].Address, std::nullopt);
  EXPECT_EQ(rows[3].Name, "B1");
  EXPECT_EQ(rows[3].Address, "0:1:1");
  EXPECT_EQ(rows[4].Name, "B2");
  EXPECT_EQ(rows[4].Address, "0:3:2");
}

TEST(BuildPointRowsTest, ShowsOnlyWholeRecords) {
  TSnapshotFiles files;
  // Eleven bytes are record 0, one whole record and three loose bytes; record 0 is skipped even
  // though it is not zero, and the loose bytes make no row.
  files.TI = std::string(4 + 4 + 3, '\x01');
  files.TS = std::nullopt;
  const std::vector<TPointRow> rows = BuildPointRows(files, nullptr);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Bits, 0x01010101u);
  EXPECT_EQ(rows[0].Quality, std::nullopt);  // no DTI
  // Three bytes do not even fill record 0, so there is no row at all.
  EXPECT_TRUE(BuildPointRows(TSnapshotFiles{std::string(3, '\0'), {}, {}, {}}, nullptr).empty());
}

}  // namespace
