// File locations derived from the executable's path.
#pragma once

#include <string>
#include <string_view>

// Changes the extension of path: cuts at the last '.' when no separator of
// separators stands after it, then appends extension (which may be empty).
std::string ChangeFileExt(const std::string& path, const std::string& extension,
                          std::string_view separators);

// Replaces every occurrence of from by to, left to right, comparing bytes
// exactly; replaced text is not searched again.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// Fallback status path of the Windows build: "Telvix.exe" replaced by "TYPE"
// (case counts), then the extension dropped.
std::string WindowsFallbackTypePath(const std::string& executablePath);

// Fallback status path of the Linux build: TYPE in the executable's directory,
// whatever the executable is called.
std::string PosixFallbackTypePath(const std::string& executablePath);

// The fallback status path of this build.
std::string FallbackTypePath(const std::string& executablePath);

// The configuration file: the executable's path with the extension ".ini".
std::string ConfigurationPath(const std::string& executablePath);
