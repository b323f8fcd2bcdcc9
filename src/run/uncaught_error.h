// The uncaught-error path: the errors that no step catches, and how they end
// the run (one message on standard output, exit code 1).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "shared/raised_errors.h"

// The most characters of the formed message, before the closing empty line.
constexpr std::size_t MaxMessageLength = 1023;

// Forms the whole output of the uncaught-error path into out, which holds at
// least MaxMessageLength + 2 bytes, and returns its length. Allocates nothing,
// so a fault handler may call it.
std::size_t FormatUncaughtMessage(char* out, const char* kind, const char* module, uint32_t offset,
                                  const char* text, std::size_t textLength);

// Writes the message for an error that arose at offset in module and ends the
// process with exit code 1. Async-signal-safe.
[[noreturn]] void EndWithUncaughtError(const char* kind, const char* module, uint32_t offset,
                                       const char* text, std::size_t textLength);

// The same for an error that arose at address, naming the loaded module that
// holds it ("?" when none does). Async-signal-safe.
[[noreturn]] void EndWithUncaughtErrorAt(const char* kind, const void* address, const char* text,
                                         std::size_t textLength);

// Ends the run for a fault the system reported: its kind's name and text, or
// for a code the table does not name the general kind and a text naming the
// code in hexadecimal. Async-signal-safe.
[[noreturn]] void EndWithFault(const TFault& fault);

// Ends the run for an error the program raised, given as a TUncaughtError.
[[noreturn]] void EndWithProgramError(const void* error);

// How a run ends that the platform's last-chance handling leaves to the program.
inline constexpr TEndings UncaughtErrorEndings{EndWithFault, EndWithProgramError};

// Ends the run for an error caught at the top of the program: the system's
// last-chance filter has its say first, where there is one.
[[noreturn]] void ReportUncaughtError(const TUncaughtError& error);
