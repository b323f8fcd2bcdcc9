// Files on Windows: the calls the status file and the data files are made
// with, each failure carrying the code GetLastError gives.
#include <windows.h>

#include "platform/platform.h"

namespace {

HANDLE Native(TFileHandle handle) {
  return reinterpret_cast<HANDLE>(handle.Value);
}

int LastErrorCode() {
  return static_cast<int>(GetLastError());
}

}  // namespace

bool CreateFileAt(const std::string& path, TCreateMode mode, TFileHandle& handle, int& errorCode) {
  // The status file is written only and others may only read it meanwhile;
  // a data file is opened for both and shared for both.
  const bool status = mode == TCreateMode::StatusFile;
  const DWORD access = status ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
  const DWORD share = status ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errorCode = LastErrorCode();
    return false;
  }
  handle.Value = reinterpret_cast<intptr_t>(file);
  return true;
}

TFileKind FileKindOf(TFileHandle handle) {
  switch (GetFileType(Native(handle))) {
    case FILE_TYPE_UNKNOWN:
      return TFileKind::Unknown;
    case FILE_TYPE_CHAR:
      return TFileKind::CharacterDevice;
    default:
      return TFileKind::Other;
  }
}

bool WriteToFile(TFileHandle handle, const void* data, size_t size, size_t& written,
                 int& errorCode) {
  DWORD count = 0;
  if (!WriteFile(Native(handle), data, static_cast<DWORD>(size), &count, nullptr)) {
    errorCode = LastErrorCode();
    written = 0;
    return false;
  }
  written = count;
  return true;
}

bool CloseFile(TFileHandle handle, int& errorCode) {
  if (!CloseHandle(Native(handle))) {
    errorCode = LastErrorCode();
    return false;
  }
  return true;
}

bool IsExistingDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void TryCreateDirectory(const std::string& path) {
  CreateDirectoryA(path.c_str(), nullptr);
}

void TryDeleteFile(const std::string& path) {
  DeleteFileA(path.c_str());
}
