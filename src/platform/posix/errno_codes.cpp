/*
 * Translates errno values from the Linux file calls into TIoError codes, grouping related errnos
 * under one code and sending anything unlisted to GeneralFailure, so the code an I/O error carries
 * is always one of that enum's values.
 */
#include "platform/posix/errno_codes.h"

#include <cerrno>

#include "shared/io_errors.h"

namespace {

constexpr int Code(TIoError code) {
  return static_cast<int>(code);
}

}  // namespace

int FileErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return Code(TIoError::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return Code(TIoError::AccessDenied);
    case EMFILE:
    case ENFILE:
      return Code(TIoError::TooManyOpenFiles);
    case ENOSPC:
    case EDQUOT:
    // EFBIG also lands here: with SIGXFSZ ignored, a write past the file-size limit fails this
    // way.
    case EFBIG:
      return Code(TIoError::DiskFull);
    // Beyond the common cases: the nearest Windows code, never a raw errno.
    case EBADF:
      return Code(TIoError::InvalidHandle);
    case ENOMEM:
      return Code(TIoError::NotEnoughMemory);
    case EBUSY:
      return Code(TIoError::SharingViolation);
    case EEXIST:
      return Code(TIoError::FileExists);
    case EINVAL:
      return Code(TIoError::InvalidParameter);
    case ENOTEMPTY:
      return Code(TIoError::DirectoryNotEmpty);
    case ENAMETOOLONG:
      return Code(TIoError::FileNameTooLong);
    case ELOOP:
      return Code(TIoError::CannotResolveFileName);
    case EIO:
    case ENXIO:
    case ENODEV:
      return Code(TIoError::IoDevice);
    case EOPNOTSUPP:
      return Code(TIoError::InvalidFunction);
    // The create and write calls retry EINTR before calling here, and close skips it.
    default:
      return Code(TIoError::GeneralFailure);
  }
}
