#include "shared/raised_errors.h"

namespace {

[[noreturn]] void Raise(const char* kind, std::string text, const void* address) {
  throw TUncaughtError{kind, std::move(text), address};
}

}  // namespace

// The Raise functions stay out of line so that their return address is the
// place in the caller where the error arose.
std::string ConvertErrorText(const std::string& field) {
  return "'" + field + "' is not a valid integer value";
}

__attribute__((noinline)) void RaiseConvertError(const std::string& field) {
  Raise(ConvertErrorKind, ConvertErrorText(field), __builtin_return_address(0));
}

__attribute__((noinline)) void RaiseInOutError(int code) {
  Raise(InOutErrorKind, InOutErrorText(code), __builtin_return_address(0));
}

__attribute__((noinline)) void RaiseInOutError(TIoError code) {
  Raise(InOutErrorKind, InOutErrorText(static_cast<int>(code)), __builtin_return_address(0));
}

void CheckPathLength(const std::string& path) {
  if (path.size() > MaxPathLength) RaiseInOutError(TIoError::PathNotFound);
}
