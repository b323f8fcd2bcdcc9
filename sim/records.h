// The records the stand-in answers: a fixed formula from the address, unless
// the simulation file overrides a field, plus junk in the bytes callers ignore.
#pragma once

#include "settings.h"
#include "shared/tma_defs.h"

// True when the simulation file says the record of this address is not written.
bool IsUnwritten(const TAdrRec& address, const Settings& settings);

TAPRec AnalogRecord(const TAdrRec& address, const Settings& settings);
TSPRec StatusRecord(const TAdrRec& address, const Settings& settings);
