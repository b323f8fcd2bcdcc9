// Whether the files of an output directory form one complete snapshot, and
// the exit code that tells it.
#include "telvix-dump/snapshot_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "telvix-dump/exit_codes.h"

namespace {

// Pads with spaces up to 60 bytes, the length a status file must have; text must not be longer
// than size.
std::string Padded(const std::string& text, std::size_t size = 60) {
  return text + std::string(size - text.size(), ' ');
}

// Windows-1251 messages that CheckSnapshot recognizes: the first ends in ExitSnapshotOk in the
// good files, and the other two end in ExitRunFailed in the failed-run cases below.
const std::string OkBytes = Padded("\xCE\xCA");
const std::string ConnectionBytes = Padded(
    "\xCD\xE5 \xF3\xE4\xE0\xE5\xF2\xF1\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC "
    "\xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xF1 \xF1\xE5\xF0\xE2\xE5\xF0\xEE\xEC");
const std::string ConfigBytes = Padded(
    "\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE5 \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB \xE2 "
    "\xEA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xEE\xED\xED\xEE\xEC \xF4\xE0\xE9\xEB\xE5 "
    "(Telvix.ini)");

// A complete snapshot of three analog and two status points.
TSnapshotFiles GoodFiles() {
  // TI holds record 0 and then the little-endian patterns 0x00000001, 0x3FC00000 and 0xFFFFFFFF;
  // DTI holds record 0 and the flags 1, 0, 1; TS holds record 0 and the states 200 and 11, so the
  // counts are 3 and 2.
  TSnapshotFiles files;
  files.TI = std::string("\0\0\0\0\x01\0\0\0\0\0\xC0\x3F\xFF\xFF\xFF\xFF", 16);
  files.DTI = std::string("\0\1\0\1", 4);
  files.TS = std::string("\0\xC8\x0B", 3);
  files.TYPE = OkBytes;
  return files;
}

// A named way to damage the good files, the configured counts to compare against or none, and the
// exact problems and exit code that must result.
struct DamageCase {
  const char* Title;
  std::function<void(TSnapshotFiles&)> Damage;
  std::optional<TConfiguredCounts> Counts;
  std::vector<std::string> Problems;
  int ExitCode;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.Title;
}

class CheckSnapshotTest : public testing::TestWithParam<DamageCase> {};

TEST_P(CheckSnapshotTest, TellsEachProblemInALineOfItsOwn) {
  const DamageCase& c = GetParam();
  TSnapshotFiles files = GoodFiles();
  // Damage works on a fresh copy each time, so the cases do not affect one another.
  c.Damage(files);
  const TSnapshotReport report = CheckSnapshot(files, c.Counts);
  EXPECT_EQ(report.Problems, c.Problems);
  for (const std::string& problem : report.Problems) {
    // Each problem must stay on one line, since the summary prints one problem per line.
    EXPECT_EQ(problem.find_first_of("\r\n"), std::string::npos) << problem;
  }
  // None of these cases expects a note; notes come from the failed-run cases.
  EXPECT_TRUE(report.Notes.empty());
  // The exit code is derived from the report alone.
  EXPECT_EQ(SnapshotExitCode(report), c.ExitCode);
}

// An empty optional: with no configuration the record counts are compared only between TI and DTI.
const std::optional<TConfiguredCounts> NoCounts;

// Leaves the good files as they are.
void Keep(TSnapshotFiles&) {}

// Problems come in a fixed order, the status file first and then the data files; a cut TI is
// counted by whole records, so 15 bytes give 2 values against 3 flags, while a TI shorter than
// record 0 gets no count comparison. A status file of the wrong length is reported even when its
// text is known, and an empty TYPE or TS has its own message.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckSnapshotTest,
    testing::Values(
        DamageCase{"complete", Keep, NoCounts, {}, ExitSnapshotOk},
        DamageCase{
            "complete, counts as configured", Keep, TConfiguredCounts{3, 2}, {}, ExitSnapshotOk},
        DamageCase{"empty lists",
                   [](TSnapshotFiles& f) {
                     // Only record 0 in each file means zero points, which matches counts of zero
                     // and is no problem.
                     f.TI = std::string(4, '\0');
                     f.DTI = std::string(1, '\0');
                     f.TS = std::string(1, '\0');
                   },
                   TConfiguredCounts{0, 0},
                   {},
                   ExitSnapshotOk},
        // Record 0 of each file.
        DamageCase{"TI record 0",
                   [](TSnapshotFiles& f) { (*f.TI)[3] = 1; },
                   NoCounts,
                   {"TI record 0 is not zero"},
                   ExitSnapshotBroken},
        DamageCase{"DTI record 0",
                   [](TSnapshotFiles& f) { (*f.DTI)[0] = 1; },
                   NoCounts,
                   {"DTI record 0 is not zero"},
                   ExitSnapshotBroken},
        DamageCase{"TS record 0",
                   [](TSnapshotFiles& f) { (*f.TS)[0] = '\xFF'; },
                   NoCounts,
                   {"TS record 0 is not zero"},
                   ExitSnapshotBroken},
        // Whole records, and TI and DTI of one count.
        DamageCase{"TI cut by a byte",
                   [](TSnapshotFiles& f) { f.TI->pop_back(); },
                   NoCounts,
                   {"TI has 15 bytes, which is no whole number of 4-byte records",
                    "TI holds 2 analog values, DTI 3 quality flags"},
                   ExitSnapshotBroken},
        DamageCase{"TI shorter than record 0",
                   [](TSnapshotFiles& f) { f.TI->resize(3); },
                   NoCounts,
                   {"TI has 3 bytes, which is no whole number of 4-byte records"},
                   ExitSnapshotBroken},
        DamageCase{"DTI one flag more",
                   [](TSnapshotFiles& f) { f.DTI->push_back('\1'); },
                   NoCounts,
                   {"TI holds 3 analog values, DTI 4 quality flags"},
                   ExitSnapshotBroken},
        DamageCase{"TI one value more",
                   [](TSnapshotFiles& f) { f.TI->append(4, '\0'); },
                   NoCounts,
                   {"TI holds 4 analog values, DTI 3 quality flags"},
                   ExitSnapshotBroken},
        // Quality flags are 0 or 1.
        DamageCase{"DTI byte 7",
                   [](TSnapshotFiles& f) { (*f.DTI)[2] = 7; },
                   NoCounts,
                   {"DTI record 2 is 7, not 0 or 1"},
                   ExitSnapshotBroken},
        DamageCase{"DTI of garbage",
                   [](TSnapshotFiles& f) {
                     // Twelve flags of 128 follow record 0, and TI gets thirteen records so the
                     // counts agree; only the first ten bad records are named, and the other two
                     // are summed up in one line.
                     f.DTI = std::string(1, '\0') + std::string(12, '\x80');
                     f.TI = std::string(13 * 4, '\0');
                   },
                   NoCounts,
                   {"DTI record 1 is 128, not 0 or 1", "DTI record 2 is 128, not 0 or 1",
                    "DTI record 3 is 128, not 0 or 1", "DTI record 4 is 128, not 0 or 1",
                    "DTI record 5 is 128, not 0 or 1", "DTI record 6 is 128, not 0 or 1",
                    "DTI record 7 is 128, not 0 or 1", "DTI record 8 is 128, not 0 or 1",
                    "DTI record 9 is 128, not 0 or 1", "DTI record 10 is 128, not 0 or 1",
                    "and 2 more DTI records that are neither 0 nor 1"},
                   ExitSnapshotBroken},
        // The counts of the configuration the snapshot was taken with.
        DamageCase{"fewer analog values than configured",
                   Keep,
                   TConfiguredCounts{4, 2},
                   {"TI holds 3 analog values, the configuration lists 4 in [.TI]"},
                   ExitSnapshotBroken},
        DamageCase{"more status values than configured",
                   Keep,
                   TConfiguredCounts{3, 1},
                   {"TS holds 2 status values, the configuration lists 1 in [.TS]"},
                   ExitSnapshotBroken},
        // The status file.
        DamageCase{"TYPE of 59 bytes",
                   [](TSnapshotFiles& f) { f.TYPE->pop_back(); },
                   NoCounts,
                   {"TYPE has 59 bytes, not 60"},
                   ExitSnapshotBroken},
        DamageCase{"TYPE empty",
                   [](TSnapshotFiles& f) { f.TYPE = ""; },
                   NoCounts,
                   {"TYPE is empty: writing the status failed"},
                   ExitSnapshotBroken},
        DamageCase{"TYPE with Latin OK",
                   [](TSnapshotFiles& f) { f.TYPE = Padded("OK"); },
                   NoCounts,
                   {"TYPE holds no message Telvix writes: \"OK\""},
                   ExitSnapshotBroken},
        DamageCase{"TYPE with a line break",
                   [](TSnapshotFiles& f) { f.TYPE = Padded("O\r\nK"); },
                   NoCounts,
                   {"TYPE holds no message Telvix writes: \"O\\x0D\\x0AK\""},
                   ExitSnapshotBroken},
        DamageCase{"TYPE of the wrong length and text",
                   [](TSnapshotFiles& f) { f.TYPE = "x"; },
                   NoCounts,
                   {"TYPE has 1 bytes, not 60", "TYPE holds no message Telvix writes: \"x\""},
                   ExitSnapshotBroken},
        // Missing files.
        DamageCase{"TI missing",
                   [](TSnapshotFiles& f) { f.TI.reset(); },
                   NoCounts,
                   {"TI is missing"},
                   ExitSnapshotBroken},
        DamageCase{"DTI missing",
                   [](TSnapshotFiles& f) { f.DTI.reset(); },
                   NoCounts,
                   {"DTI is missing"},
                   ExitSnapshotBroken},
        DamageCase{"TS missing",
                   [](TSnapshotFiles& f) { f.TS.reset(); },
                   NoCounts,
                   {"TS is missing"},
                   ExitSnapshotBroken},
        DamageCase{"TS empty",
                   [](TSnapshotFiles& f) { f.TS = ""; },
                   NoCounts,
                   {"TS is empty: record 0 is missing"},
                   ExitSnapshotBroken},
        DamageCase{"TYPE missing",
                   [](TSnapshotFiles& f) { f.TYPE.reset(); },
                   NoCounts,
                   {"TYPE is missing: no status file: the run did not reach its end, or it is "
                    "still running"},
                   ExitSnapshotBroken},
        DamageCase{"several at once",
                   [](TSnapshotFiles& f) {
                     // With TI gone there is no analog count to compare, so the counts {3, 2}
                     // raise nothing and only the three listed problems remain.
                     f.TI.reset();
                     (*f.TS)[0] = 1;
                     // A 61-byte status file with known text is a length problem only.
                     f.TYPE->push_back(' ');
                   },
                   TConfiguredCounts{3, 2},
                   {"TYPE has 61 bytes, not 60", "TI is missing", "TS record 0 is not zero"},
                   ExitSnapshotBroken}));

