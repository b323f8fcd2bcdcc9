#include "output/data_files.h"

#include "output/record_file.h"
#include "output/snapshot_format.h"
#include "platform/platform.h"
#include "shared/raised_errors.h"

namespace {

constexpr unsigned char QualityMask = 3;

// Creates OutputDir when it is missing: one level, one attempt, outcome
// unexamined (a failure shows when TI cannot be created). A name the file
// layer cannot hold is left alone, as the files inside it are refused anyway.
void EnsureOutputDir(const std::string& dir) {
  if (dir.size() <= MaxPathLength && !IsExistingDirectory(dir)) TryCreateDirectory(dir);
}

// Writes the zero record, then record(i) for each of count points, then closes.
template <typename TRecordOf>
void WriteFile(const std::string& path, std::size_t recordSize, std::size_t count,
               TRecordOf record) {
  const TRecordFile file = CreateRecordFile(path, recordSize);
  WriteRecord(file, ZeroRecord);
  for (std::size_t i = 0; i < count; ++i) WriteRecord(file, record(i));
  CloseRecordFile(file);
}

}  // namespace

unsigned char QualityByte(const TAPRec& record) {
  return (record.Flags & QualityMask) != 0;
}

void WriteDataFiles(const TRunValues& run) {
  EnsureOutputDir(run.OutputDir);
  WriteFile(run.TIPath, TIRecordSize, run.TIVal.size(),
            [&](std::size_t i) { return run.TIVal[i].Value; });
  unsigned char quality = 0;
  WriteFile(run.DTIPath, DTIRecordSize, run.TIVal.size(), [&](std::size_t i) {
    quality = QualityByte(run.TIVal[i]);
    return &quality;
  });
  WriteFile(run.TSPath, TSRecordSize, run.TSVal.size(),
            [&](std::size_t i) { return &run.TSVal[i].State; });
}
