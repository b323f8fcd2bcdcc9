// File locations derived from the executable's path.
#pragma once

#include <string>
#include <string_view>

#include "run/text_steps.h"

// Changes the extension of path: cuts at the last '.' when no separator of
// separators stands after it, then appends extension (which may be empty).
// The path is stepped by next, so the second byte of a double-byte character
// is never taken for a dot or a separator.
std::string ChangeFileExt(const std::string& path, const std::string& extension,
                          std::string_view separators, TNextChar next = NextSingleByteChar);

// Replaces every occurrence of from by to, left to right, comparing bytes
// exactly; replaced text is not searched again.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// Fallback status path of the Windows build: "Telvix.exe" replaced by "TYPE"
// (case counts), then the extension dropped.
std::string WindowsFallbackTypePath(const std::string& executablePath,
                                    TNextChar next = NextSingleByteChar);

// Fallback status path of the Linux build: TYPE in the executable's directory,
// whatever the executable is called.
std::string PosixFallbackTypePath(const std::string& executablePath);

// The fallback status path of this build, stepped in the system's code page.
std::string FallbackTypePath(const std::string& executablePath);

// The configuration file: the executable's path with the extension ".ini",
// stepped in the system's code page.
std::string ConfigurationPath(const std::string& executablePath);
