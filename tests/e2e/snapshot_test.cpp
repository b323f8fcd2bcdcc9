// The snapshot: batched reads as the journal shows them, and the data files
// TI, DTI and TS byte for byte, computed from the stand-in's record formula.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// A three-part point address; AddressText renders it as "F1:F2:F3". IniFor and the sim script both
// use that form, and the journal shows it too.
struct TPoint {
  unsigned F1, F2, F3;
};

std::string AddressText(const TPoint& p) {
  return std::to_string(p.F1) + ":" + std::to_string(p.F2) + ":" + std::to_string(p.F3);
}

// count distinct points; analog ones have F1 = 1, status ones F1 = 2.
std::vector<TPoint> MakePoints(unsigned f1, int count) {
  // F2 is i / 1000 and F3 is i % 1000, so every index gives a different pair. For example, i =
  // 1234 gives 1:1:234 and i = 5 gives 1:0:5.
  std::vector<TPoint> points;
  for (int i = 0; i < count; ++i) {
    points.push_back({f1, static_cast<unsigned>(i / 1000), static_cast<unsigned>(i % 1000)});
  }
  return points;
}

std::string IniFor(const std::vector<TPoint>& analog, const std::vector<TPoint>& status) {
  // Lines end in CRLF, and the keys are numbered A0, A1, … and S0, S1, …, so each key is unique.
  // The lists are written in vector order. ServerName tm1 matches the "connect tm1" line that the
  // tests put in the sim script.
  std::string text = "[Server]\r\nServerName=tm1\r\n[.TI]\r\n";
  for (std::size_t i = 0; i < analog.size(); ++i) {
    text += "A" + std::to_string(i) + "=" + AddressText(analog[i]) + "\r\n";
  }
  text += "[.TS]\r\n";
  for (std::size_t i = 0; i < status.size(); ++i) {
    text += "S" + std::to_string(i) + "=" + AddressText(status[i]) + "\r\n";
  }
  return text;
}

// The stand-in's records for an address without overrides.
uint32_t SimValue(const TPoint& p) {
  // The address becomes a decimal number, and the record is that number's float bits. The
  // arithmetic is done in unsigned long long before the float conversion. For example, 1:0:5 gives
  // 1000005.0f. That value is below 2^24, so the float holds it exactly. memcpy copies the bits
  // without aliasing the float.
  const auto single = static_cast<float>(p.F1 * 1000000ull + p.F2 * 1000ull + p.F3);
  uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  return bits;
}
uint8_t SimFlags(const TPoint& p) {
  // The low two bits are (F1+F2+F3) % 4. Bit 0x04 is set when F2 is odd, and 0x80 when F3 is odd.
  // For example, 1:0:5 gives 6 % 4 = 2, plus 0x80, so 0x82. FormulaFiles keeps only the low two
  // bits, so 0x82 becomes quality 1.
  return static_cast<uint8_t>((p.F1 + p.F2 + p.F3) % 4 | (p.F2 % 2 ? 0x04 : 0) |
                              (p.F3 % 2 ? 0x80 : 0));
}
uint8_t SimState(const TPoint& p) {
  // The sum is truncated to 8 bits. For example, 2:0:300 gives 14 + 300 = 314, which stored as a
  // byte is 58.
  return static_cast<uint8_t>(7 * p.F1 + 3 * p.F2 + p.F3);
}

