// The journal: one line per call, appended and closed at once so it survives
// a crash of the caller.
#pragma once

#include <cstdint>
#include <string>

#include "shared/tma_defs.h"

std::string InitJournalLine(const char* server, const char* arg2, int32_t result);

// For tmAnalogByList pass zero; for tmStatusByListEx pass nullptr.
std::string ReadJournalLine(const char* function, int16_t count, const TAdrRec* adr,
                            const void* rec, const char* time, const int32_t* zero);

// Appends line and a newline to the file at path; false if that failed.
bool AppendJournalLine(const std::string& path, const std::string& line);
