// The uncaught-error path: the errors that no step catches, and how they end
// the run (one message on standard output, exit code 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Kinds of the errors the program raises itself.
inline constexpr const char* ConvertErrorKind = "EConvertError";
inline constexpr const char* InOutErrorKind = "EInOutError";
inline constexpr const char* OutOfMemoryKind = "EOutOfMemory";

// An error on its way to the uncaught-error path. Address is where it was
// raised; the message names the module and offset of that place.
struct TUncaughtError {
  const char* Kind;
  std::string Text;
  const void* Address;
};

// Raises the conversion error for a field that is not a valid integer.
[[noreturn]] void RaiseConvertError(const std::string& field);

// Raises an I/O error carrying code (the Windows error code, or 101).
[[noreturn]] void RaiseInOutError(int code);

// The message text of an I/O error with this code.
std::string InOutErrorText(int code);

// I/O error codes the program gives itself.
enum TInOutCode : int {
  PathNotFoundCode = 3,  // also: a path longer than MaxPathLength
  ShortWriteCode = 101,  // a write that reported fewer bytes than asked
  NotAFileCode = 105,    // the status file is of an unknown kind
};

// The file layer holds a name of at most this many characters.
constexpr std::size_t MaxPathLength = 259;

// Raises PathNotFoundCode for a path the file layer cannot hold, before the
// file is touched; a long path is never cut to a shorter name.
void CheckPathLength(const std::string& path);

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

// Ends the run for an error caught at the top of the program: the system's
// last-chance filter has its say first, where there is one.
[[noreturn]] void ReportUncaughtError(const TUncaughtError& error);
