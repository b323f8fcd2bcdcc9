// The three entry points of the stand-in access library, as it defines them.
// tmInit returns a full 32-bit value so tests can show that callers use only
// its low 16 bits; the read functions return 0, which callers ignore.
#pragma once

#include <cstdint>

#include "shared/tma_defs.h"

#ifndef TMACCESS_CALL
#if defined(_WIN32) && !defined(_WIN64)
#define TMACCESS_CALL __stdcall
#else
#define TMACCESS_CALL
#endif
#endif

// The library's own sources define TMACCESS_BUILDING_LIBRARY; users import.
// The 32-bit library takes its export names from its .def file alone.
#if defined(_WIN32)
#if defined(TMACCESS_BUILDING_LIBRARY) && !defined(_WIN64)
#define TMACCESS_EXPORT
#elif defined(TMACCESS_BUILDING_LIBRARY)
#define TMACCESS_EXPORT __declspec(dllexport)
#else
#define TMACCESS_EXPORT __declspec(dllimport)
#endif
#else
#define TMACCESS_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
TMACCESS_EXPORT int32_t TMACCESS_CALL tmInit(const char* server, const char* arg2);
TMACCESS_EXPORT int32_t TMACCESS_CALL tmAnalogByList(int16_t count, TAdrRec* adr, TAPRec* rec,
                                                     const char* time, int32_t zero);
TMACCESS_EXPORT int32_t TMACCESS_CALL tmStatusByListEx(int16_t count, TAdrRec* adr, TSPRec* rec,
                                                       const char* time);
}
