// The configuration file through the system's GetPrivateProfileStringA (the
// Windows build): one listing per section and one call per value, as always.
// The names and values are gathered into one text for the entries.
#include <memory>

#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "platform/platform.h"

namespace {

// A default no value can hold, to tell a missing key from an empty one.
constexpr char MissingMark[] = "\x01";

bool KeyExists(const std::string& iniPath, const char* section, const std::string& key) {
  char value[2];
  SystemProfileString(section, key.c_str(), MissingMark, value, sizeof value, iniPath.c_str());
  return value[0] != MissingMark[0];
}

std::vector<std::string> ListKeyNames(const std::string& iniPath, const char* section) {
  const auto buffer = std::make_unique<char[]>(ProfileKeyListBufferSize);
  const std::size_t length = SystemProfileString(section, nullptr, nullptr, buffer.get(),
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

std::string ReadValue(const std::string& iniPath, const char* section, const char* key) {
  char value[ProfileValueBufferSize];
  const std::size_t length =
      SystemProfileString(section, key, "", value, ProfileValueBufferSize, iniPath.c_str());
  return std::string(value, length);
}

TTextSpan Append(std::string& text, const std::string& part) {
  const TTextSpan span{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(part.size())};
  text += part;
  return span;
}

// Appends the entries of section; returns how many.
std::size_t ReadEntries(const std::string& iniPath, const char* section, std::string& text,
                        std::vector<TEntry>& entries) {
  const std::vector<std::string> names = ListKeyNames(iniPath, section);
  for (const std::string& name : names) {
    const TTextSpan nameSpan = Append(text, name);
    entries.push_back({nameSpan, Append(text, ReadValue(iniPath, section, name.c_str()))});
  }
  return names.size();
}

}  // namespace

TConfigurationFile ReadConfigurationFile(const std::string& iniPath) {
  std::string text;
  TConfigurationFile file;
  const std::size_t analog = ReadEntries(iniPath, AnalogSection, text, file.Entries);
  const std::size_t status = ReadEntries(iniPath, StatusSection, text, file.Entries);
  file.Analog = std::span<const TEntry>(file.Entries).first(analog);
  file.Status = std::span<const TEntry>(file.Entries).subspan(analog, status);
  file.ServerName = ReadValue(iniPath, ServerSection, ServerNameKey);
  file.Text = std::make_unique<const std::string>(std::move(text));
  return file;
}
