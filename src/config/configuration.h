// The configuration step: the server name and the two point lists from the
// INI file beside the executable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// For each name, the position of the first name of the list that equals it
// without regard to case, as the conversion step compares names: its own
// position when it is that first. One index probe per name.
std::vector<std::size_t> FirstOfEachName(const std::vector<std::string_view>& names);

// Fills addresses from entries: each entry takes the value of the first entry
// of the list whose name equals its own without regard to case.
void ConvertEntries(const std::vector<std::string>& entries, TAdr& addresses);
