// The profile look-ups on Linux: the INI file is read and parsed once, and
// every listing and value comes from that one parse.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "config/profile_reader.h"
#include "platform/platform.h"

namespace {

// Bytes of a regular file; anything else (missing, a directory, a FIFO, a
// device, unreadable) reads as an empty file, as a missing INI does on Windows.
std::string ReadRegularFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return bytes;
}

const TProfile& ProfileAt(const std::string& path) {
  static std::string parsedPath;
  static TProfile profile;
  static bool parsed = false;
  if (!parsed || parsedPath != path) {
    profile = ParseProfile(ReadRegularFile(path));
    parsedPath = path;
    parsed = true;
  }
  return profile;
}

}  // namespace

std::vector<std::string> ListProfileKeyNames(const std::string& iniPath,
                                             const std::string& section) {
  return ListKeyNames(ProfileAt(iniPath), section, ProfileKeyListBufferSize);
}

std::string ReadProfileValue(const std::string& iniPath, const std::string& section,
                             const std::string& key) {
  return ReadValue(ProfileAt(iniPath), section, key, "", ProfileValueBufferSize);
}
