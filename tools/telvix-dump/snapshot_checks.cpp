/*
 * Checks a snapshot's files and collects each finding as one line: problems, which make the exit
 * code report a broken snapshot, and notes, which do not. The status file is checked first. When
 * it holds a failure message, the data files still on disk are only noted. Otherwise each data
 * file is checked for whole records and a zero record 0, then TI's count is compared with DTI's
 * and with the configured counts, each comparison only when the files concerned have a record 0.
 */
#include "telvix-dump/snapshot_checks.h"

#include <algorithm>

#include "config/configuration.h"
#include "run/messages.h"
#include "telvix-dump/exit_codes.h"

namespace {

// A DTI of garbage would give a line per byte; the first few say enough.
constexpr std::size_t MaxNamedQualityBytes = 10;

void CheckStatus(const TStatus& status, std::vector<std::string>& problems) {
  if (status.Kind == TStatusKind::Missing) {
    // Nothing more can be said without the file, so the remaining checks are skipped.
    problems.push_back(std::string("TYPE is missing: ") + StatusMeaning(status.Kind));
    return;
  }
  if (status.Size == 0) {
    problems.push_back("TYPE is empty: writing the status failed");
    return;
  }
  // A wrong length and an unknown text can both be reported for the same file, since the kind is
  // told from the text alone.
  if (status.Size != StatusMessageLength) {
    problems.push_back("TYPE has " + std::to_string(status.Size) + " bytes, not " +
                       std::to_string(StatusMessageLength));
  }
  if (status.Kind == TStatusKind::Unknown) {
    problems.push_back("TYPE holds no message Telvix writes: \"" + OneLineText(status.Text) + "\"");
  }
}

// Present, with record 0 and whole records, record 0 all zero. Returns whether
// the file has its record 0.
bool CheckRecords(const std::optional<std::string>& file, const char* name, std::size_t recordSize,
                  std::vector<std::string>& problems) {
  const std::string title(name);
  if (!file) {
    problems.push_back(title + " is missing");
    return false;
  }
  if (file->empty()) {
    problems.push_back(title + " is empty: record 0 is missing");
    return false;
  }
  // A file that is not whole is reported but still checked below when it holds record 0: 6 bytes
  // of 4-byte records give this problem and then the record 0 check.
  if (file->size() % recordSize != 0) {
    problems.push_back(title + " has " + std::to_string(file->size()) +
                       " bytes, which is no whole number of " + std::to_string(recordSize) +
                       "-byte records");
  }
  // Fewer bytes than one record, e.g. 3 of 4, means no record 0; returning false keeps the caller
  // from count checks on this file.
  if (file->size() < recordSize) return false;
  const auto record0 = file->begin() + static_cast<std::ptrdiff_t>(recordSize);
  if (std::any_of(file->begin(), record0, [](char c) { return c != '\0'; })) {
    problems.push_back(title + " record 0 is not zero");
  }
  return true;
}

void CheckQualityBytes(const std::string& dti, std::vector<std::string>& problems) {
  std::size_t bad = 0;
  // Starts at 1: byte 0 belongs to record 0, which CheckRecords already requires to be zero.
  for (std::size_t k = 1; k < dti.size(); ++k) {
    const auto byte = static_cast<unsigned char>(dti[k]);
    if (byte <= 1) continue;
    if (++bad <= MaxNamedQualityBytes) {
      problems.push_back("DTI record " + std::to_string(k) + " is " + std::to_string(byte) +
                         ", not 0 or 1");
    }
  }
  // With 13 bad bytes, 10 are named one by one and this line adds "and 3 more".
  if (bad > MaxNamedQualityBytes) {
    problems.push_back("and " + std::to_string(bad - MaxNamedQualityBytes) +
                       " more DTI records that are neither 0 nor 1");
  }
}

void CheckConfiguredCount(std::size_t found, std::size_t configured, const char* file,
                          const char* what, const char* section,
                          std::vector<std::string>& problems) {
  if (found == configured) return;
  problems.push_back(std::string(file) + " holds " + std::to_string(found) + " " + what +
                     ", the configuration lists " + std::to_string(configured) + " in [" + section +
                     "]");
}

void NoteStaleDataFiles(const TSnapshotFiles& files, std::vector<std::string>& notes) {
  const std::pair<const std::optional<std::string>*, const char*> data[] = {
      {&files.TI, TIFileName}, {&files.DTI, DTIFileName}, {&files.TS, TSFileName}};
  for (const auto& [file, name] : data) {
    // These go to Notes, not Problems, so they leave the exit code as the failure message sets it.
    if (*file) {
      notes.push_back(std::string(name) +
                      " is present although the run failed: it is not from this run");
    }
  }
}

}  // namespace

std::size_t PointCount(const std::optional<std::string>& file, std::size_t recordSize) {
  // Record 0 is not a point: 12 bytes of 4-byte records give 2 points, and a file shorter than one
  // record gives 0; a trailing partial record is dropped by the division.
  if (!file || file->size() < recordSize) return 0;
  return file->size() / recordSize - 1;
}

TSnapshotReport CheckSnapshot(const TSnapshotFiles& files,
                              const std::optional<TConfiguredCounts>& counts) {
  TSnapshotReport report;
  report.Status = DecodeStatus(files.TYPE);
  CheckStatus(report.Status, report.Problems);
  // After an error message Telvix deletes the data files: there is nothing to check.
  if (IsFailureMessage(report.Status.Kind)) {
    NoteStaleDataFiles(files, report.Notes);
    return report;
  }
  std::vector<std::string>& problems = report.Problems;
  const bool ti = CheckRecords(files.TI, TIFileName, TIRecordSize, problems);
  const bool dti = CheckRecords(files.DTI, DTIFileName, DTIRecordSize, problems);
  const bool ts = CheckRecords(files.TS, TSFileName, TSRecordSize, problems);
  const std::size_t analog = PointCount(files.TI, TIRecordSize);
  // Compared only when both files have record 0, so that a missing or empty file is reported once,
  // by CheckRecords, and not again as a count mismatch.
  if (ti && dti && analog != PointCount(files.DTI, DTIRecordSize)) {
    problems.push_back("TI holds " + std::to_string(analog) + " analog values, DTI " +
                       std::to_string(PointCount(files.DTI, DTIRecordSize)) + " quality flags");
  }
  if (dti) CheckQualityBytes(*files.DTI, problems);
  // Without counts, or without TI's record 0, this comparison is skipped.
  if (counts && ti) {
    CheckConfiguredCount(analog, counts->Analog, TIFileName, "analog values", AnalogSection,
                         problems);
  }
  if (counts && ts) {
    CheckConfiguredCount(PointCount(files.TS, TSRecordSize), counts->Status, TSFileName,
                         "status values", StatusSection, problems);
  }
  return report;
}

int SnapshotExitCode(const TSnapshotReport& report) {
  // Problems outrank the status: a failure message in a TYPE of the wrong length still gives the
  // broken-snapshot code.
  if (!report.Problems.empty()) return ExitSnapshotBroken;
  if (IsFailureMessage(report.Status.Kind)) return ExitRunFailed;
  return ExitSnapshotOk;
}
