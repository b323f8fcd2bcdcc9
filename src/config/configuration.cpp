/*
 * Reads the configuration file into the run, checks it, sizes the address and value arrays and
 * converts every configured address. Entries are spans into ConfigurationText, which the run owns,
 * so that text must stay alive while they are converted. Repeated names are matched without regard
 * to case through one shared TListIndex, and each entry takes the value of the first entry of its
 * list with that name.
 */
#include "config/configuration.h"

#include <algorithm>
#include <string_view>

#include "config/address.h"
#include "config/profile_lookups.h"
#include "platform/platform.h"

std::vector<std::size_t> FirstOfEachName(const std::vector<std::string_view>& names) {
  std::vector<std::size_t> firsts(names.size());
  TListIndex firstOfName;
  ForEachFirstOfName(
      firstOfName, names.size(), [&](std::size_t i) { return names[i]; },
      [&](std::size_t i, std::size_t first) { firsts[i] = first; });
  return firsts;
}

void ConvertEntries(std::string_view text, std::span<const TEntry> entries, TAdr& addresses,
                    TListIndex& firstOfName) {
  // Entry i is written to its own slot addresses[i], but with the value of the first entry of the
  // same name; for example, names A, b, a take the values of entries 0, 1 and 0.
  ForEachFirstOfName(
      firstOfName, entries.size(), [&](std::size_t i) { return SpanOf(text, entries[i].Name); },
      [&](std::size_t i, std::size_t first) {
        const std::string_view value = SpanOf(text, entries[first].Value);
        ConvertAddress(value.empty() ? std::string_view(DefaultAddress) : value, addresses[i]);
      });
}

bool IsConfigurationAccepted(std::string_view serverName, std::size_t analogPoints,
                             std::size_t statusPoints) {
  return !serverName.empty() && (analogPoints > 0 || statusPoints > 0);
}

void ReadConfiguration(TRunValues& run) {
  TConfigurationFile file = ReadConfigurationFile(run.IniPath);
  run.ConfigurationText = std::move(file.Text);
  // Moving the vector keeps its buffer, so the two views stay valid.
  run.ConfigurationEntries = std::move(file.Entries);
  run.TIEntries = file.Analog;
  run.TSEntries = file.Status;
  run.ServerName = std::move(file.ServerName);

  if (!IsConfigurationAccepted(run.ServerName, run.TIEntries.size(), run.TSEntries.size())) {
    // Assignment rather than adding replaces any flags set earlier, and nothing is sized or
    // converted.
    run.RunFlags = ConfigFlag;
    return;
  }
  run.TICount = static_cast<int32_t>(run.TIEntries.size());
  run.TSCount = static_cast<int32_t>(run.TSEntries.size());
  // The arrays must be sized before ConvertEntries writes addresses[i] by position.
  SizeArrayOnce(run.TSAdr, run.TSEntries.size());
  SizeArrayOnce(run.TIAdr, run.TIEntries.size());
  SizeArrayOnce(run.TSVal, run.TSEntries.size());
  SizeArrayOnce(run.TIVal, run.TIEntries.size());
  // One index for both lists, sized once for the longer.
  TListIndex firstOfName;
  firstOfName.Prepare(std::max(run.TIEntries.size(), run.TSEntries.size()));
  ConvertEntries(*run.ConfigurationText, run.TIEntries, run.TIAdr, firstOfName);
  ConvertEntries(*run.ConfigurationText, run.TSEntries, run.TSAdr, firstOfName);
}