std::string LittleEndian(uint32_t value) {
  std::string bytes;
  // The least significant byte comes first whatever the host byte order is, so 0x12345678 gives
  // the bytes 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Each file starts with a header of zero bytes: 4 for TI, 1 for DTI and 1 for TS. Records follow
// the header, so record i sits at offset 4 + 4i in TI and at 1 + i in DTI and TS.
struct TExpectedFiles {
  std::string TI = std::string(4, '\0');
  std::string DTI = std::string(1, '\0');
  std::string TS = std::string(1, '\0');
};

// Builds the expected files for a run whose sim script overrides no address. A DTI byte is 1 when
// either of the two low flag bits is set and 0 otherwise. TS takes the state byte unchanged.
TExpectedFiles FormulaFiles(const std::vector<TPoint>& analog, const std::vector<TPoint>& status) {
  TExpectedFiles files;
  for (const TPoint& p : analog) {
    files.TI += LittleEndian(SimValue(p));
    files.DTI += static_cast<char>((SimFlags(p) & 3) != 0);
  }
  for (const TPoint& p : status) files.TS += static_cast<char>(SimState(p));
  return files;
}

void ExpectFiles(const fs::path& dir, const TExpectedFiles& files) {
  // EXPECT rather than ASSERT, so that a mismatch in every file is reported, not only the first.
  EXPECT_EQ(ReadBytes(dir / "TI"), files.TI);
  EXPECT_EQ(ReadBytes(dir / "DTI"), files.DTI);
  EXPECT_EQ(ReadBytes(dir / "TS"), files.TS);
}

// One read request as the journal tells it.
struct TRequest {
  std::string Function;
  // Stays -1 until it is parsed from the journal line.
  int Count = -1;
  bool NullAdr = false;
  bool NullRec = false;
  std::string Time;  // with its quotes, or null
  std::string Adrs;
};

std::string FieldAfter(const std::string& line, const std::string& key, char end = ' ') {
  // The search includes the leading space, so the key only matches as a whole field after a blank.
  // The result runs up to `end`. When `end` is absent, find gives npos and substr takes the rest
  // of the line. For example, "tmAnalogByList count=3 adr=…" with key "count=" gives "3".
  const std::size_t start = line.find(" " + key);
  if (start == std::string::npos) return "<missing>";
  const std::size_t from = start + 1 + key.size();
  return line.substr(from, line.find(end, from) - from);
}

std::vector<TRequest> ReadRequests(const std::vector<std::string>& journal) {
  std::vector<TRequest> requests;
  for (const std::string& line : journal) {
    // Only read requests are compared, so the connection line is dropped.
    if (line.rfind("tmInit ", 0) == 0) continue;
    TRequest r;
    r.Function = line.substr(0, line.find(' '));
    // A missing count gives "<missing>", which stoi rejects by throwing, so the test fails instead
    // of reading a wrong number.
    r.Count = std::stoi(FieldAfter(line, "count="));
    r.NullAdr = FieldAfter(line, "adr=") == "null";
    r.NullRec = FieldAfter(line, "rec=") == "null";
    const std::string time = FieldAfter(line, "time=");
    // A time that is not null is read again, from its opening quote to its closing one. A plain
    // blank-ended read would cut "25.12.2023 14:30:00" at its space. The quotes are put back so
    // the result can be compared directly with the expected strings.
    r.Time = time == "null" ? time : "\"" + FieldAfter(line, "time=\"", '"') + "\"";
    // adrs is taken as the last field: everything after it, to the end of the line.
    r.Adrs = line.substr(line.find(" adrs=") + 6);
    requests.push_back(r);
  }
  return requests;
}

// The requests a list of points must take, in order.
std::vector<TRequest> ExpectedRequests(const std::string& function,
                                       const std::vector<TPoint>& points, const std::string& time) {
  std::vector<int> sizes;
  const int n = static_cast<int>(points.size());
  // Up to 300 points go in one request. Above that come full batches of 300 and then the
  // remainder, even when the remainder is zero. For example, 750 gives 300, 300, 150; 600 gives
  // 300, 300, 0; 301 gives 300, 1; and 0 gives a single empty request.
  if (n <= 300) {
    sizes.push_back(n);
  } else {
    for (int k = 0; k < n / 300; ++k) sizes.push_back(300);
    sizes.push_back(n % 300);
  }
  std::vector<TRequest> requests;
  int first = 0;
  for (const int size : sizes) {
    // A request for zero records is expected to pass null address and record pointers, with an
    // empty address list.
    TRequest r{function, size, size == 0, size == 0, time, ""};
    for (int i = first; i < first + size; ++i) {
      // The addresses are comma-separated with no leading comma, in list order starting at
      // `first`.
      r.Adrs += (i > first ? "," : "") + AddressText(points[static_cast<std::size_t>(i)]);
    }
    first += size;
    requests.push_back(r);
  }
  return requests;
}

void ExpectRequests(const std::vector<TRequest>& actual, const std::vector<TRequest>& expected) {
  // The sizes must match before the loop indexes both vectors. SCOPED_TRACE then tags each failure
  // with its request index.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "request " << i);
    EXPECT_EQ(actual[i].Function, expected[i].Function);
    EXPECT_EQ(actual[i].Count, expected[i].Count);
    EXPECT_EQ(actual[i].NullAdr, expected[i].NullAdr);
    EXPECT_EQ(actual[i].NullRec, expected[i].NullRec);
    EXPECT_EQ(actual[i].Time, expected[i].Time);
    EXPECT_EQ(actual[i].Adrs, expected[i].Adrs);
  }
}

