#include "config/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/raised_errors.h"

namespace {

// A configuration file in a fresh temporary directory.
class ConfigurationTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("telvix-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    run_.IniPath = (dir_ / "Telvix.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteIni(const std::string& text) { std::ofstream(run_.IniPath, std::ios::binary) << text; }

  // The entries as the texts "name=value" they stand for.
  std::vector<std::string> Texts(std::span<const TEntry> entries) const {
    std::vector<std::string> texts;
    for (const TEntry& entry : entries) {
      texts.push_back(std::string(SpanOf(*run_.ConfigurationText, entry.Name)) + "=" +
                      std::string(SpanOf(*run_.ConfigurationText, entry.Value)));
    }
    return texts;
  }

  std::filesystem::path dir_;
  TRunValues run_;
};

void ExpectAddress(const TAdrRec& record, uint16_t f1, uint16_t f2, uint16_t f3) {
  EXPECT_EQ(record.Field1, f1);
  EXPECT_EQ(record.Field2, f2);
  EXPECT_EQ(record.Field3, f3);
}

TEST_F(ConfigurationTest, MissingFileSetsTheFlagAndConvertsNothing) {
  ReadConfiguration(run_);
  EXPECT_EQ(run_.RunFlags, ConfigFlag);
  EXPECT_EQ(run_.TICount, 0);
  EXPECT_EQ(run_.TSCount, 0);
  EXPECT_TRUE(run_.TIAdr.empty() && run_.TSAdr.empty() && run_.TIVal.empty() && run_.TSVal.empty());
}

TEST_F(ConfigurationTest, PointsWithoutServerNameAreRejectedWithoutConverting) {
  WriteIni("[Server]\r\nServerName=\r\n[.TI]\r\nbad=x:y:z\r\n");
  ReadConfiguration(run_);  // the malformed address raises nothing
  EXPECT_EQ(run_.RunFlags, ConfigFlag);
  EXPECT_EQ(Texts(run_.TIEntries), std::vector<std::string>{"bad=x:y:z"});
  EXPECT_EQ(run_.TICount, 0);
}

TEST_F(ConfigurationTest, ServerWithoutPointsIsRejected) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\n[.TS]\n");
  ReadConfiguration(run_);
  EXPECT_EQ(run_.RunFlags, ConfigFlag);
  EXPECT_EQ(run_.ServerName, "tm1");
}

TEST_F(ConfigurationTest, StatusPointsAloneAreAccepted) {
  WriteIni("[server]\nservername = tm1 \n[.ts]\nS1=1:2:3\n");
  ReadConfiguration(run_);
  EXPECT_EQ(run_.RunFlags, 0);
  EXPECT_EQ(run_.ServerName, "tm1");
  EXPECT_EQ(run_.TICount, 0);
  EXPECT_TRUE(run_.TIAdr.empty() && run_.TIVal.empty());
  ASSERT_EQ(run_.TSCount, 1);
  ExpectAddress(run_.TSAdr[0], 1, 2, 3);
  ASSERT_EQ(run_.TSVal.size(), 1u);
  EXPECT_EQ(run_.TSVal[0].State, 0);
}

TEST_F(ConfigurationTest, ListsKeepFileOrderAndEmptyValuesMeanTheDefaultAddress) {
  WriteIni(
      "[Server]\nServerName=tm1\n[.TI]\nA=1:2:3\nB=\nC=$10:x1F:0X20\n[.TS]\nZ=9:9:9\nY=-1:65536:"
      "70000\n");
  ReadConfiguration(run_);
  ASSERT_EQ(run_.TICount, 3);
  ASSERT_EQ(run_.TSCount, 2);
  EXPECT_EQ(Texts(run_.TIEntries), (std::vector<std::string>{"A=1:2:3", "B=", "C=$10:x1F:0X20"}));
  ExpectAddress(run_.TIAdr[0], 1, 2, 3);
  ExpectAddress(run_.TIAdr[1], 0, 1, 1);
  ExpectAddress(run_.TIAdr[2], 16, 31, 32);
  ExpectAddress(run_.TSAdr[0], 9, 9, 9);
  ExpectAddress(run_.TSAdr[1], 65535, 0, 4464);
  EXPECT_EQ(run_.TIVal.size(), 3u);
  EXPECT_EQ(run_.TSVal.size(), 2u);
}

