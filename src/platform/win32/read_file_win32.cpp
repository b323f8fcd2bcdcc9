// Reading a whole file on Windows.
#include <windows.h>

#include "platform/platform.h"

std::string ReadRegularFile(const std::string& path) {
  std::string bytes;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  // Only disk files are read, so a pipe, console or device gives an empty string, like a file that
  // cannot be opened; a failed read keeps the bytes gathered so far.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  }
  CloseHandle(file);
  return bytes;
}