std::vector<TRequest> BothLists(const std::vector<TPoint>& analog,
                                const std::vector<TPoint>& status, const std::string& time) {
  // Every analog request comes before the first status request.
  std::vector<TRequest> all = ExpectedRequests("tmAnalogByList", analog, time);
  for (const TRequest& r : ExpectedRequests("tmStatusByListEx", status, time)) all.push_back(r);
  return all;
}

// Lists of every size that changes the batching, and each kind alone.
struct SizeCase {
  int Analog;
  int Status;
};

// gtest uses this overload to name the parameter in test output.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.Analog << " analog, " << c.Status << " status";
}

class SnapshotSizeTest : public TelvixTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(SnapshotSizeTest, ReadsInBatchesAndWritesEveryValueInListOrder) {
  const std::vector<TPoint> analog = MakePoints(1, GetParam().Analog);
  const std::vector<TPoint> status = MakePoints(2, GetParam().Status);
  WriteIni(IniFor(analog, status));
  // With no overrides, every value comes from the formula.
  WriteSim("connect tm1\n");

  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(result.Stderr, "");
  ExpectFiles(Out, FormulaFiles(analog, status));
  // Once the data files are written, the status file holds the success bytes.
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
  // Without a time argument every request passes an empty string, never null.
  ExpectRequests(ReadRequests(JournalLines()), BothLists(analog, status, "\"\""));
}

// 300 is exactly one batch, 301 adds a one-point batch, and 600 ends with an empty batch. 750
// leaves a remainder of 150, and 301/750 mixes the two shapes. {3,0} and {0,5} test each kind
// alone, with the other list sent as one empty request.
INSTANTIATE_TEST_SUITE_P(Sizes, SnapshotSizeTest,
                         testing::Values(SizeCase{3, 0}, SizeCase{0, 5}, SizeCase{1, 1},
                                         SizeCase{300, 300}, SizeCase{301, 301}, SizeCase{600, 600},
                                         SizeCase{750, 750}, SizeCase{301, 750}));

// 301 analog points make two analog requests and 2 status points make one. Each request must carry
// the argument 14:30:00:25:12:2023 as "25.12.2023 14:30:00".
TEST_F(TelvixTest, EveryRequestCarriesTheRequestTime) {
  const std::vector<TPoint> analog = MakePoints(1, 301);
  const std::vector<TPoint> status = MakePoints(2, 2);
  WriteIni(IniFor(analog, status));
  WriteSim("connect tm1\n");
  const TRunResult result = Run({Out.string(), "14:30:00:25:12:2023"});
  EXPECT_EQ(result.ExitCode, 0);
  ExpectRequests(ReadRequests(JournalLines()),
                 BothLists(analog, status, "\"25.12.2023 14:30:00\""));
}