TEST_F(ConfigurationTest, ANameListedTwiceTakesTheFirstKeysAddress) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nA=1:2:3\na=4:5:6\nb=7:7:7\n");
  ReadConfiguration(run_);
  ASSERT_EQ(run_.TICount, 3);
  ExpectAddress(run_.TIAdr[0], 1, 2, 3);
  ExpectAddress(run_.TIAdr[1], 1, 2, 3);
  ExpectAddress(run_.TIAdr[2], 7, 7, 7);
}

// A listed name that reading does not take as it stands: one that ends in a
// space once cut at its NUL (reading drops the space), and one that holds a
// character 1251 lacks (it is listed as '?' and reading finds only a real
// '?'). Its point takes what reading that name finds, even a later key's.
TEST_F(ConfigurationTest, ANameReadAsAnotherTakesWhatReadingItFinds) {
  using namespace std::string_literals;
  const std::string header = "[Server]\nServerName=tm1\n[.TI]\n";
  // UTF-16LE with its mark; U+2603 has no 1251 character, not even a near one.
  const auto utf16 = [](std::u16string_view text) {
    std::string bytes = "\xff\xfe";
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xff);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  };
  const std::string snowman = "b\x03\x26=1:1:1\r\0"s;  // b and U+2603 in UTF-16
  struct TCase {
    const char* Name;
    std::string Text;
    uint16_t F1, F2, F3;
  } cases[] = {
      {"cut name finds a later key", header + "a \0x=1:1:1\na=2:2:2\n"s, 2, 2, 2},
      {"cut name finds nothing", header + "a \0x=1:1:1\nb=2:2:2\n"s, 0, 1, 1},
      {"cut name finds a hiding line", header + "a \0x=1:1:1\na\na=2:2:2\n"s, 0, 1, 1},
      {"cut name finds the first of two", header + "a \0x=1:1:1\nA=3:3:3\na=2:2:2\n"s, 3, 3, 3},
      {"lossy name finds a real '?'",
       utf16(u"[Server]\r\nServerName=tm1\r\n[.TI]\r\nb\u2603=1:1:1\r\nb?=2:2:2\r\n"), 2, 2, 2},
      {"lossy name finds nothing",
       utf16(u"[Server]\r\nServerName=tm1\r\n[.TI]\r\nb\u2603=1:1:1\r\nb=2:2:2\r\n"), 0, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteIni(c.Text);
    ReadConfiguration(run_);
    ASSERT_GE(run_.TICount, 1);
    ExpectAddress(run_.TIAdr[0], c.F1, c.F2, c.F3);
  }
}

TEST_F(ConfigurationTest, CyrillicNamesDifferingInCaseShareTheFirstAddress) {
  // The file reader tells Т (0xD2) from т (0xF2); the conversion's look-up does not.
  WriteIni("[Server]\nServerName=tm1\n[.TI]\n\xd2=1:1:1\n\xf2=2:2:2\n");
  ReadConfiguration(run_);
  ASSERT_EQ(run_.TICount, 2);
  EXPECT_EQ(Texts(run_.TIEntries)[1], "\xf2=2:2:2");
  ExpectAddress(run_.TIAdr[1], 1, 1, 1);
}

// The first and last Cyrillic letters fold too, in the look-up of the first
// key of a name: а/А (0xE0/0xC0) and я/Я (0xFF/0xDF), and Ё/ё beyond the block.
TEST(FirstOfEachName, FoldsTheCyrillicLettersAtEitherEndOfTheAlphabet) {
  const std::vector<std::string_view> names = {"\xc0\xdf", "\xe0\xff", "\xe0\xdf",
                                               "\xa8",     "\xb8",     "\xc1"};
  EXPECT_EQ(FirstOfEachName(names), (std::vector<std::size_t>{0, 0, 0, 3, 3, 5}));
}

TEST_F(ConfigurationTest, OnlyThe2047FirstCharactersOfAValueCount) {
  WriteIni("[Server]\nServerName=tm1\n[.TI]\nP=1:2:" + std::string(2040, '0') + "123456789\n");
  ReadConfiguration(run_);
  ASSERT_EQ(run_.TICount, 1);
  EXPECT_EQ(Texts(run_.TIEntries)[0].size(), 2u + 2047u);
  ExpectAddress(run_.TIAdr[0], 1, 2, 123);
}

TEST_F(ConfigurationTest, AnalogAddressesConvertBeforeStatusAddresses) {
  WriteIni("[Server]\nServerName=tm1\n[.TS]\nS=1:2\n[.TI]\nA=1:q:3\n");
  try {
    ReadConfiguration(run_);
    FAIL();
  } catch (const TUncaughtError& error) {
    EXPECT_EQ(error.Text, "'q' is not a valid integer value");
  }
}

}  // namespace
