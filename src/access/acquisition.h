// The acquisition step: every analog point, then every status point, read in
// requests of at most BatchSize addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/run_values.h"

// The most addresses passed to the library in one request.
constexpr int32_t BatchSize = 300;

// The point counts of the requests a list of count points is read in: one
// request for up to BatchSize (count 0 included), otherwise full batches and
// one request for the remainder, made even when that is 0.
std::vector<std::size_t> RequestSizes(std::size_t count);

// The request (1-based) that reads the point at position (1-based) of a list
// of count points.
std::size_t RequestOf(std::size_t position, std::size_t count);

// Fills TIVal from TIAdr with tmAnalogByList, then TSVal from TSAdr with
// tmStatusByListEx, passing RequestTime with every request. A list of up to
// BatchSize points is one request straight into its value array (count 0 with
// null pointers included); a longer one goes in full batches and one remainder
// request, through buffers sized once per list and cleared before every
// request, so a record the library leaves unwritten is all zero. The results
// of the requests are never examined.
void AcquireValues(TRunValues& run);