TEST_F(TelvixTest, FlagsReduceToOneBitAndValuesAndStatesPassUnchanged) {
  struct AnalogCase {
    uint32_t Value;
    uint8_t Flags;
    char Quality;
  };
  // Quality is the expected DTI byte. 0x04 and 0xFC have both low bits clear, so they give 0. 0x81
  // has bit 0 set, so it gives 1. Bits outside the low two never count.
  const AnalogCase analogCases[] = {
      {0x12345678, 0x00, 0}, {0xFFFFFFFF, 0x04, 0}, {0x80000000, 0xFC, 0}, {0x00000001, 0x01, 1},
      {0xA5A5A5A5, 0x02, 1}, {0x7F00FF01, 0x03, 1}, {0x00000000, 0x81, 1},
  };
  const uint8_t states[] = {0x05, 0xFF, 0x00, 0x80, 0x01};
  const std::vector<TPoint> analog = MakePoints(1, std::size(analogCases));
  const std::vector<TPoint> status = MakePoints(2, std::size(states));
  std::string sim = "connect tm1\n";
  TExpectedFiles expected;
  for (std::size_t i = 0; i < analog.size(); ++i) {
    // Each analog point gets a value line and a flags line in decimal, naming its address. The
    // program must copy the value verbatim into TI.
    sim += "value " + AddressText(analog[i]) + " " + std::to_string(analogCases[i].Value) + "\n";
    sim += "flags " + AddressText(analog[i]) + " " + std::to_string(analogCases[i].Flags) + "\n";
    expected.TI += LittleEndian(analogCases[i].Value);
    expected.DTI += analogCases[i].Quality;
  }
  for (std::size_t i = 0; i < status.size(); ++i) {
    // The state byte must reach TS unchanged. The cases include 0xFF and 0x80.
    sim += "state " + AddressText(status[i]) + " " + std::to_string(states[i]) + "\n";
    expected.TS += static_cast<char>(states[i]);
  }
  WriteIni(IniFor(analog, status));
  WriteSim(sim);

  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, 0);
  // The stand-in fills the bytes the program must not read with junk.
  ExpectFiles(Out, expected);
}

TEST_F(TelvixTest, EarlierLongerDataFilesEndAtTheirNewLength) {
  // The pre-filled 5000 bytes of 0x7F are longer than any new file. Exact equality afterwards
  // shows that the files were truncated, not overwritten in place.
  for (const char* name : {"TI", "DTI", "TS", "TYPE"}) {
    WriteBytes(Out / name, std::string(5000, '\x7F'));
  }
  const std::vector<TPoint> analog = MakePoints(1, 3);
  const std::vector<TPoint> status = MakePoints(2, 2);
  WriteIni(IniFor(analog, status));
  WriteSim("connect tm1\n");
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  ExpectFiles(Out, FormulaFiles(analog, status));
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
}

TEST_F(TelvixTest, AMissingOutputDirIsCreatedWhenItsParentExists) {
  const std::vector<TPoint> analog = MakePoints(1, 2);
  const std::vector<TPoint> status = MakePoints(2, 2);
  WriteIni(IniFor(analog, status));
  WriteSim("connect tm1\n");
  // Out/new does not exist yet, but its parent Out does.
  const fs::path dir = Out / "new";
  EXPECT_EQ(Run({dir.string()}).ExitCode, 0);
  ExpectFiles(dir, FormulaFiles(analog, status));
  EXPECT_EQ(ReadBytes(dir / "TYPE"), OkBytes());
}