// After an error message Telvix takes no snapshot: data files left there are
// an earlier run's, worth a note but no problem.
struct FailureCase {
  // Title names the case, Type is the status file's content, and DataFiles says whether good data
  // files are also present.
  const char* Title;
  std::string Type;
  bool DataFiles;
  std::vector<std::string> Problems;
  std::vector<std::string> Notes;
  int ExitCode;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.Title;
}

class FailedRunTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRunTest, ChecksNoDataFiles) {
  const FailureCase& c = GetParam();
  TSnapshotFiles files;
  if (c.DataFiles) {
    // The DTI flag 9 would be a problem in a checked snapshot; here it must go unreported.
    files = GoodFiles();
    (*files.DTI)[1] = 9;  // not checked: not this run's
  }
  files.TYPE = c.Type;
  // Counts of 7 and 7 match nothing in the files, so any count comparison would show up as a
  // problem.
  const TSnapshotReport report = CheckSnapshot(files, TConfiguredCounts{7, 7});
  EXPECT_EQ(report.Problems, c.Problems);
  EXPECT_EQ(report.Notes, c.Notes);
  EXPECT_EQ(SnapshotExitCode(report), c.ExitCode);
}

// One note for each data file present, in the order TI, DTI, TS.
const std::vector<std::string> StaleNotes = {
    "TI is present although the run failed: it is not from this run",
    "DTI is present although the run failed: it is not from this run",
    "TS is present although the run failed: it is not from this run"};

// A failure message gives ExitRunFailed with no problems; once the status file has the wrong
// length, that problem decides the exit code and no stale-data notes appear.
INSTANTIATE_TEST_SUITE_P(
    Messages, FailedRunTest,
    testing::Values(FailureCase{"connection", ConnectionBytes, false, {}, {}, ExitRunFailed},
                    FailureCase{"config", ConfigBytes, false, {}, {}, ExitRunFailed},
                    FailureCase{
                        "stale data files", ConnectionBytes, true, {}, StaleNotes, ExitRunFailed},
                    // A damaged status file outranks the message it holds.
                    FailureCase{"connection of 59 bytes",
                                ConnectionBytes.substr(0, 59),
                                false,
                                {"TYPE has 59 bytes, not 60"},
                                {},
                                ExitSnapshotBroken}));

}  // namespace
