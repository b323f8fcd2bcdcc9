// Making fresh memory present on Windows: left to the faults, as the
// configuration's reading through the profile functions dwarfs them there.
#include "platform/platform.h"

void PrefaultMemory(void*, std::size_t) {}
