// The acquisition step: every analog point, then every status point, read in
// requests of at most BatchSize addresses.
#pragma once

#include "access/batches.h"
#include "shared/run_values.h"

// Fills TIVal from TIAdr with tmAnalogByList, then TSVal from TSAdr with
// tmStatusByListEx, passing RequestTime with every request. A list of up to
// BatchSize points is one request straight into its value array (count 0 with
// null pointers included); a longer one goes in full batches and one remainder
// request, through buffers sized once per list and cleared before every
// request, so a record the library leaves unwritten is all zero. The results
// of the requests are never examined.
void AcquireValues(TRunValues& run);
