// What the configuration step reads from the configuration file, with the
// buffers the program has always used: on Windows through the system's
// GetPrivateProfileStringA, one call per listing and per value; on Linux
// through the program's own reader (config/profile_reader.h), which follows
// the same rules and reads the file once.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shared/run_values.h"

// The buffers of the two look-ups: 4 MiB for a listing of key names, 2048
// bytes (2047 characters and the NUL) for a value.
inline constexpr std::size_t ProfileKeyListBufferSize = 4194304;
inline constexpr std::size_t ProfileValueBufferSize = 2048;

// The point sections as the listing of their key names gives them, each name
// with the value reading it gives (at most 2047 characters), as spans of Text;
// and the server name.
struct TConfigurationFile {
  std::unique_ptr<const std::string> Text;
  std::vector<TEntry> Entries;     // what Analog and Status are views of
  std::span<const TEntry> Analog;  // ".TI"
  std::span<const TEntry> Status;  // ".TS"
  std::string ServerName;
};

// Reads .TI, then .TS, then ServerName in section Server, of the file at
// iniPath; a missing file has no keys.
TConfigurationFile ReadConfigurationFile(const std::string& iniPath);
