// The point plan of --check-config: every point in the order Telvix reads it,
// and the read requests it makes of at most BatchSize points.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "telvix-dump/configured_points.h"

// The point counts of Telvix's requests for a list of count points: one
// request for up to BatchSize (count 0 included), otherwise full batches and
// one request for the remainder, made even when that is 0.
std::vector<std::size_t> RequestSizes(std::size_t count);

// The request (1-based) that reads the point at position (1-based) of a list
// of count points.
std::size_t RequestOf(std::size_t position, std::size_t count);

// The server, a table of list, position, name, address and request, and the
// requests of each list.
std::string FormatPointPlan(const TConfiguration& config);
