// The status file TYPE, written once at the end of every run that reaches it.
#pragma once

#include "run/messages.h"
#include "shared/run_values.h"

// Writes message to run.TypePath: create (truncating), buffer, one write and
// the release at close. Any failure raises an I/O error.
void WriteStatusFile(const TRunValues& run, const TStatusMessage& message);

// Removes the status file an earlier run left, ignoring the outcome, so that a
// run ending through the uncaught-error path leaves no "ОК" behind.
void DeleteStatusFile(const TRunValues& run);
