/*
 * Implements the seam's file calls over in-memory state so the output code can be tested without
 * disk. Every call goes through Record, which appends it to one list shared by all call kinds and
 * reports whether its 1-based position equals Fault.At; that call fails with Fault.Code or, for a
 * write, reports Fault.Written bytes. Tests call Reset first, then AddDirectory and FailAt, then
 * the code under test.
 */
#include "fake_seam.h"

#include <set>

#include "platform/platform.h"

namespace fake_seam {
namespace {

std::vector<TCall> RecordedCalls;
std::map<std::string, std::string> Contents;
std::map<intptr_t, std::string> OpenFiles;
std::set<std::string> Directories;
TFault Fault;
intptr_t NextHandle = 1;

// Records a call; true when it is the one to fail.
bool Record(const std::string& name, const std::string& path, const std::string& bytes = "") {
  RecordedCalls.push_back({name, path, bytes});
  // After Reset At is 0, which never matches because the list holds at least one call here.
  return RecordedCalls.size() == Fault.At;
}

}  // namespace

void Reset() {
  RecordedCalls.clear();
  Contents.clear();
  OpenFiles.clear();
  Directories.clear();
  Fault = {};
  NextHandle = 1;
}

void FailAt(const TFault& fault) {
  Fault = fault;
}

void AddDirectory(const std::string& path) {
  Directories.insert(path);
}

const std::vector<TCall>& Calls() {
  return RecordedCalls;
}

const std::map<std::string, std::string>& Files() {
  return Contents;
}

}  // namespace fake_seam

using namespace fake_seam;

bool CreateFileAt(const std::string& path, TCreateMode, TFileHandle& handle, int& errorCode) {
  if (Record("create", path)) {
    errorCode = Fault.Code;
    return false;
  }
  // Creating empties any earlier contents, so Files holds only bytes written since the last
  // create.
  Contents[path].clear();
  handle.Value = NextHandle++;
  OpenFiles[handle.Value] = path;
  return true;
}

bool WriteToFile(TFileHandle handle, const void* data, size_t size, size_t& written,
                 int& errorCode) {
  const std::string& path = OpenFiles.at(handle.Value);
  const std::string bytes(static_cast<const char*>(data), size);
  if (Record("write", path, bytes)) {
    if (!Fault.Written) {
      errorCode = Fault.Code;
      return false;
    }
    // A claimed count above size still appends only the given bytes: Written 5 on a 4-byte record
    // appends 4 and reports 5.
    written = *Fault.Written;
    Contents[path] += bytes.substr(0, written);
    return true;
  }
  written = size;
  Contents[path] += bytes;
  return true;
}

bool CloseFile(TFileHandle handle, int& errorCode) {
  const std::string path = OpenFiles.at(handle.Value);
  // The handle is dropped before the fault check, so even a failed close leaves it closed.
  OpenFiles.erase(handle.Value);
  if (Record("close", path)) {
    errorCode = Fault.Code;
    return false;
  }
  return true;
}

TFileKind FileKindOf(TFileHandle) {
  return TFileKind::Other;
}

bool IsExistingDirectory(const std::string& path) {
  Record("isdir", path);
  return Directories.count(path) > 0;
}

void TryCreateDirectory(const std::string& path) {
  Record("mkdir", path);
  Directories.insert(path);
}

void TryDeleteFile(const std::string& path) {
  Record("delete", path);
  Contents.erase(path);
}
