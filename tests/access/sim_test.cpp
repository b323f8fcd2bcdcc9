// The stand-in access library, driven through its exported functions with
// simulation files written to a temporary folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../../sim/tmaccess_exports.h"

namespace {

namespace fs = std::filesystem;

using Bytes16 = std::array<uint8_t, 16>;
using Bytes4 = std::array<uint8_t, 4>;

// Copies the record byte for byte, so a comparison covers the reserved bytes as well as Value and
// Flags; the packed record is sixteen bytes with no padding.
Bytes16 BytesOf(const TAPRec& record) {
  Bytes16 bytes;
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// The same for a status record, whose four bytes include the three reserved ones after State.
Bytes4 BytesOf(const TSPRec& record) {
  Bytes4 bytes;
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Records the caller had before the call: a pattern no answer contains.
template <typename Record>
std::vector<Record> Untouched(std::size_t count) {
  // Every byte of every record is set to 0xEE, so any byte a call writes with another value shows
  // up in StillUntouched.
  std::vector<Record> records(count);
  std::memset(records.data(), 0xEE, count * sizeof(Record));
  return records;
}

template <typename Record>
bool StillUntouched(const std::vector<Record>& records) {
  // Rebuilds the pattern at the same size and compares raw bytes, so one changed byte in any
  // record makes the result false.
  const std::vector<Record> before = Untouched<Record>(records.size());
  return std::memcmp(records.data(), before.data(), records.size() * sizeof(Record)) == 0;
}

// Each test gets a fresh folder from mkdtemp, which fills in the XXXXXX of the writable buffer in
// place; the simulation file and the journal both live there.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tmaccess-sim-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    simPath_ = dir_ / "sim.txt";
    journalPath_ = dir_ / "journal.txt";
    // Any TMACCESS_SIM the process had is kept so TearDown can put it back, since UseSim and
    // several tests overwrite or unset it.
    if (const char* old = std::getenv("TMACCESS_SIM")) savedSim_ = old;
  }

  // Leaves the library refusing every name with no journal, and the
  // environment as it was, for whatever runs next in this process.
  void TearDown() override {
    UseSim("");
    // The empty name is refused under the now empty file, and every tmInit rereads the file, so
    // this call is what resets the library; emptying the file must come first.
    tmInit("", "qzq");
    if (savedSim_) {
      setenv("TMACCESS_SIM", savedSim_->c_str(), 1);
    } else {
      unsetenv("TMACCESS_SIM");
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void UseSim(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // later tmInit reads it; binary mode keeps CR and NUL bytes as given.
    std::ofstream(simPath_, std::ios::binary) << text;
    setenv("TMACCESS_SIM", simPath_.c_str(), 1);
  }

  // A missing journal file gives no lines, since the first getline fails at once.
  std::vector<std::string> JournalLines() const {
    std::ifstream in(journalPath_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  fs::path simPath_;
  fs::path journalPath_;
  std::optional<std::string> savedSim_;
};

// Names match byte for byte, case and trailing blanks included; a bare * matches any non-empty
// name, while quoted "" and "*" are literal. A result after the name is kept as a full 32-bit
// value, so 0xFFFFFFFF arrives as -1. An exact name wins over * in either order, and of two lines
// for one name the later wins. The last case accepts a byte order mark, comments, blank and CRLF
// lines, tabs and a trailing remark.
TEST_F(SimTest, ServerNamesConnectWithTheirResult) {
  struct Case {
    const char* sim;
    std::string server;
    int32_t result;
  };
  const Case cases[] = {
      {"connect SRV\n", "SRV", 1},
      {"connect SRV\n", "srv", 0},
      {"connect SRV\n", "SRV ", 0},
      {"connect SRV\n", "", 0},
      {"", "SRV", 0},
      {"connect *\n", "anything at all", 1},
      {"connect *\n", "", 0},
      {"connect \"\"\n", "", 1},
      {"connect \"*\"\n", "other", 0},
      {"connect \"*\"\n", "*", 1},
      {"connect \"A B\\x01\\xC0\\\"\\\\\"\n", "A B\x01\xC0\"\\", 1},
      {"connect SRV 65537\n", "SRV", 65537},
      {"connect SRV 65536\n", "SRV", 65536},
      {"connect SRV 0xFFFFFFFF\n", "SRV", -1},
      {"connect SRV -2\n", "SRV", -2},
      {"connect * 5\nconnect SRV 7\n", "SRV", 7},
      {"connect * 5\nconnect SRV 7\n", "OTHER", 5},
      {"connect SRV 2\nconnect SRV 3\n", "SRV", 3},
      {"connect SRV 0\nconnect *\n", "SRV", 0},
      {"\xEF\xBB\xBF# comment\r\n\r\n  \t\nconnect\tSRV   # trailing remark\r\n", "SRV", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sim: " << c.sim << "server: " << c.server);
    UseSim(c.sim);
    EXPECT_EQ(tmInit(c.server.c_str(), "qzq"), c.result);
  }
}

TEST_F(SimTest, WithoutSimulationFileAnyNonEmptyNameConnectsAndGetsRecords) {
  // An unset variable and one set to the empty string behave alike: no file is read.
  for (const bool setButEmpty : {false, true}) {
    SCOPED_TRACE(setButEmpty ? "TMACCESS_SIM empty" : "TMACCESS_SIM unset");
    if (setButEmpty) {
      setenv("TMACCESS_SIM", "", 1);
    } else {
      unsetenv("TMACCESS_SIM");
    }
    // The empty name is refused even here; any other name connects, and the records equal those
    // RecordsFollowTheFormulaWithJunkInIgnoredBytes expects for address 1:2:3.
    EXPECT_EQ(tmInit("", "qzq"), 0);
    EXPECT_EQ(tmInit("any server", "qzq"), 1);
    TAdrRec adr[] = {{1, 2, 3}};
    TAPRec analog[1] = {};
    TSPRec status[1] = {};
    tmAnalogByList(1, adr, analog, "", 0);
    tmStatusByListEx(1, adr, status, "");
    EXPECT_EQ(BytesOf(analog[0]), (Bytes16{0x30, 0xA1, 0x74, 0x49, 0xA4, 0xA5, 0x82, 0xA7, 0xA8,
                                           0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF}));
    EXPECT_EQ(BytesOf(status[0]), (Bytes4{0x10, 0xB1, 0xB2, 0xB3}));
  }
}

// A changed result or name takes effect at the next tmInit, and after a refused tmInit the reads
// write nothing even though an earlier call connected.
TEST_F(SimTest, EachInitRereadsTheFile) {
  UseSim("connect SRV\n");
  ASSERT_EQ(tmInit("SRV", "qzq"), 1);
  UseSim("connect SRV 9\n");
  EXPECT_EQ(tmInit("SRV", "qzq"), 9);
  UseSim("connect OTHER\n");
  EXPECT_EQ(tmInit("SRV", "qzq"), 0);
  std::vector<TAPRec> analog = Untouched<TAPRec>(1);
  TAdrRec adr[] = {{1, 2, 3}};
  tmAnalogByList(1, adr, analog.data(), "", 0);
  EXPECT_TRUE(StillUntouched(analog)) << "records after a refused tmInit";
}

// A zero count with null pointers is journalled with each pointer shown as null and an empty
// address list.
TEST_F(SimTest, JournalForEmptyRequestsWithNullPointers) {
  UseSim("journal journal.txt\nconnect *\n");  // relative to the simulation file's folder
  ASSERT_EQ(tmInit("SRV", "qzq"), 1);
  tmAnalogByList(0, nullptr, nullptr, "", 0);
  tmStatusByListEx(0, nullptr, nullptr, "");
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "tmInit server=\"SRV\" arg2=\"qzq\" result=1",
                                "tmAnalogByList count=0 adr=null rec=null time=\"\" zero=0 adrs=",
                                "tmStatusByListEx count=0 adr=null rec=null time=\"\" adrs=",
                            }));
}

// The journal escapes quote, backslash, control bytes and bytes from 0x7F up as \xHH, keeping
// printable ASCII and the blank; an absolute quoted journal path works too.
TEST_F(SimTest, JournalForBatchesEscapesBytesAndSurvivesOddArguments) {
  UseSim("journal \"" + journalPath_.string() + "\"\nconnect *\n");
  ASSERT_EQ(tmInit("a\"b\\c\x01\x7F\xE9 d", "qzq"), 1);
  TAdrRec adr[] = {{1, 2, 3}, {65535, 0, 7}, {0, 0, 0}};
  std::vector<TAPRec> analog(3);
  std::vector<TSPRec> status(3);
  tmAnalogByList(3, adr, analog.data(), "2024-05-06 07:08:09\t\xFF", 0);
  tmStatusByListEx(3, adr, status.data(), "2024-05-06 07:08:09");
  // Nothing here may be dereferenced or written.
  tmAnalogByList(-1, adr, analog.data(), "", 0);
  tmStatusByListEx(2, adr, nullptr, "");
  tmAnalogByList(2, nullptr, analog.data(), nullptr, 5);
  tmInit(nullptr, nullptr);
  // The odd calls still leave journal lines: a negative count or a null address array lists no
  // addresses, a null record array still lists them, and a null time or server shows as null, the
  // null server getting result 0.
  EXPECT_EQ(
      JournalLines(),
      (std::vector<std::string>{
          "tmInit server=\"a\\x22b\\x5Cc\\x01\\x7F\\xE9 d\" arg2=\"qzq\" result=1",
          "tmAnalogByList count=3 adr=ptr rec=ptr time=\"2024-05-06 07:08:09\\x09\\xFF\" zero=0 "
          "adrs=1:2:3,65535:0:7,0:0:0",
          "tmStatusByListEx count=3 adr=ptr rec=ptr time=\"2024-05-06 07:08:09\" "
          "adrs=1:2:3,65535:0:7,0:0:0",
          "tmAnalogByList count=-1 adr=ptr rec=ptr time=\"\" zero=0 adrs=",
          "tmStatusByListEx count=2 adr=ptr rec=null time=\"\" adrs=1:2:3,65535:0:7",
          "tmAnalogByList count=2 adr=null rec=ptr time=null zero=5 adrs=",
          "tmInit server=null arg2=null result=0",
      }));
}

// Reserved bytes come back as the same fixed bytes in every answer, and Value holds the
// little-endian bits of the float nearest the formula's result; Flags and State vary with the
// address as each case lists.
TEST_F(SimTest, RecordsFollowTheFormulaWithJunkInIgnoredBytes) {
  struct Case {
    TAdrRec adr;
    std::array<uint8_t, 4> value;
    uint8_t flags;
    uint8_t state;
  };
  const Case cases[] = {
      // The value is the single nearest to F1 * 1000000 + F2 * 1000 + F3.
      {{1, 2, 3}, {0x30, 0xA1, 0x74, 0x49}, 0x82, 0x10},              // 1002003.0
      {{0, 0, 0}, {0x00, 0x00, 0x00, 0x00}, 0x00, 0x00},              // 0.0
      {{65535, 65535, 65535}, {0x9C, 0x61, 0x74, 0x51}, 0x85, 0xF5},  // 6.56006e10, rounded
      {{7, 8, 10}, {0x14, 0xDE, 0xD5, 0x4A}, 0x01, 0x53},             // 7008010.0
      {{4294, 967, 295}, {0x00, 0x00, 0x80, 0x4F}, 0x84, 0xE6},       // 4294967295 rounds to 2^32
      {{12, 1, 0}, {0xE8, 0x1E, 0x37, 0x4B}, 0x05, 0x57},             // 12001000.0
  };
  const std::size_t n = std::size(cases);
  std::vector<TAdrRec> adr;
  for (const Case& c : cases) adr.push_back(c.adr);
  // One record more than requested, which must stay as it was.
  std::vector<TAPRec> analog = Untouched<TAPRec>(n + 1);
  std::vector<TSPRec> status = Untouched<TSPRec>(n + 1);
  UseSim("connect SRV\n");
  ASSERT_EQ(tmInit("SRV", "qzq"), 1);
  tmAnalogByList(static_cast<int16_t>(n), adr.data(), analog.data(), "", 0);
  tmStatusByListEx(static_cast<int16_t>(n), adr.data(), status.data(), "");
  for (std::size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    // The packed fields are copied into plain unsigned values before the trace streams them.
    const TAdrRec at = c.adr;
    const unsigned f1 = at.Field1, f2 = at.Field2, f3 = at.Field3;
    SCOPED_TRACE(testing::Message() << "address " << f1 << ':' << f2 << ':' << f3);
    EXPECT_EQ(BytesOf(analog[i]),
              (Bytes16{c.value[0], c.value[1], c.value[2], c.value[3], 0xA4, 0xA5, c.flags, 0xA7,
                       0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF}));
    EXPECT_EQ(BytesOf(status[i]), (Bytes4{c.state, 0xB1, 0xB2, 0xB3}));
  }
  EXPECT_TRUE(StillUntouched(std::vector<TAPRec>(analog.begin() + n, analog.end())));
  EXPECT_TRUE(StillUntouched(std::vector<TSPRec>(status.begin() + n, status.end())));
}

// An override sets one field of one address: value takes a 32-bit pattern stored little-endian, so
// 0xDEADBEEF gives EF BE AD DE and -2 gives FE FF FF FF, and address fields take hex as in
// 0x4:5:6. Unnamed fields keep the formula, as do all fields of 1:2:4.
TEST_F(SimTest, OverridesReplaceOnlyTheFieldsTheyName) {
  UseSim(
      "connect SRV\n"
      "value 1:2:3 0xDEADBEEF\n"
      "flags 1:2:3 0x41\n"
      "state 1:2:3 0\n"
      "value 4:5:6 -2\n"
      "state 0x4:5:6 200\n"
      "flags 7:8:9 3\n"
      "value 7:8:9 1\n"
      "value 7:8:9 4294967295\n");  // the later line wins
  ASSERT_EQ(tmInit("SRV", "qzq"), 1);
  TAdrRec adr[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 4}};
  // Left uninitialised: the byte-wise comparisons below pass only if every byte of all four
  // records is written.
  TAPRec analog[4];
  TSPRec status[4];
  tmAnalogByList(4, adr, analog, "", 0);
  tmStatusByListEx(4, adr, status, "");
  const Bytes16 expected[] = {
      {0xEF, 0xBE, 0xAD, 0xDE, 0xA4, 0xA5, 0x41, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
       0xAF},
      {0xFE, 0xFF, 0xFF, 0xFF, 0xA4, 0xA5, 0x07, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
       0xAF},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xA4, 0xA5, 0x03, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
       0xAF},
      {0x40, 0xA1, 0x74, 0x49, 0xA4, 0xA5, 0x03, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
       0xAF},
  };
  const uint8_t states[] = {0, 200, 0x52, 0x11};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BytesOf(analog[i]), expected[i]);
    EXPECT_EQ(BytesOf(status[i]), (Bytes4{states[i], 0xB1, 0xB2, 0xB3}));
  }
}

