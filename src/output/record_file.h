// A file of fixed-size records: every record is handed to the system in a
// write request of its own, and every operation is examined as it returns.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "shared/raised_errors.h"

struct TRecordFile {
  TFileHandle Handle;
  std::size_t RecordSize;
};

// Creates or truncates path, open for reading and writing; raises the I/O error on failure.
TRecordFile CreateRecordFile(const std::string& path, std::size_t recordSize);

// Writes one record of RecordSize bytes; a short count raises the I/O error
// 101. Inline: a snapshot makes one call per record.
inline void WriteRecord(const TRecordFile& file, const void* record) {
  std::size_t written = 0;
  int code = 0;
  if (!WriteToFile(file.Handle, record, file.RecordSize, written, code)) [[unlikely]]
    RaiseInOutError(code);
  if (written != file.RecordSize) [[unlikely]]
    RaiseInOutError(TIoError::ShortWrite);
}

// Releases the file; raises the I/O error on failure.
void CloseRecordFile(const TRecordFile& file);
