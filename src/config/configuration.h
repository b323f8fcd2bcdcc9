// The configuration step: the server name and the two point lists from the
// INI file beside the executable.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/name_index.h"
#include "platform/platform.h"
#include "shared/run_values.h"

// Section and key names of the configuration file.
inline constexpr const char* AnalogSection = ".TI";
inline constexpr const char* StatusSection = ".TS";
inline constexpr const char* ServerSection = "Server";
inline constexpr const char* ServerNameKey = "ServerName";

// The address of a point whose value is empty.
inline constexpr const char* DefaultAddress = "0:1:1";

// Whether a configuration is accepted: it names a server and lists at least
// one point, in either section. One that is not sets ConfigFlag and has
// nothing converted.
bool IsConfigurationAccepted(std::string_view serverName, std::size_t analogPoints,
                             std::size_t statusPoints);

// Reads TIEntries, TSEntries and ServerName from run.IniPath. Sets ConfigFlag
// when there is no point or no server name; otherwise sizes the arrays and
// converts every address, ".TI" first (a malformed one raises the conversion
// error).
void ReadConfiguration(TRunValues& run);

// For each of count names, nameAt(i) giving the i-th, in order: onEach(i,
// first) with the position of the first name of the list that equals it
// without regard to case, as the conversion step compares names (its own
// position when it is that first). One probe per name into firstOfName, an
// index that is emptied first, so that one serves several lists.
template <typename TNameAt, typename TOnEach>
void ForEachFirstOfName(TListIndex& firstOfName, std::size_t count, TNameAt nameAt,
                        TOnEach onEach) {
  firstOfName.Prepare(count);
  // The hashes of the next names are made ahead, so that their slots are on
  // their way to the cache while the earlier ones are looked up.
  constexpr std::size_t Ahead = 16;
  uint64_t hashes[Ahead];
  for (std::size_t i = 0; i < count && i < Ahead; ++i) hashes[i] = CaseBlindHash(nameAt(i));
  for (std::size_t i = 0; i < count; ++i) {
    const uint64_t hash = hashes[i % Ahead];
    if (i + Ahead < count) {
      hashes[i % Ahead] = CaseBlindHash(nameAt(i + Ahead));
      firstOfName.Prefetch(hashes[i % Ahead]);
    }
    const std::string_view name = nameAt(i);
    onEach(i, firstOfName.FindOrAdd(hash, static_cast<uint32_t>(i), [&](uint32_t at) {
      return SameNameIgnoringCase(nameAt(at), name);
    }));
  }
}

// The same, as a list: the position of the first name equal to each.
std::vector<std::size_t> FirstOfEachName(const std::vector<std::string_view>& names);

// Fills addresses from entries, spans of text: each entry takes the value of
// the first entry of the list whose name equals its own without regard to
// case, "0:1:1" when that value is empty. firstOfName is the index to use.
void ConvertEntries(std::string_view text, std::span<const TEntry> entries, TAdr& addresses,
                    TListIndex& firstOfName);
