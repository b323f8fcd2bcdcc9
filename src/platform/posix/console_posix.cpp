// The Linux terminal takes UTF-8, and paths are UTF-8 bytes already.
#include "platform/console.h"

std::string Utf8ToConsole(const std::string& utf8) {
  return utf8;
}

std::string NativePathToUtf8(const std::string& path) {
  return path;
}
