// The records the stand-in answers: a fixed formula from the address, unless
// the simulation file overrides a field, plus junk in the bytes callers ignore.
#pragma once

#include "settings.h"
#include "shared/tma_defs.h"

// The record of each of count addresses into records, but for those the
// simulation file says are not written, which keep what they held.
void WriteAnalogRecords(int count, const TAdrRec* addresses, TAPRec* records,
                        const Settings& settings);
void WriteStatusRecords(int count, const TAdrRec* addresses, TSPRec* records,
                        const Settings& settings);
