// The four texts of the status file, each exactly StatusMessageLength bytes of
// Windows-1251 padded with blanks, and the choice among them by RunFlags.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t StatusMessageLength = 60;
using TStatusMessage = std::array<char, StatusMessageLength>;

extern const TStatusMessage OkMessage;
extern const TStatusMessage ConfigMessage;
extern const TStatusMessage PathMessage;
extern const TStatusMessage ConnectionMessage;

// The message of a failed run: the lowest flag set in runFlags decides.
// runFlags must not be 0.
const TStatusMessage& FailureMessage(int32_t runFlags);
