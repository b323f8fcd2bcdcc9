/*
 * Writes the message for an error no handler caught and ends the process with exit code 1. Faults,
 * given as TFault, and program errors, given as TUncaughtError, are both reduced to a kind name, a
 * code address and a text. DescribeCodeAddress turns the address into a module name and offset.
 * FormatUncaughtMessage lays out the lines, and EndWithUncaughtError writes them to standard
 * output. Every buffer lives on the stack, so no step allocates on the heap.
 */
#include "run/uncaught_error.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr const char* UnknownModule = "?";

// The names and texts of the faults the system reports.
struct TFaultText {
  TFaultKind Kind;
  const char* Name;
  const char* Text;
};

// Several floating-point kinds share the name EMathError and differ only in text; a kind with no
// entry falls to the code text in EndWithFault.
constexpr TFaultText FaultTexts[] = {
    {TFaultKind::AccessViolation, "EAccessViolation", "Access violation"},
    {TFaultKind::StackOverflow, "EStackOverflow", "Stack overflow"},
    {TFaultKind::IntDivideByZero, "EDivByZero", "Division by zero"},
    {TFaultKind::IntOverflow, "EIntOverflow", "Integer overflow"},
    {TFaultKind::IllegalInstruction, "EIllegalInstruction", "Illegal instruction"},
    {TFaultKind::PrivilegedInstruction, "EPrivilege", "Privileged instruction"},
    {TFaultKind::BusError, "EBusError", "Bus error"},
    {TFaultKind::InPageError, "EInPageError", "In-page error"},
    {TFaultKind::ArrayBoundsExceeded, "ERangeError", "Array bounds exceeded"},
    {TFaultKind::FloatDivideByZero, "EZeroDivide", "Floating point division by zero"},
    {TFaultKind::FloatOverflow, "EOverflow", "Floating point overflow"},
    {TFaultKind::FloatUnderflow, "EUnderflow", "Floating point underflow"},
    {TFaultKind::FloatInvalidOperation, "EInvalidOp", "Invalid floating point operation"},
    {TFaultKind::FloatInexactResult, "EMathError", "Floating point inexact result"},
    {TFaultKind::FloatDenormalOperand, "EMathError", "Floating point denormal operand"},
    {TFaultKind::FloatStackCheck, "EMathError", "Floating point stack check"},
    {TFaultKind::FloatFault, "EMathError", "Floating point fault"},
    {TFaultKind::AbnormalTermination, "EAbnormalTermination", "Abnormal termination"},
};

// The kind of every other exception: a breakpoint, the SSE floating-point
// faults, a C++ exception of another runtime, a library's own code.
constexpr const char* OtherFaultKind = "ESystemException";

// Appends text to out at length, never beyond limit.
void Append(char* out, std::size_t& length, std::size_t limit, const char* text, std::size_t size) {
  // Precondition: length never exceeds limit. Text beyond the limit is dropped, so the message is
  // cut rather than overrun.
  const std::size_t room = limit - length;
  const std::size_t count = size < room ? size : room;
  std::memcpy(out + length, text, count);
  length += count;
}

void AppendText(char* out, std::size_t& length, std::size_t limit, const char* text) {
  Append(out, length, limit, text, std::strlen(text));
}

// Eight upper-case hexadecimal digits.
void AppendOffset(char* out, std::size_t& length, std::size_t limit, uint32_t offset) {
  char digits[8];
  // Fills from the right, four bits at a time: 0x1A2B gives 00001A2B.
  for (int i = 7; i >= 0; --i, offset >>= 4) digits[i] = "0123456789ABCDEF"[offset & 0xF];
  Append(out, length, limit, digits, sizeof digits);
}

}  // namespace

std::size_t FormatUncaughtMessage(char* out, const char* kind, const char* module, uint32_t offset,
                                  const char* text, std::size_t textLength) {
  std::size_t length = 0;
  const std::size_t limit = MaxMessageLength;
  AppendText(out, length, limit, "Exception ");
  AppendText(out, length, limit, kind);
  AppendText(out, length, limit, " in module ");
  AppendText(out, length, limit, module);
  AppendText(out, length, limit, " at ");
  AppendOffset(out, length, limit, offset);
  AppendText(out, length, limit, ".\r\n");
  Append(out, length, limit, text, textLength);
  // A closing period is added unless the text already ends with one or is empty.
  if (textLength > 0 && text[textLength - 1] != '.') AppendText(out, length, limit, ".");
  AppendText(out, length, limit, "\r\n");
  // The closing empty line follows the cut text.
  std::memcpy(out + length, "\r\n", 2);
  return length + 2;
}

void EndWithUncaughtError(const char* kind, const char* module, uint32_t offset, const char* text,
                          std::size_t textLength) {
  // The two extra bytes hold the closing line that is written after the cut.
  char message[MaxMessageLength + 2];
  const std::size_t length = FormatUncaughtMessage(message, kind, module, offset, text, textLength);
  WriteStandardOutput(message, length);
  ExitProcessNow(1);
}

void EndWithUncaughtErrorAt(const char* kind, const void* address, const char* text,
                            std::size_t textLength) {
  char module[256];
  uint32_t offset = 0;
  // An address outside every module gives "?" with offset 0.
  if (!DescribeCodeAddress(address, module, sizeof module, offset)) {
    std::strcpy(module, UnknownModule);
  }
  EndWithUncaughtError(kind, module, offset, text, textLength);
}

void EndWithFault(const TFault& fault) {
  // A match never returns, since EndWithUncaughtErrorAt exits, so the first matching entry
  // decides.
  for (const TFaultText& entry : FaultTexts) {
    if (entry.Kind == fault.Kind) {
      EndWithUncaughtErrorAt(entry.Name, fault.Address, entry.Text, std::strlen(entry.Text));
    }
  }
  // "Exception code 0x" and eight hexadecimal digits, made without the heap.
  char text[] = "Exception code 0x00000000";
  const std::size_t length = sizeof text - 1;
  // Digit i holds bits 4i to 4i+3 and is written from the end: code 0x80000003 gives Exception
  // code 0x80000003.
  for (std::size_t i = 0; i < 8; ++i) {
    text[length - 1 - i] = "0123456789ABCDEF"[(fault.Code >> (4 * i)) & 0xF];
  }
  EndWithUncaughtErrorAt(OtherFaultKind, fault.Address, text, length);
}

void EndWithProgramError(const void* error) {
  // error must point to a TUncaughtError that is still alive.
  const auto& raised = *static_cast<const TUncaughtError*>(error);
  EndWithUncaughtErrorAt(raised.Kind, raised.Address, raised.Text.data(), raised.Text.size());
}

void ReportUncaughtError(const TUncaughtError& error) {
  // When this returns, as it does at once under a debugger on Windows, the message is written here
  // directly.
  OfferToLastChanceFilter(&error);
  EndWithProgramError(&error);
}
