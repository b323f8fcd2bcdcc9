// The profile look-ups on Windows: GetPrivateProfileStringA with the buffers
// the program has always used.
#include <windows.h>

#include <memory>

#include "platform/platform.h"

namespace {

constexpr DWORD KeyListBufferSize = ProfileKeyListBufferSize;
constexpr DWORD ValueBufferSize = ProfileValueBufferSize;

// A default no value can hold, to tell a missing key from an empty one.
constexpr char MissingMark[] = "\x01";

bool KeyExists(const std::string& iniPath, const std::string& section, const std::string& key) {
  char value[2];
  GetPrivateProfileStringA(section.c_str(), key.c_str(), MissingMark, value, sizeof value,
                           iniPath.c_str());
  return value[0] != MissingMark[0];
}

}  // namespace

std::vector<std::string> ListProfileKeyNames(const std::string& iniPath,
                                             const std::string& section) {
  const auto buffer = std::make_unique<char[]>(KeyListBufferSize);
  const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, nullptr, buffer.get(),
                                                KeyListBufferSize, iniPath.c_str());
  std::vector<std::string> names;
  for (DWORD start = 0; start < length && buffer[start] != '\0';) {
    const std::string name(buffer.get() + start);
    start += static_cast<DWORD>(name.size()) + 1;
    names.push_back(name);
  }
  // A list that did not fit is cut inside its last name or right after it;
  // that name counts only when the section has a key of exactly that name.
  if (length == KeyListBufferSize - 2 && !names.empty() &&
      !KeyExists(iniPath, section, names.back())) {
    names.pop_back();
  }
  return names;
}

std::string ReadProfileValue(const std::string& iniPath, const std::string& section,
                             const std::string& key) {
  char value[ValueBufferSize];
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value,
                                                ValueBufferSize, iniPath.c_str());
  return std::string(value, length);
}