// 750 analog points span three batches. Even with no record written by the library, every file
// keeps its full length: the header plus one zeroed record per point.
TEST_F(TelvixTest, ALibraryThatWritesNoRecordsGivesZerosForListsOfAnyLength) {
  const std::vector<TPoint> analog = MakePoints(1, 750);
  const std::vector<TPoint> status = MakePoints(2, 5);
  WriteIni(IniFor(analog, status));
  WriteSim("connect-norecords tm1\n");
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  EXPECT_EQ(ReadBytes(Out / "TI"), std::string(4 + 4 * 750, '\0'));
  EXPECT_EQ(ReadBytes(Out / "DTI"), std::string(1 + 750, '\0'));
  EXPECT_EQ(ReadBytes(Out / "TS"), std::string(1 + 5, '\0'));
  EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
}

// A record the library leaves unwritten in a later batch must not carry the
// record an earlier batch left at the same buffer position.
TEST_F(TelvixTest, AnUnwrittenRecordInALaterBatchIsZero) {
  const std::vector<TPoint> analog = MakePoints(1, 750);
  // Analog batches cover 0–299, 300–599 and 600–749. The 601 status points give 300, 300 and a
  // one-point batch at index 600.
  const std::vector<TPoint> status = MakePoints(2, 601);
  // Positions 300 and 450 are in the second batch, 600 and 749 in the remainder.
  const std::size_t unwritten[] = {300, 450, 600, 749};
  std::string sim = "connect tm1\n";
  TExpectedFiles expected = FormulaFiles(analog, status);
  for (const std::size_t i : unwritten) {
    sim += "unwritten " + AddressText(analog[i]) + "\n";
    // Four zero bytes at offset 4 + 4i. For example, i = 300 gives offset 1204.
    expected.TI.replace(4 + 4 * i, 4, 4, '\0');
    expected.DTI[1 + i] = '\0';
    // Index 749 is past the 601 status points, so only 300, 450 and 600 are unwritten in TS.
    if (i < status.size()) {
      sim += "unwritten " + AddressText(status[i]) + "\n";
      expected.TS[1 + i] = '\0';
    }
  }
  WriteIni(IniFor(analog, status));
  WriteSim(sim);
  EXPECT_EQ(Run({Out.string()}).ExitCode, 0);
  ExpectFiles(Out, expected);
}

// A run that fails once the reads have begun leaves no status file, so an
// earlier "ОК" cannot vouch for it.
struct StaleSuccessCase {
  const char* Name;
  const char* Sim;
  // The exception class name that the message must report.
  const char* Kind;
};

void PrintTo(const StaleSuccessCase& c, std::ostream* os) {
  *os << c.Name;
}

class StaleSuccessTest : public TelvixTest, public testing::WithParamInterface<StaleSuccessCase> {};

TEST_P(StaleSuccessTest, AFailedSnapshotLeavesNoStatusFile) {
  WriteValidIni();
  WriteSim(GetParam().Sim);
  // The status file is preset to success, so the test shows that the failed run removes it.
  WriteBytes(Out / "TYPE", OkBytes());
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(
      result.Stdout.rfind(
          std::string("Exception ") + GetParam().Kind + " in module " + LibraryName() + " at ", 0),
      0u)
      << result.Stdout;
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StaleSuccessTest,
    testing::Values(StaleSuccessCase{"CrashInAnalogRead",
                                     "connect tm1\ncrash tmAnalogByList segv\n",
                                     "EAccessViolation"},
                    StaleSuccessCase{"CrashInStatusRead",
                                     "connect tm1\ncrash tmStatusByListEx ill\n",
                                     "EIllegalInstruction"}));

// The data files' failures: the message, and what each file holds afterwards.
enum class TState { Earlier, Complete, Absent, Kept };

struct DataFailureCase {
  const char* Name;
  // Prepares out; sets the OutputDir argument and, when not -1, a file-size limit.
  void (*Prepare)(const fs::path& out, fs::path& dir, long& sizeLimit);
  const char* Text;
  // The expected outcome for each data file after the failure.
  TState TI, DTI, TS;
  std::optional<std::size_t> PartialTI;  // TI's length when it is cut short
};

void PrintTo(const DataFailureCase& c, std::ostream* os) {
  *os << c.Name;
}

