// Removal of the data files of earlier runs after a run that failed.
#pragma once

#include "shared/run_values.h"

// Deletes TI, DTI and TS, ignoring every outcome; empty paths (no argument)
// delete nothing.
void DeleteDataFiles(const TRunValues& run);
