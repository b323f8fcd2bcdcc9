// The configuration file through the program's own reader (the Linux build):
// read and parsed once, without an index of the keys' names; the parse's keys,
// spans of the file's own bytes, are the entries. Of a name that the listing
// gives more than once only the first entry's value is ever read (the
// conversion takes the first entry of each name), and for that one the parse
// leaves the value that reading the name gives.
#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "config/profile_reader.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr auto MaxValueLength = static_cast<uint32_t>(ProfileValueBufferSize - 1);

}  // namespace

TConfigurationFile ReadConfigurationFile(const std::string& iniPath) {
  TProfile profile = ParseProfile(ReadRegularFile(iniPath), TProfileDetail::Listing);
  const std::span<const TProfileKey> analog =
      ListedKeys(profile, AnalogSection, ProfileKeyListBufferSize);
  const std::span<const TProfileKey> status =
      ListedKeys(profile, StatusSection, ProfileKeyListBufferSize);
  const auto firstAnalog = static_cast<std::size_t>(analog.data() - profile.Keys.data());
  const auto firstStatus = static_cast<std::size_t>(status.data() - profile.Keys.data());

  TConfigurationFile file;
  file.ServerName = ReadValue(profile, ServerSection, ServerNameKey, "", ProfileValueBufferSize);
  file.Text = std::move(profile.Text);
  // The parse's own keys become the entries, their values cut as the value
  // buffer cuts them (most files have no value that long); moving the array
  // leaves the views on it valid.
  file.Entries = std::move(profile.Keys);
  if (profile.LongestValue > MaxValueLength) {
    for (TEntry& entry : file.Entries)
      entry.Value.Length = std::min(entry.Value.Length, MaxValueLength);
  }
  file.Analog = std::span<const TEntry>(file.Entries).subspan(firstAnalog, analog.size());
  file.Status = std::span<const TEntry>(file.Entries).subspan(firstStatus, status.size());
  return file;
}
