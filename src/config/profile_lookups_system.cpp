// The profile look-ups through the system's GetPrivateProfileStringA (the
// Windows build).
#include <memory>

#include "config/profile_lookups.h"
#include "platform/platform.h"

namespace {

// A default no value can hold, to tell a missing key from an empty one.
constexpr char MissingMark[] = "\x01";

bool KeyExists(const std::string& iniPath, const std::string& section, const std::string& key) {
  char value[2];
  SystemProfileString(section.c_str(), key.c_str(), MissingMark, value, sizeof value,
                      iniPath.c_str());
  return value[0] != MissingMark[0];
}

}  // namespace

std::vector<std::string> ListProfileKeyNames(const std::string& iniPath,
                                             const std::string& section) {
  const auto buffer = std::make_unique<char[]>(ProfileKeyListBufferSize);
  const std::size_t length = SystemProfileString(section.c_str(), nullptr, nullptr, buffer.get(),
                                                 ProfileKeyListBufferSize, iniPath.c_str());
  std::vector<std::string> names;
  for (std::size_t start = 0; start < length && buffer[start] != '\0';) {
    const std::string name(buffer.get() + start);
    start += name.size() + 1;
    names.push_back(name);
  }
  // A list that did not fit is cut inside its last name or right after it;
  // that name counts only when the section has a key of exactly that name.
  if (length == ProfileKeyListBufferSize - 2 && !names.empty() &&
      !KeyExists(iniPath, section, names.back())) {
    names.pop_back();
  }
  return names;
}

std::string ReadProfileValue(const std::string& iniPath, const std::string& section,
                             const std::string& key) {
  char value[ProfileValueBufferSize];
  const std::size_t length = SystemProfileString(section.c_str(), key.c_str(), "", value,
                                                 ProfileValueBufferSize, iniPath.c_str());
  return std::string(value, length);
}
