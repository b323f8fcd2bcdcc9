// The configuration step: the server name and the two point lists from the
// INI file beside the executable.
#pragma once

#include <cstddef>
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
// position when it is that first). One index probe per name.
template <typename TNameAt, typename TOnEach>
void ForEachFirstOfName(std::size_t count, TNameAt nameAt, TOnEach onEach) {
  TNameIndex firstOfName;
  firstOfName.Reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = nameAt(i);
    onEach(i,
           firstOfName.FindOrAdd(CaseBlindHash(name), static_cast<uint32_t>(i), [&](uint32_t at) {
             return SameNameIgnoringCase(nameAt(at), name);
           }));
  }
}

// The same, as a list: the position of the first name equal to each.
std::vector<std::size_t> FirstOfEachName(const std::vector<std::string_view>& names);

// Fills addresses from entries, spans of text: each entry takes the value of
// the first entry of the list whose name equals its own without regard to
// case, "0:1:1" when that value is empty.
void ConvertEntries(std::string_view text, const std::vector<TEntry>& entries, TAdr& addresses);
