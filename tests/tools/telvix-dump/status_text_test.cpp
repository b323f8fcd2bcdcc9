// Telling the message of TYPE from its Windows-1251 bytes.
#include "telvix-dump/status_text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Pads text with blanks up to size bytes, 60 by default. The caller keeps text no longer than
// size, because size - text.size() is unsigned. For example, Padded(OkText) is the two bytes of
// OkText followed by 58 blanks, and Padded(OkText, 59) is one byte shorter.
std::string Padded(const std::string& text, std::size_t size = 60) {
  return text + std::string(size - text.size(), ' ');
}

// The messages as Telvix writes them, byte for byte.
const std::string OkText = "\xCE\xCA";
// Each of these constants is given in Windows-1251 bytes, not UTF-8, so DecodeStatus has to
// convert them before the Text field can match the UTF-8 string in the table.
const std::string ConfigText =
    "\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE5 \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB \xE2 "
    "\xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC \xF4\xE0\xE9\xEB\xE5 "
    "(Telvix.ini)";
const std::string PathText =
    "\xCD\xE5\xE2\xE5\xF0\xED\xEE \xF3\xEA\xE0\xE7\xE0\xED \xEF\xF3\xF2\xFC \xE4\xEB\xFF "
    "\xF1\xEE\xF5\xF0\xE0\xED\xE5\xED\xE8\xFF \xF4\xE0\xE9\xEB\xEE\xE2";
const std::string ConnectionText =
    "\xCD\xE5 \xF3\xE4\xE0\xE5\xF2\xF1\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC "
    "\xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xF1 \xF1\xE5\xF0\xE2\xE5\xF0\xEE\xEC";

// One row of the table: Bytes is what the TYPE file holds, and the other fields are what
// DecodeStatus and its helpers must report for it.
struct StatusCase {
  const char* Title;
  std::string Bytes;
  TStatusKind Kind;
  const char* KindName;
  std::string Text;  // UTF-8
  bool Failure;
};

// GoogleTest finds this overload when it prints a parameter, so a failing case shows its Title
// rather than a byte dump of Bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.Title;
}

class DecodeStatusTest : public testing::TestWithParam<StatusCase> {};

// The expected texts show the rule: only trailing blanks are dropped. " ОК" keeps its leading
// blank, and 60 zero bytes stay as 60 zero bytes.
TEST_P(DecodeStatusTest, TellsTheMessageByItsText) {
  const StatusCase& c = GetParam();
  const TStatus status = DecodeStatus(c.Bytes);
  EXPECT_EQ(status.Kind, c.Kind);
  EXPECT_STREQ(StatusKindName(status.Kind), c.KindName);
  EXPECT_EQ(status.Text, c.Text);
  // Size counts every byte of the file, blanks included. For Padded(OkText) that is 60, though
  // Text has only two letters.
  EXPECT_EQ(status.Size, c.Bytes.size());
  EXPECT_EQ(IsFailureMessage(status.Kind), c.Failure);
}

// A message is recognised by its exact bytes. Latin OK, the UTF-8 spelling and a cut message all
// come out as unknown. IsFailureMessage is true only for config, path and connection, and false
// for ok and unknown.
INSTANTIATE_TEST_SUITE_P(
    Messages, DecodeStatusTest,
    testing::Values(
        StatusCase{"ok", Padded(OkText), TStatusKind::Ok, "ok", "ОК", false},
        StatusCase{"config", Padded(ConfigText), TStatusKind::Config, "config",
                   "Неверные параметры в конфигурационном файле (Telvix.ini)", true},
        StatusCase{"path", Padded(PathText), TStatusKind::Path, "path",
                   "Неверно указан путь для сохранения файлов", true},
        StatusCase{"connection", Padded(ConnectionText), TStatusKind::Connection, "connection",
                   "Не удается установить соединение с сервером", true},
        // A file of the wrong length still tells which message it was meant to be.
        StatusCase{"ok of 59 bytes", Padded(OkText, 59), TStatusKind::Ok, "ok", "ОК", false},
        StatusCase{"connection of 61 bytes", Padded(ConnectionText, 61), TStatusKind::Connection,
                   "connection", "Не удается установить соединение с сервером", true},
        StatusCase{"ok without blanks", OkText, TStatusKind::Ok, "ok", "ОК", false},
        // Latin O and K look the same but are no message of Telvix.
        StatusCase{"latin OK", Padded("OK"), TStatusKind::Unknown, "unknown", "OK", false},
        // The message saved as UTF-8 reads as other letters of 1251.
        StatusCase{"ok in UTF-8", Padded("ОК"), TStatusKind::Unknown, "unknown", "РћРљ", false},
        StatusCase{"a message cut short", Padded(ConnectionText.substr(0, 20)),
                   TStatusKind::Unknown, "unknown", "Не удается установит", false},
        StatusCase{"leading blank", Padded(" " + OkText), TStatusKind::Unknown, "unknown", " ОК",
                   false},
        StatusCase{"blanks only", Padded(""), TStatusKind::Unknown, "unknown", "", false},
        StatusCase{"empty", "", TStatusKind::Unknown, "unknown", "", false},
        StatusCase{"zero bytes", std::string(60, '\0'), TStatusKind::Unknown, "unknown",
                   std::string(60, '\0'), false}),
    [](const testing::TestParamInfo<StatusCase>& info) {
      // Test names may hold only letters, digits and underscores, so "ok of 59 bytes" becomes
      // "ok_of_59_bytes". The cast keeps std::isalnum away from negative char values. Titles must
      // stay distinct after this mapping.
      std::string name = info.param.Title;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A TYPE file that is absent differs from an empty one: its kind is missing rather than unknown,
// and its Size is 0.
TEST(DecodeStatusTest, NoFileIsMissing) {
  const TStatus status = DecodeStatus(std::nullopt);
  EXPECT_EQ(status.Kind, TStatusKind::Missing);
  EXPECT_STREQ(StatusKindName(status.Kind), "missing");
  EXPECT_EQ(status.Text, "");
  EXPECT_EQ(status.Size, 0u);
  EXPECT_FALSE(IsFailureMessage(status.Kind));
}

TEST(OneLineTextTest, ShowsControlCharactersSoTheTextStaysOnItsLine) {
  EXPECT_EQ(OneLineText("ОК"), "ОК");
  // The length 8 is given explicitly so the embedded zero byte does not end the string. Bytes
  // below 0x20 and 0x7F become \xHH in upper-case hex, while the UTF-8 letters above pass
  // unchanged.
  EXPECT_EQ(OneLineText(std::string("a\nb\r\0c\t\x7F", 8)), "a\\x0Ab\\x0D\\x00c\\x09\\x7F");
}

}  // namespace
