/*
 * Maps an I/O error code to its message text through a small table, with a numbered fallback for
 * any code it lacks.
 */
#include "shared/io_errors.h"

namespace {

struct TIoErrorText {
  TIoError Code;
  const char* Text;
};

constexpr TIoErrorText IoErrorTexts[] = {
    {TIoError::FileNotFound, "File not found"},
    {TIoError::PathNotFound, "Invalid filename"},
    {TIoError::TooManyOpenFiles, "Too many open files"},
    {TIoError::AccessDenied, "File access denied"},
    {TIoError::ShortWrite, "Disk full"},
};

}  // namespace

std::string InOutErrorText(int code) {
  for (const TIoErrorText& entry : IoErrorTexts) {
    if (static_cast<int>(entry.Code) == code) return entry.Text;
  }
  // Example: 112 has no entry, so it gives "I/O error 112".
  return "I/O error " + std::to_string(code);
}
