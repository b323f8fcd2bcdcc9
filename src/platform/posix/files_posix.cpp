// Files on Linux: the create, write and close of the status and data files,
// the directory test and creation, and deletion.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/errno_codes.h"

namespace {

int Descriptor(TFileHandle handle) {
  return static_cast<int>(handle.Value);
}

}  // namespace

bool CreateFileAt(const std::string& path, TCreateMode mode, TFileHandle& handle, int& errorCode) {
  const int access = mode == TCreateMode::StatusFile ? O_WRONLY : O_RDWR;
  int fd;
  do {
    fd = open(path.c_str(), access | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    errorCode = FileErrorCode(errno);
    return false;
  }
  handle.Value = fd;
  return true;
}

TFileKind FileKindOf(TFileHandle handle) {
  struct stat info;
  if (fstat(Descriptor(handle), &info) != 0) return TFileKind::Other;
  return S_ISCHR(info.st_mode) ? TFileKind::CharacterDevice : TFileKind::Other;
}

bool WriteToFile(TFileHandle handle, const void* data, size_t size, size_t& written,
                 int& errorCode) {
  ssize_t result;
  do {
    result = write(Descriptor(handle), data, size);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    errorCode = FileErrorCode(errno);
    written = 0;
    return false;
  }
  written = static_cast<size_t>(result);
  return true;
}

bool CloseFile(TFileHandle handle, int& errorCode) {
  // The descriptor is released even when close reports an error; it is not retried.
  if (close(Descriptor(handle)) != 0 && errno != EINTR) {
    errorCode = FileErrorCode(errno);
    return false;
  }
  return true;
}

bool IsExistingDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void TryCreateDirectory(const std::string& path) {
  mkdir(path.c_str(), 0777);
}

void TryDeleteFile(const std::string& path) {
  unlink(path.c_str());
}
