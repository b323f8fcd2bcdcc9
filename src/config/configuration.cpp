#include "config/configuration.h"

#include <string_view>
#include <unordered_map>

#include "config/address.h"
#include "platform/platform.h"

namespace {

// One "name=value" text per key of section, in listing order.
std::vector<std::string> ReadEntries(const std::string& iniPath, const char* section) {
  std::vector<std::string> entries;
  for (const std::string& name : ListProfileKeyNames(iniPath, section)) {
    entries.push_back(name + "=" + ReadProfileValue(iniPath, section, name));
  }
  return entries;
}

std::string_view EntryName(const std::string& entry) {
  return std::string_view(entry).substr(0, entry.find('='));
}

// The text after the name and its "=", empty when the entry has no "=".
std::string_view EntryValue(const std::string& entry) {
  const std::size_t equals = entry.find('=');
  return equals == std::string::npos ? std::string_view()
                                     : std::string_view(entry).substr(equals + 1);
}

}  // namespace

void ConvertEntries(const std::vector<std::string>& entries, TAdr& addresses) {
  // Index of the first entry of each name, so every look-up is one probe.
  std::unordered_map<std::string, std::size_t> firstOfName;
  firstOfName.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    firstOfName.try_emplace(CaseBlindKey(std::string(EntryName(entries[i]))), i);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t first = firstOfName.at(CaseBlindKey(std::string(EntryName(entries[i]))));
    const std::string_view value = EntryValue(entries[first]);
    ConvertAddress(value.empty() ? std::string_view(DefaultAddress) : value, addresses[i]);
  }
}

void ReadConfiguration(TRunValues& run) {
  run.TIEntries = ReadEntries(run.IniPath, AnalogSection);
  run.TSEntries = ReadEntries(run.IniPath, StatusSection);
  run.ServerName = ReadProfileValue(run.IniPath, ServerSection, ServerNameKey);

  if ((run.TIEntries.empty() && run.TSEntries.empty()) || run.ServerName.empty()) {
    run.RunFlags = ConfigFlag;
    return;
  }
  run.TICount = static_cast<int32_t>(run.TIEntries.size());
  run.TSCount = static_cast<int32_t>(run.TSEntries.size());
  run.TSAdr.resize(run.TSEntries.size());
  run.TIAdr.resize(run.TIEntries.size());
  run.TSVal.resize(run.TSEntries.size());
  run.TIVal.resize(run.TIEntries.size());
  ConvertEntries(run.TIEntries, run.TIAdr);
  ConvertEntries(run.TSEntries, run.TSAdr);
}
