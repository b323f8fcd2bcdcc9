// The least a snapshot's files can cost: the same one-record write requests
// that Telvix makes for TI, DTI, TS and TYPE, with nothing else around them.
// Usage: telvix_write_floor DIR ANALOG_COUNT STATUS_COUNT
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool WriteRecords(const std::string& path, std::size_t recordSize, long count) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char record[60] = {};
  for (long i = 0; i < count; ++i) {
    if (write(fd, record, recordSize) != static_cast<ssize_t>(recordSize)) return false;
  }
  return close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string dir = argv[1];
  const long analog = std::atol(argv[2]);
  const long status = std::atol(argv[3]);
  const bool ok = WriteRecords(dir + "/TI", 4, analog + 1) &&
                  WriteRecords(dir + "/DTI", 1, analog + 1) &&
                  WriteRecords(dir + "/TS", 1, status + 1) && WriteRecords(dir + "/TYPE", 60, 1);
  return ok ? 0 : 1;
}
