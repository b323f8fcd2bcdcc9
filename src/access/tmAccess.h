// The three functions of the telemechanics access library, bound by name when
// the program is loaded (tmaccess.dll on Windows, libtmaccess.so on Linux).
#pragma once

#include <cstdint>

#include "shared/tma_defs.h"

#if defined(_WIN32) && !defined(_WIN64)
#define TMACCESS_CALL __stdcall
#else
#define TMACCESS_CALL
#endif

#if defined(_WIN32)
#define TMACCESS_IMPORT __declspec(dllimport)
#else
#define TMACCESS_IMPORT
#endif

extern "C" {
// Connects to the server; exactly 1 means connected. Only the low 16 bits of
// the result are defined.
TMACCESS_IMPORT int16_t TMACCESS_CALL tmInit(const char* server, const char* arg2);

// Reads count analog points; record i answers address i. Whatever the library
// returns is never looked at, so it is declared without a result.
TMACCESS_IMPORT void TMACCESS_CALL tmAnalogByList(int16_t count, TAdrRec* adr, TAPRec* rec,
                                                  const char* time, int32_t zero);

// Reads count status points; record i answers address i.
TMACCESS_IMPORT void TMACCESS_CALL tmStatusByListEx(int16_t count, TAdrRec* adr, TSPRec* rec,
                                                    const char* time);
}

// The fixed second argument of tmInit.
constexpr const char* TmInitArgument = "qzq";
