/*
 * Reads the four files of an output directory whole, each into an optional string that stays empty
 * when the file is absent.
 */
#include "telvix-dump/snapshot_files.h"

#include "output/snapshot_format.h"
#include "platform/platform.h"
#include "telvix-dump/file_bytes.h"

namespace {

bool ReadOne(const std::string& dir, const char* name, std::optional<std::string>& into,
             std::string& error) {
  std::string bytes;
  switch (ReadFileBytes(dir + PathSeparator + name, bytes)) {
    case TReadResult::Read:
      into = std::move(bytes);
      return true;
    // An absent file is no error; reset clears any value the field held before.
    case TReadResult::Absent:
      into.reset();
      return true;
    case TReadResult::Unreadable:
      break;
  }
  error = std::string("cannot read ") + name;
  return false;
}

}  // namespace

bool ReadSnapshotFiles(const std::string& dir, TSnapshotFiles& files, std::string& error) {
  if (!IsExistingDirectory(dir)) {
    error = "no such directory";
    return false;
  }
  // The && chain stops at the first unreadable file, leaving the fields after it as they were, and
  // error names only that file.
  return ReadOne(dir, TIFileName, files.TI, error) && ReadOne(dir, DTIFileName, files.DTI, error) &&
         ReadOne(dir, TSFileName, files.TS, error) && ReadOne(dir, TypeFileName, files.TYPE, error);
}
