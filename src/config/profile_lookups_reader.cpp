// The configuration file through the program's own reader (the Linux build):
// read and parsed once, without an index of the keys' names; the entries are
// spans of the file's own bytes. Of a name that the listing gives more than
// once only the first entry's value is ever read (the conversion takes the
// first entry of each name), and for that one the key's own value is what
// reading the name gives, unless a line without '=' before it hides it.
#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "config/profile_reader.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t MaxValueLength = ProfileValueBufferSize - 1;

std::vector<TEntry> ReadEntries(const TProfile& profile, const char* section) {
  const std::span<const TProfileKey> keys = ListedKeys(profile, section, ProfileKeyListBufferSize);
  const char* text = profile.Text->data();
  std::vector<TEntry> entries;
  entries.reserve(keys.size());
  for (const TProfileKey& key : keys) {
    const std::string_view value = FoundValue(profile, key).substr(0, MaxValueLength);
    const auto start = static_cast<uint32_t>(value.empty() ? 0 : value.data() - text);
    entries.push_back({key.Name, {start, static_cast<uint32_t>(value.size())}});
  }
  return entries;
}

}  // namespace

TConfigurationFile ReadConfigurationFile(const std::string& iniPath) {
  TProfile profile = ParseProfile(ReadRegularFile(iniPath), TProfileDetail::Listing);
  TConfigurationFile file;
  file.Analog = ReadEntries(profile, AnalogSection);
  file.Status = ReadEntries(profile, StatusSection);
  file.ServerName = ReadValue(profile, ServerSection, ServerNameKey, "", ProfileValueBufferSize);
  file.Text = std::move(profile.Text);
  return file;
}
