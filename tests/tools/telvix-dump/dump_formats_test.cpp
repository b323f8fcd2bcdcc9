// The three forms of a snapshot's dump: table, CSV and JSON.
#include "telvix-dump/dump_formats.h"

#include <gtest/gtest.h>

#include "telvix-dump/text_table.h"

namespace {

// Builds a report whose status is the Ok kind with the text "ОК" and a byte count of 60, the count
// the JSON test expects back under "bytes"; problems and notes stay empty.
TSnapshotReport OkReport() {
  TSnapshotReport report;
  report.Status = {TStatusKind::Ok, "ОК", 60};
  return report;
}

// Fills only the fields an analog row uses; State keeps its default, and every format is expected
// to leave the state column empty for such rows.
TPointRow Analog(std::size_t position, std::optional<std::string> name,
                 std::optional<std::string> address, uint32_t bits,
                 std::optional<uint8_t> quality) {
  TPointRow row;
  row.List = TPointList::Analog;
  row.Position = position;
  row.Name = std::move(name);
  row.Address = std::move(address);
  row.Bits = bits;
  row.Quality = quality;
  return row;
}

// Status rows carry a State in place of Bits and Quality, which the CSV and JSON expectations show
// as empty fields or absent keys.
TPointRow Status(std::size_t position, std::optional<std::string> name,
                 std::optional<std::string> address, uint8_t state) {
  TPointRow row;
  row.List = TPointList::Status;
  row.Position = position;
  row.Name = std::move(name);
  row.Address = std::move(address);
  row.State = state;
  return row;
}

// A finite value with its quality, a value that is no number without DTI's
// record, and a status point without a configuration.
std::vector<TPointRow> SampleRows() {
  // 0x3FC00000 is the single 1.5 and 0x7F800000 is positive infinity, so the second row tests how
  // each format writes a value that is not finite; the status row has neither name nor address.
  return {Analog(1, "U1", "0:1:1", 0x3FC00000, 1),
          Analog(2, "Узел", "invalid", 0x7F800000, std::nullopt), Status(1, {}, {}, 200)};
}

TEST(DumpCsvTest, WritesTheTitleAndOneLinePerPoint) {
  // Nine columns in a fixed order; the infinite value is written as inf here, a missing quality
  // and the unused state of analog rows become empty fields, and the status row leaves float,
  // int32, hex and quality empty.
  EXPECT_EQ(FormatDumpCsv(SampleRows()),
            "list,position,name,address,float,int32,hex,quality,state\n"
            "analog,1,U1,0:1:1,1.5,1069547520,3FC00000,1,\n"
            "analog,2,Узел,invalid,inf,2139095040,7F800000,,\n"
            "status,1,,,,,,,200\n");
  // An empty row list still yields the header line.
  EXPECT_EQ(FormatDumpCsv({}), "list,position,name,address,float,int32,hex,quality,state\n");
}

struct NameCase {
  std::string Name;
  std::string Field;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.Name);
}

class CsvNameTest : public testing::TestWithParam<NameCase> {};

// Only the name varies; taking the text after the first newline drops the header, so the
// comparison sees the one data line.
TEST_P(CsvNameTest, QuotesWhatWouldSplitTheField) {
  const std::string csv = FormatDumpCsv({Status(1, GetParam().Name, "0:3:1", 5)});
  EXPECT_EQ(csv.substr(csv.find('\n') + 1), "status,1," + GetParam().Field + ",0:3:1,,,,,5\n");
}

// A comma, a double quote or a trailing space makes the field quoted, and inner quotes are
// doubled, so "q" with its quotes becomes six quote characters around q; a semicolon, an inner
// space and Cyrillic text pass unchanged.
INSTANTIATE_TEST_SUITE_P(Names, CsvNameTest,
                         testing::Values(NameCase{"B1", "B1"}, NameCase{"a;b", "a;b"},
                                         NameCase{"Выкл", "Выкл"}, NameCase{"a,b", "\"a,b\""},
                                         NameCase{"a\"b", "\"a\"\"b\""},
                                         NameCase{"\"q\"", "\"\"\"q\"\"\""}, NameCase{"a b", "a b"},
                                         NameCase{"a ", "\"a \""}));

