// The errors the program raises, which no step catches: they end the run
// through the uncaught-error path (run/uncaught_error.h). Every layer may raise
// them; none prints or exits itself.
#pragma once

#include <cstddef>
#include <string>

#include "shared/io_errors.h"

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

// The text of the conversion error for a field that is not a valid integer.
std::string ConvertErrorText(const std::string& field);

// Raises the conversion error for a field that is not a valid integer.
[[noreturn]] void RaiseConvertError(const std::string& field);

// Raises an I/O error carrying code: the system's, or one of the program's
// own (shared/io_errors.h).
[[noreturn]] void RaiseInOutError(int code);
[[noreturn]] void RaiseInOutError(TIoError code);

// The file layer holds a name of at most this many characters.
constexpr std::size_t MaxPathLength = 259;

// Raises TIoError::PathNotFound for a path the file layer cannot hold, before the
// file is touched; a long path is never cut to a shorter name.
void CheckPathLength(const std::string& path);
