// Deliberate crashes, so tests can watch the caller die inside the library.
#pragma once

#include "settings.h"

// Crashes the process the given way; returns only for CrashKind::None.
void CrashNow(CrashKind kind);
