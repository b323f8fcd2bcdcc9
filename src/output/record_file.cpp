/*
 * Creates and closes record files; a failing call raises its system code as an I/O error, and the
 * record size is kept for WriteRecord.
 */
#include "output/record_file.h"

#include "shared/raised_errors.h"

TRecordFile CreateRecordFile(const std::string& path, std::size_t recordSize) {
  CheckPathLength(path);
  TRecordFile file{{}, recordSize};
  int code = 0;
  if (!CreateFileAt(path, TCreateMode::DataFile, file.Handle, code)) RaiseInOutError(code);
  return file;
}

void CloseRecordFile(const TRecordFile& file) {
  int code = 0;
  if (!CloseFile(file.Handle, code)) RaiseInOutError(code);
}