TEST(DumpJsonTest, WritesStatusProblemsNotesAndPoints) {
  TSnapshotReport report = OkReport();
  report.Problems = {"TYPE holds no message Telvix writes: \"x\"", "TI is missing"};
  report.Notes = {"TS is present"};
  const std::vector<TPointRow> rows = SampleRows();
  // The backslashes in this Windows path must come out doubled in the JSON string.
  const TDumpView view{report, rows, std::string("C:\\dir\\Telvix.ini")};
  // Keys come in the order status, configuration, problems, notes, points, each point on a line of
  // its own with no comma after the last; the infinite value becomes null under "float" while
  // int32 and hex still show its bits, and the status row has a "state" key in place of the value
  // keys.
  EXPECT_EQ(FormatDumpJson(view),
            "{\n"
            "  \"status\": {\"kind\": \"ok\", \"text\": \"ОК\", \"bytes\": 60},\n"
            "  \"configuration\": \"C:\\\\dir\\\\Telvix.ini\",\n"
            "  \"problems\": [\n"
            "    \"TYPE holds no message Telvix writes: \\\"x\\\"\",\n"
            "    \"TI is missing\"\n"
            "  ],\n"
            "  \"notes\": [\n"
            "    \"TS is present\"\n"
            "  ],\n"
            "  \"points\": [\n"
            "    {\"list\": \"analog\", \"position\": 1, \"name\": \"U1\", \"address\": \"0:1:1\", "
            "\"float\": 1.5, \"int32\": 1069547520, \"hex\": \"3FC00000\", \"quality\": 1},\n"
            "    {\"list\": \"analog\", \"position\": 2, \"name\": \"Узел\", \"address\": "
            "\"invalid\", \"float\": null, \"int32\": 2139095040, \"hex\": \"7F800000\", "
            "\"quality\": null},\n"
            "    {\"list\": \"status\", \"position\": 1, \"name\": null, \"address\": null, "
            "\"state\": 200}\n"
            "  ]\n"
            "}\n");
}

TEST(DumpJsonTest, WritesNullsForAMissingStatusAndNoConfiguration) {
  // A default report reads as a missing status, whose text and byte count are written as null
  // rather than as empty values; empty arrays stay on one line.
  const TSnapshotReport report;
  const std::vector<TPointRow> rows;
  EXPECT_EQ(FormatDumpJson({report, rows, std::nullopt}),
            "{\n"
            "  \"status\": {\"kind\": \"missing\", \"text\": null, \"bytes\": null},\n"
            "  \"configuration\": null,\n"
            "  \"problems\": [],\n"
            "  \"notes\": [],\n"
            "  \"points\": []\n"
            "}\n");
}

class JsonNameTest : public testing::TestWithParam<NameCase> {};

// The value is searched for between its key and the following "address" key, so the test sees
// exactly how it was escaped.
TEST_P(JsonNameTest, EscapesQuotesBackslashesAndControlCharacters) {
  const TSnapshotReport report = OkReport();
  const std::vector<TPointRow> rows = {Status(1, GetParam().Name, "0:3:1", 5)};
  const std::string json = FormatDumpJson({report, rows, std::nullopt});
  EXPECT_NE(json.find("\"name\": " + GetParam().Field + ", \"address\""), std::string::npos)
      << json;
}

INSTANTIATE_TEST_SUITE_P(
    Names, JsonNameTest,
    testing::Values(NameCase{"B1", "\"B1\""}, NameCase{"Выкл", "\"Выкл\""},
                    NameCase{"a\"b", "\"a\\\"b\""}, NameCase{"a\\b", "\"a\\\\b\""},
                    NameCase{"\\\"", "\"\\\\\\\"\""}, NameCase{"a/b'", "\"a/b'\""},
                    NameCase{std::string("\0", 1), "\"\\u0000\""},
                    NameCase{"\x01\t\n\r\x1F", "\"\\u0001\\u0009\\u000a\\u000d\\u001f\""},
                    NameCase{"\x7F", "\"\x7F\""}));

