// Reading a whole file, telling a missing file from one that cannot be read.
#pragma once

#include <string>

enum class TReadResult { Read, Absent, Unreadable };

// Reads the file at path into bytes. Absent when nothing is there; Unreadable
// when something is there but cannot be read whole (a directory, no access).
TReadResult ReadFileBytes(const std::string& path, std::string& bytes);
