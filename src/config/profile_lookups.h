// The two profile look-ups of the configuration step, with the buffers the
// program has always used: on Windows through the system's
// GetPrivateProfileStringA, on Linux through the program's own reader
// (config/profile_reader.h), which follows the same rules.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The buffers of the two look-ups: 4 MiB for a listing of key names, 2048
// bytes (2047 characters and the NUL) for a value.
inline constexpr std::size_t ProfileKeyListBufferSize = 4194304;
inline constexpr std::size_t ProfileValueBufferSize = 2048;

// Key names of a section of the INI file, as the listing buffer returns them,
// up to the first empty name; a name that does not fit whole is left out.
std::vector<std::string> ListProfileKeyNames(const std::string& iniPath,
                                             const std::string& section);

// The value of one key, at most 2047 characters; "" when absent.
std::string ReadProfileValue(const std::string& iniPath, const std::string& section,
                             const std::string& key);