// An unwritten address leaves both its analog and status records as they were while its neighbours
// are still written, even though a value line for it follows.
TEST_F(SimTest, AnUnwrittenAddressKeepsItsPlaceAsItWas) {
  UseSim("connect SRV\nunwritten 4:5:6\nvalue 4:5:6 9\n");
  ASSERT_EQ(tmInit("SRV", "qzq"), 1);
  TAdrRec adr[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  std::vector<TAPRec> analog = Untouched<TAPRec>(3);
  std::vector<TSPRec> status = Untouched<TSPRec>(3);
  tmAnalogByList(3, adr, analog.data(), "", 0);
  tmStatusByListEx(3, adr, status.data(), "");
  EXPECT_EQ(analog[0].Value[0], 0x30);  // 1002003.0 = 0x4974A130
  EXPECT_TRUE(StillUntouched(std::vector<TAPRec>{analog[1]}));
  EXPECT_EQ(analog[2].Value[0], 0x12);  // 7008009.0 = 0x4AD5DE12
  EXPECT_EQ(status[0].State, 0x10);
  EXPECT_TRUE(StillUntouched(std::vector<TSPRec>{status[1]}));
  EXPECT_EQ(status[2].State, 0x52);
}

// connect-norecords makes tmInit return its result, 65537 included, yet the reads write nothing,
// and an exact name with it wins over an earlier connect *. A refusal and a file with an unknown
// directive also leave the arrays alone.
TEST_F(SimTest, ReadsLeaveArraysAsTheyWereWithoutARecordWritingConnection) {
  struct Case {
    const char* sim;
    const char* server;
    int32_t result;
  };
  const Case cases[] = {
      {"connect-norecords SRV\n", "SRV", 1},
      {"connect-norecords * 65537\n", "SRV", 65537},
      {"connect * \nconnect-norecords SRV\n", "SRV", 1},
      {"connect OTHER\n", "SRV", 0},
      {"connect *\nconect *\n", "SRV", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sim);
    std::error_code ignored;
    fs::remove(journalPath_, ignored);
    UseSim(std::string("journal journal.txt\n") + c.sim);
    // Stderr is captured because the misspelt directive prints its one line there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tmInit(c.server, "qzq"), c.result);
    TAdrRec adr[] = {{1, 2, 3}, {4, 5, 6}};
    std::vector<TAPRec> analog = Untouched<TAPRec>(2);
    std::vector<TSPRec> status = Untouched<TSPRec>(2);
    tmAnalogByList(2, adr, analog.data(), "", 0);
    tmStatusByListEx(2, adr, status.data(), "");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(StillUntouched(analog));
    EXPECT_TRUE(StillUntouched(status));
    EXPECT_EQ(JournalLines().size(), 3u) << "the calls are journalled all the same";
  }
}

TEST_F(SimTest, BadSimulationInputMeansAnUnreachableServer) {
  enum Source { Text, MissingFile, Folder };
  struct Case {
    const char* name;
    Source source;
    std::string text;
    const char* problem;  // part of the one line on standard error
  };
  const std::string ok = "connect *\nconnect-norecords X\n";
  std::string manyComments;  // 5 MiB of valid lines
  // Each line is 2 + 61 + 1 = 64 bytes, and 5 * 1024 * 1024 / 64 = 81920 of them make 5242880
  // bytes, every line valid, so only the total size can be rejected.
  for (int i = 0; i < 5 * 1024 * 1024 / 64; ++i) manyComments += "# " + std::string(61, 'c') + "\n";
  const Case cases[] = {
      {"unknown directive", Text, ok + "conect SRV\n", "line 3: unknown directive \"conect\""},
      {"quoted directive", Text, ok + "\"connect\" SRV\n", "line 3: unknown directive"},
      {"result with junk", Text, ok + "connect SRV 12x\n", "line 3: malformed result \"12x\""},
      {"bare 0x", Text, ok + "connect SRV 0x\n", "malformed result"},
      {"result over 32 bits", Text, ok + "connect SRV 4294967296\n", "malformed result"},
      {"result below int32", Text, ok + "connect SRV -2147483649\n", "malformed result"},
      {"huge number", Text, ok + "connect SRV 99999999999999999999999999\n", "malformed result"},
      {"quoted number", Text, ok + "connect SRV \"1\"\n", "malformed result"},
      {"value over 32 bits", Text, ok + "value 1:2:3 0x100000000\n", "malformed value"},
      {"flags over a byte", Text, ok + "flags 1:2:3 256\n", "malformed byte \"256\""},
      {"negative state", Text, ok + "state 1:2:3 -1\n", "malformed byte"},
      {"two fields", Text, ok + "value 1:2 5\n", "malformed address \"1:2\""},
      {"four fields", Text, ok + "value 1:2:3:4 5\n", "malformed address"},
      {"field over 16 bits", Text, ok + "state 1:2:65536 5\n", "malformed address"},
      {"empty field", Text, ok + "state 1::3 5\n", "malformed address"},
      {"letters", Text, ok + "state a:b:c 5\n", "malformed address"},
      {"missing name", Text, ok + "connect\n", "line 3: connect takes"},
      {"extra word", Text, ok + "journal a b\n", "journal takes one path"},
      {"empty journal", Text, ok + "journal \"\"\n", "empty journal path"},
      {"missing number", Text, ok + "flags 1:2:3\n", "flags takes"},
      {"crash function", Text, ok + "crash tmFoo segv\n", "unknown function \"tmFoo\""},
      {"crash kind", Text, ok + "crash tmInit boom\n", "unknown crash kind \"boom\""},
      {"unterminated quote", Text, ok + "connect \"SRV\n", "unterminated quoted string"},
      {"bad escape", Text, ok + "connect \"\\q\"\n", "bad escape"},
      {"short escape", Text, ok + "connect \"\\x4\"\n", "bad escape"},
      {"quote in word", Text, ok + "connect S\"RV\n", "a quote inside an unquoted word"},
      {"text after quote", Text, ok + "connect \"S\"RV\n", "text right after a closing quote"},
      {"NUL byte", Text, ok + std::string("connect S\0RV\n", 13), "line 3: NUL byte"},
      {"stray CR", Text, ok + "connect S\rRV\n", "byte 0x0D is not printable ASCII"},
      {"binary garbage", Text, ok + "\x7F\x45\x4C\x46\x02\x01\x01\xFF\xFE\x80\n",
       "byte 0x7F is not printable ASCII"},
      {"raw high byte", Text, ok + "connect \xC0\n", "byte 0xC0"},
      {"huge line", Text, ok + "# " + std::string(100000, 'a') + "\n", "line 3: longer than"},
      {"huge file", Text, ok + manyComments, "larger than"},
      {"missing file", MissingFile, "", "cannot open"},
      {"a folder", Folder, "", "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseSim(c.text);
    // UseSim has written the file already; these point the variable at an absent name in the
    // folder, or at the folder itself.
    if (c.source == MissingFile) setenv("TMACCESS_SIM", (dir_ / "absent.txt").c_str(), 1);
    if (c.source == Folder) setenv("TMACCESS_SIM", dir_.c_str(), 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int32_t result = tmInit("SRV", "qzq");
    TAdrRec adr[] = {{1, 2, 3}};
    std::vector<TAPRec> analog = Untouched<TAPRec>(1);
    std::vector<TSPRec> status = Untouched<TSPRec>(1);
    tmAnalogByList(1, adr, analog.data(), "", 0);
    tmStatusByListEx(1, adr, status.data(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(StillUntouched(analog));
    EXPECT_TRUE(StillUntouched(status));
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("tmaccess stand-in: ", 0), 0u) << err;
    // The first newline must be the last byte; an empty err would also pass, as npos equals 0 - 1
    // wrapped, but the prefix check above rejects it.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "exactly one line: " << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
  }
}

// Directives count in file order up to the bad line: a journal named after it is never opened,
// while one named before it records tmInit, with result 0, and the calls that follow.
TEST_F(SimTest, AJournalNamedBeforeABadLineStillRecordsTheCalls) {
  testing::internal::CaptureStderr();
  UseSim("connect *\nbogus\njournal journal.txt\n");
  EXPECT_EQ(tmInit("SRV", "qzq"), 0);
  EXPECT_FALSE(fs::exists(journalPath_));

  UseSim("journal journal.txt\nconnect *\nbogus\n");
  EXPECT_EQ(tmInit("SRV", "qzq"), 0);
  tmStatusByListEx(0, nullptr, nullptr, "");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "tmInit server=\"SRV\" arg2=\"qzq\" result=0",
                                "tmStatusByListEx count=0 adr=null rec=null time=\"\" adrs=",
                            }));
}

// A journal in an absent folder gives one line on stderr across tmInit and the read, while tmInit
// still connects and the read still writes its record.
TEST_F(SimTest, AnUnwritableJournalIsReportedOnceAndChangesNothingElse) {
  UseSim("journal " + (dir_ / "no-such-folder" / "journal.txt").string() + "\nconnect *\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(tmInit("SRV", "qzq"), 1);
  TAdrRec adr[] = {{1, 2, 3}};
  // Zeroed first, so State 0x10 can only come from the read.
  TSPRec status[1] = {};
  tmStatusByListEx(1, adr, status, "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status[0].State, 0x10);
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_NE(err.find("tmaccess stand-in: cannot append to journal"), std::string::npos) << err;
}

}  // namespace
