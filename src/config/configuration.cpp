#include "config/configuration.h"

#include <string_view>

#include "config/address.h"
#include "config/name_index.h"
#include "config/profile_lookups.h"
#include "platform/platform.h"

namespace {

// One "name=value" text per key of section, in listing order.
std::vector<std::string> ReadEntries(const std::string& iniPath, const char* section) {
  const std::vector<std::string> names = ListProfileKeyNames(iniPath, section);
  std::vector<std::string> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) {
    const std::string value = ReadProfileValue(iniPath, section, name);
    std::string& entry = entries.emplace_back();
    entry.reserve(name.size() + 1 + value.size());
    entry.append(name).append(1, '=').append(value);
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

std::vector<std::size_t> FirstOfEachName(const std::vector<std::string_view>& names) {
  TNameIndex firstOfName;
  firstOfName.Reserve(names.size());
  std::vector<std::size_t> firsts(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name(names[i]);
    firsts[i] = firstOfName.FindOrAdd(
        HashBytes(CaseBlindKey(name)), static_cast<uint32_t>(i),
        [&](uint32_t at) { return SameNameIgnoringCase(std::string(names[at]), name); });
  }
  return firsts;
}

void ConvertEntries(const std::vector<std::string>& entries, TAdr& addresses) {
  std::vector<std::string_view> names;
  names.reserve(entries.size());
  for (const std::string& entry : entries) names.push_back(EntryName(entry));
  const std::vector<std::size_t> firsts = FirstOfEachName(names);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string_view value = EntryValue(entries[firsts[i]]);
    ConvertAddress(value.empty() ? std::string_view(DefaultAddress) : value, addresses[i]);
  }
}

bool IsConfigurationAccepted(std::string_view serverName, std::size_t analogPoints,
                             std::size_t statusPoints) {
  return !serverName.empty() && (analogPoints > 0 || statusPoints > 0);
}

void ReadConfiguration(TRunValues& run) {
  run.TIEntries = ReadEntries(run.IniPath, AnalogSection);
  run.TSEntries = ReadEntries(run.IniPath, StatusSection);
  run.ServerName = ReadProfileValue(run.IniPath, ServerSection, ServerNameKey);

  if (!IsConfigurationAccepted(run.ServerName, run.TIEntries.size(), run.TSEntries.size())) {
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
