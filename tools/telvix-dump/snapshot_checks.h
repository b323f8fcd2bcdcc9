// Whether the files of an output directory form one complete snapshot, as
// Telvix writes it: each problem in one line of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "output/snapshot_format.h"
#include "telvix-dump/snapshot_files.h"
#include "telvix-dump/status_text.h"

// The number of points of each list in the configuration the snapshot was
// taken with.
struct TConfiguredCounts {
  std::size_t Analog = 0;
  std::size_t Status = 0;
};

struct TSnapshotReport {
  TStatus Status;
  std::vector<std::string> Problems;  // UTF-8, one line each
  std::vector<std::string> Notes;     // worth knowing, no fault of the snapshot
};

// Checks TYPE (present, 60 bytes, one of Telvix's messages) and, unless it
// holds an error message, the data files: present, record 0 zero, whole
// records, TI and DTI of one count, DTI bytes 0 or 1, and the counts of TI and
// TS equal to the configured lists when counts are given.
TSnapshotReport CheckSnapshot(const TSnapshotFiles& files,
                              const std::optional<TConfiguredCounts>& counts);

// 3 with any problem, else 2 for an error message in TYPE, else 0.
int SnapshotExitCode(const TSnapshotReport& report);

// The number of points of a data file: its whole records after record 0.
std::size_t PointCount(const std::optional<std::string>& file, std::size_t recordSize);
