// Windows-1251 bytes turned into UTF-8 for the terminal and for JSON.
#include "telvix-dump/cp1251_text.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct TextCase {
  std::string Bytes;
  std::string Utf8;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.Bytes);
}

class Cp1251ToUtf8Test : public testing::TestWithParam<TextCase> {};

TEST_P(Cp1251ToUtf8Test, Converts) {
  EXPECT_EQ(Cp1251ToUtf8(GetParam().Bytes), GetParam().Utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp1251ToUtf8Test,
    testing::Values(TextCase{"", ""}, TextCase{"U1=0:1:1", "U1=0:1:1"},
                    TextCase{std::string("a\0b", 3), std::string("a\0b", 3)},
                    TextCase{"\xC0\xDF\xE0\xFF", "АЯая"},  // the ends of the alphabet
                    TextCase{"\xA8\xB8", "Ёё"},            // outside the alphabet's run
                    TextCase{"\xB9", "№"}, TextCase{"\xA0", "\u00A0"},  // two UTF-8 bytes
                    TextCase{"\x88", "€"},                              // three UTF-8 bytes
                    TextCase{"\x80\x81\xA5\xB4", "ЂЃҐґ"},
                    // 0x98 is the one byte 1251 leaves undefined.
                    TextCase{"x\x98y", "x\uFFFDy"}));

// Every byte becomes one well-formed character of its own: the length of the
// sequence follows from its lead byte, and no two bytes share a character.
TEST(Cp1251ToUtf8Test, EveryByteIsOneDistinctCharacter) {
  std::set<std::string> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
    ASSERT_FALSE(utf8.empty()) << byte;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    EXPECT_EQ(utf8.size(), length) << "byte " << byte;
    for (std::size_t i = 1; i < utf8.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(utf8[i]) & 0xC0, 0x80) << "byte " << byte;
    }
    EXPECT_EQ(byte < 0x80, utf8 == std::string(1, static_cast<char>(byte))) << "byte " << byte;
    EXPECT_TRUE(seen.insert(utf8).second) << "byte " << byte;
  }
}

}  // namespace
