// The data files of a snapshot: TI (4-byte analog values), DTI (one quality
// byte 0 or 1 per analog value) and TS (one state byte per status point), each
// behind a leading zero record.
#pragma once

#include "shared/run_values.h"

// Makes one attempt to create a missing OutputDir, then writes TI, DTI and TS
// in this order, each closed before the next. The first failing operation
// raises the I/O error; nothing is done after it.
void WriteDataFiles(const TRunValues& run);

// The DTI byte of an analog record: 1 when bit 0 or bit 1 of Flags is set.
unsigned char QualityByte(const TAPRec& record);