// The summary comes first, then one empty line, then the table; numeric columns are right-aligned,
// and a row ends at its last non-empty cell, so the second analog row stops after its hex with no
// trailing spaces.
TEST(DumpTableTest, WritesTheSummaryAndAlignedColumns) {
  TSnapshotReport report = OkReport();
  report.Problems = {"TI is missing"};
  report.Notes = {"TS is present"};
  const std::vector<TPointRow> rows = SampleRows();
  EXPECT_EQ(FormatDumpTable({report, rows, std::string("/etc/Telvix.ini")}),
            "TYPE: \"ОК\": the snapshot was taken\n"
            "configuration: /etc/Telvix.ini\n"
            "problem: TI is missing\n"
            "note: TS is present\n"
            "\n"
            "list    position  name  address  float       int32  hex       quality  state\n"
            "analog         1  U1    0:1:1      1.5  1069547520  3FC00000        1\n"
            "analog         2  Узел  invalid    inf  2139095040  7F800000\n"
            "status         1                                                         200\n");
}

// Title is only what PrintTo shows for a failing case; Status and Configuration are the inputs and
// Summary the exact expected text.
struct SummaryCase {
  const char* Title;
  TStatus Status;
  std::optional<std::string> Configuration;
  std::string Summary;
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << c.Title;
}

class DumpSummaryTest : public testing::TestWithParam<SummaryCase> {};

// Each case checks the summary twice: alone, and as the whole table when there are no rows.
TEST_P(DumpSummaryTest, TellsTheStatusAndTheConfiguration) {
  TSnapshotReport report;
  report.Status = GetParam().Status;
  const std::vector<TPointRow> rows;
  const TDumpView view{report, rows, GetParam().Configuration};
  EXPECT_EQ(FormatDumpSummary(view), GetParam().Summary);
  // Without points the table is the summary alone.
  EXPECT_EQ(FormatDumpTable(view), GetParam().Summary);
}

// The line written when no configuration path is known.
const char* const NoConfiguration =
    "configuration: none (names need --ini, or Telvix.ini beside telvix-dump)\n";

// Known kinds add an explanation after the quoted text, Unknown shows the text alone and Missing
// shows (none); the last case shows a line break and a NUL written as \x escapes with two
// uppercase hex digits, so each item keeps one line.
INSTANTIATE_TEST_SUITE_P(
    Statuses, DumpSummaryTest,
    testing::Values(
        SummaryCase{"missing",
                    {TStatusKind::Missing, "", 0},
                    std::nullopt,
                    std::string("TYPE: (none)\n") + NoConfiguration},
        SummaryCase{"connection",
                    {TStatusKind::Connection, "Не удается установить соединение с сервером", 60},
                    "bin/Telvix.ini",
                    "TYPE: \"Не удается установить соединение с сервером\": the server did not "
                    "accept the connection; no snapshot\nconfiguration: bin/Telvix.ini\n"},
        SummaryCase{"unknown",
                    {TStatusKind::Unknown, "x", 1},
                    std::nullopt,
                    std::string("TYPE: \"x\"\n") + NoConfiguration},
        // A damaged status file keeps the summary's lines apart.
        SummaryCase{"line break",
                    {TStatusKind::Unknown, std::string("O\nK\0", 4), 4},
                    std::nullopt,
                    std::string("TYPE: \"O\\x0AK\\x00\"\n") + NoConfiguration}));

// Widths count characters, not bytes, so Cyrillic names keep the columns straight.
TEST(TextTableTest, AlignsColumnsByCharacters) {
  // A column marked true is right-aligned and columns are separated by two spaces; the
  // four-character Cyrillic name pads like the four-letter header although it takes eight UTF-8
  // bytes.
  EXPECT_EQ(FormatTextTable({{"name"}, {"n", true}}, {{"Узел", "7"}, {"a", "100"}}),
            "name    n\n"
            "Узел    7\n"
            "a     100\n");
  // The last column is left-aligned and not padded, so a row of empty cells comes out as an empty
  // line.
  EXPECT_EQ(FormatTextTable({{"n", true}, {"name"}}, {{"7", "Узел"}, {"100", "a"}, {"", ""}}),
            "  n  name\n"
            "  7  Узел\n"
            "100  a\n"
            "\n");
}

}  // namespace
