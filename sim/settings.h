// What the simulation file says: which servers connect, where the journal
// goes, where to crash, and which addresses answer other than the formula.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class CrashKind { None, Segv, Fpe, Ill, Stack };

// The three entry points, used to index per-function settings.
enum SimFunction { InitFunction = 0, AnalogFunction = 1, StatusFunction = 2, FunctionCount = 3 };

// How tmInit answers a server name, and whether read calls then write records.
struct ConnectRule {
  uint32_t result = 1;
  bool writesRecords = true;
};

// Per-address replacements for formula values; unset fields keep the formula.
struct AddressOverride {
  std::optional<uint32_t> value;
  std::optional<uint8_t> flags;
  std::optional<uint8_t> state;
  bool unwritten = false;  // read calls leave this address's record as it was
};

struct Settings {
  std::map<std::string, ConnectRule> servers;  // exact server names
  std::optional<ConnectRule> anyServer;        // any non-empty name not listed
  std::string journalPath;                     // empty: no journal
  CrashKind crash[FunctionCount] = {CrashKind::None, CrashKind::None, CrashKind::None};
  std::map<uint64_t, AddressOverride> overrides;  // keyed by AddressKey
};

// The settings and, if the input was rejected, one line naming the problem.
// A rejected input leaves only a journal named on an earlier line.
struct LoadedSettings {
  Settings settings;
  std::string error;
};

uint64_t AddressKey(uint16_t field1, uint16_t field2, uint16_t field3);

// Without a simulation file: every non-empty server name connects with 1.
Settings DefaultSettings();

// Parses the text of a simulation file. Relative journal paths are taken
// relative to baseDir (empty: the current directory).
LoadedSettings ParseSettings(std::string_view text, const std::string& baseDir);

// Reads and parses the simulation file at path.
LoadedSettings LoadSettingsFile(const std::string& path);

// Limits that keep a wrong or hostile file from exhausting memory.
constexpr std::size_t MaxLineBytes = 8192;
constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;