// 20 analog points give TI 4 + 80 = 84 bytes, DTI 21 and TS 5. The limits 48 and 50 both fall
// inside TI. 48 = 4 + 4·11 ends exactly after the eleventh record, and 50 is two bytes into the
// twelfth.
constexpr int FailureAnalog = 20;
constexpr int FailureStatus = 4;

void PlaceEarlier(const fs::path& dir) {
  // "earlier TI" and the like mark the files that the run has not touched.
  for (const char* name : {"TI", "DTI", "TS"})
    WriteBytes(dir / name, std::string("earlier ") + name);
}

class DataFileFailureTest : public TelvixTest,
                            public testing::WithParamInterface<DataFailureCase> {};

TEST_P(DataFileFailureTest, EndsWithTheIoErrorAndLeavesTheFilesAsFarAsTheyGot) {
  const DataFailureCase& c = GetParam();
  const std::vector<TPoint> analog = MakePoints(1, FailureAnalog);
  const std::vector<TPoint> status = MakePoints(2, FailureStatus);
  WriteIni(IniFor(analog, status));
  WriteSim("connect tm1\n");
  PlaceEarlier(Out);
  WriteBytes(Out / "TYPE", OkBytes());
  fs::path dir = Out;
  // Prepare may point the run at another directory, set the harness's FileSizeLimit, or replace a
  // file in out.
  c.Prepare(Out, dir, FileSizeLimit);
  // The earlier files and their "ОК" stay in out/ when the run writes elsewhere.
  CheckOkInOut = dir == Out;
  if (OnWindows() && FileSizeLimit >= 0) {
    GTEST_SKIP() << "a file-size limit is a Linux resource limit; Windows has none";
  }

  const TRunResult result = Run({dir.string()});

  // The run must end by its own error exit with code 1, not by a signal.
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), c.Text);
  const TExpectedFiles complete = FormulaFiles(analog, status);
  // The file names and completeBytes are listed in the same TI, DTI, TS order, so index i pairs
  // them.
  const std::pair<const char*, TState> files[] = {{"TI", c.TI}, {"DTI", c.DTI}, {"TS", c.TS}};
  const std::string* completeBytes[] = {&complete.TI, &complete.DTI, &complete.TS};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& [name, state] = files[i];
    SCOPED_TRACE(name);
    const fs::path path = dir / name;
    switch (state) {
      case TState::Earlier:
        EXPECT_EQ(ReadBytes(path), std::string("earlier ") + name);
        break;
      case TState::Complete:
        EXPECT_EQ(ReadBytes(path), *completeBytes[i]);
        break;
      case TState::Absent:
        EXPECT_FALSE(fs::exists(path));
        break;
      case TState::Kept:  // the failing file is left to the test's own check
        break;
    }
  }
  if (c.PartialTI) {
    // With a size limit, TI holds exactly the first limit bytes of its complete form.
    EXPECT_EQ(ReadBytes(dir / "TI"), complete.TI.substr(0, *c.PartialTI));
  }
  // An earlier "ОК" in the output directory is gone.
  EXPECT_FALSE(fs::exists(dir / "TYPE"));
}

void LinkToFull(const fs::path& path) {
  // create_symlink fails on an existing path, so the earlier file is removed first. On Linux,
  // writes to /dev/full fail for lack of space.
  fs::remove(path);
  fs::create_symlink("/dev/full", path);
}

