// Files on Linux: the create, write and close of the status and data files,
// the directory test and creation, and deletion.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/errno_codes.h"

namespace {

// Windows codes used below; the names are those of the Windows error table.
enum TWindowsCode : int {
  ERROR_INVALID_FUNCTION = 1,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_GEN_FAILURE = 31,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_FILE_EXISTS = 80,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_DISK_FULL = 112,
  ERROR_DIR_NOT_EMPTY = 145,
  ERROR_FILENAME_EXCED_RANGE = 206,
  ERROR_IO_DEVICE = 1117,
  ERROR_CANT_RESOLVE_FILENAME = 1921,
};

int Descriptor(TFileHandle handle) {
  return static_cast<int>(handle.Value);
}

}  // namespace

int FileErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    // Beyond the common cases: the nearest Windows code, never a raw errno.
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case EIO:
    case ENXIO:
    case ENODEV:
      return ERROR_IO_DEVICE;
    case EOPNOTSUPP:
      return ERROR_INVALID_FUNCTION;
    default:
      return ERROR_GEN_FAILURE;
  }
}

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
