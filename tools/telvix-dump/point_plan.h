// The point plan of --check-config: every point in the order Telvix reads it,
// and the read requests it makes (RequestSizes of the batched reads).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "telvix-dump/configured_points.h"

// The server, a table of list, position, name, address and request, and the
// requests of each list.
std::string FormatPointPlan(const TConfiguration& config);
