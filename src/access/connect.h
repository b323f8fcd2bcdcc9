// The connect step.
#pragma once

#include "shared/run_values.h"

// Calls tmInit once with ServerName, whatever the run has found so far; adds
// ConnectionFlag unless the 16-bit answer is exactly 1. The connection is
// never closed: it ends with the process.
void ConnectToServer(TRunValues& run);