// The expected states show the files written in the order TI, DTI, TS. A failing file leaves the
// earlier files complete and the later ones as they were.
INSTANTIATE_TEST_SUITE_P(
    Failures, DataFileFailureTest,
    testing::Values(
        DataFailureCase{
            "OutputDirAndParentMissing",
            [](const fs::path& out, fs::path& dir, long&) { dir = out / "missing" / "deeper"; },
            "Invalid filename.", TState::Absent, TState::Absent, TState::Absent, std::nullopt},
        DataFailureCase{"OutputDirIsAPlainFile",
                        [](const fs::path& out, fs::path& dir, long&) {
                          dir = out / "plain";
                          // The output path names an existing regular file, not a directory.
                          WriteBytes(dir, "a plain file");
                        },
                        "Invalid filename.", TState::Absent, TState::Absent, TState::Absent,
                        std::nullopt},
        DataFailureCase{
            "FullDeviceAsTI", [](const fs::path& out, fs::path&, long&) { LinkToFull(out / "TI"); },
            "I/O error 112.", TState::Kept, TState::Earlier, TState::Earlier, std::nullopt},
        DataFailureCase{"FullDeviceAsDTI",
                        [](const fs::path& out, fs::path&, long&) { LinkToFull(out / "DTI"); },
                        "I/O error 112.", TState::Complete, TState::Kept, TState::Earlier,
                        std::nullopt},
        DataFailureCase{
            "FullDeviceAsTS", [](const fs::path& out, fs::path&, long&) { LinkToFull(out / "TS"); },
            "I/O error 112.", TState::Complete, TState::Complete, TState::Kept, std::nullopt},
        // A file-size limit on a record boundary: the next write is refused.
        DataFailureCase{"SizeLimitBetweenRecords",
                        [](const fs::path&, fs::path&, long& limit) { limit = 48; },
                        "I/O error 112.", TState::Kept, TState::Earlier, TState::Earlier, 48},
        // Inside a record: the write is cut short and its first bytes stay.
        DataFailureCase{"SizeLimitInsideARecord",
                        [](const fs::path&, fs::path&, long& limit) { limit = 50; }, "Disk full.",
                        TState::Kept, TState::Earlier, TState::Earlier, 50}));

TEST_F(TelvixTest, APlainFileAsOutputDirIsLeftAsItWas) {
  WriteValidIni();
  WriteSim("connect tm1\n");
  WriteBytes(Out / "plain", "a plain file");
  // The failed run must neither replace nor remove the plain file.
  EXPECT_EQ(Run({(Out / "plain").string()}).ExitCode, 1);
  EXPECT_EQ(ReadBytes(Out / "plain"), "a plain file");
}

TEST_F(TelvixTest, AReadOnlyEarlierDataFileStaysAsItWas) {
  // Wine run by root writes to read-only files as well.
  if (geteuid() == 0) GTEST_SKIP() << "running as root, which may write to read-only files";
  const std::vector<TPoint> analog = MakePoints(1, 2);
  const std::vector<TPoint> status = MakePoints(2, 2);
  WriteIni(IniFor(analog, status));
  WriteSim("connect tm1\n");
  PlaceEarlier(Out);
  WriteBytes(Out / "TYPE", OkBytes());
  // 0444 makes DTI read-only for all. TI, written first, completes, and then the run stops at DTI,
  // so TS stays as it was.
  chmod((Out / "DTI").c_str(), 0444);

  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "File access denied.");
  EXPECT_EQ(ReadBytes(Out / "TI"), FormulaFiles(analog, status).TI);
  EXPECT_EQ(ReadBytes(Out / "DTI"), "earlier DTI");
  EXPECT_EQ(ReadBytes(Out / "TS"), "earlier TS");
  EXPECT_FALSE(fs::exists(Out / "TYPE"));
}

TEST_F(TelvixTest, ACrashWhileReadingKeepsEarlierDataFiles) {
  WriteValidIni();
  // The crash in the status read comes after the analog reads. Because all three files stay as
  // they were, no data file is written until every read is done.
  WriteSim("connect tm1\ncrash tmStatusByListEx segv\n");
  PlaceEarlier(Out);
  EXPECT_EQ(Run({Out.string()}).ExitCode, 1);
  for (const char* name : {"TI", "DTI", "TS"}) {
    EXPECT_EQ(ReadBytes(Out / name), std::string("earlier ") + name);
  }
}

}  // namespace
}  // namespace e2e
