/*
 * Reads a whole file into a string in 64 KiB chunks. It reports Absent only when fopen fails with
 * ENOENT, and Unreadable for any other open failure or a read error.
 */
#include "telvix-dump/file_bytes.h"

#include <cerrno>
#include <cstdio>

TReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Cleared so the ENOENT test reflects this fopen alone.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno == ENOENT ? TReadResult::Absent : TReadResult::Unreadable;
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  // A directory opens on Linux and fails at the first read.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? TReadResult::Unreadable : TReadResult::Read;
}
