// Reading a whole file on Linux, for the program's own profile reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

// O_NONBLOCK: opening a FIFO must not wait for a writer; it reads as empty.
// The bytes are read straight into the string, sized from the file's size
// with one byte more, so the read that finds the end needs no growth; a file
// that grows meanwhile is read on to its end.
std::string ReadRegularFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const std::size_t expected = static_cast<std::size_t>(info.st_size) + 1;
    bytes.reserve(expected);
    PrefaultMemory(bytes.data(), expected);
    bytes.resize(expected);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
  }
  close(fd);
  return bytes;
}
