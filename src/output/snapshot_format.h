// The files of a snapshot as the program writes them and telvix-dump reads
// them: their names in the output directory and the size of each data file's
// records. Every data file begins with one zero record; record k then belongs
// to the k-th point of its list.
#pragma once

#include <cstddef>

#include "shared/tma_defs.h"

inline constexpr const char* TIFileName = "TI";
inline constexpr const char* DTIFileName = "DTI";
inline constexpr const char* TSFileName = "TS";
inline constexpr const char* TypeFileName = "TYPE";

// An analog value, its four bytes as the library wrote them.
inline constexpr std::size_t TIRecordSize = sizeof(TAPRec::Value);
// A quality flag, 0 or 1.
inline constexpr std::size_t DTIRecordSize = 1;
// A status state, 0 to 255.
inline constexpr std::size_t TSRecordSize = sizeof(TSPRec::State);

// Record 0 of each data file, as long as the longest record.
inline constexpr unsigned char ZeroRecord[TIRecordSize] = {};
static_assert(DTIRecordSize <= sizeof ZeroRecord && TSRecordSize <= sizeof ZeroRecord);
