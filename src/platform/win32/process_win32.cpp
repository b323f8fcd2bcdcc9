// The process on Windows: the command line, the executable's path, standard
// output, exit, and faults that reach no handler routed to the program's own
// message after the system's last-chance filter has had its say.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "run/command_line.h"
#include "run/uncaught_error.h"

namespace {

// The buffer the executable's path is asked into.
constexpr DWORD ModulePathBufferSize = 261;

// The code of the exception record under which the program offers its own
// errors to the last-chance filter.
constexpr DWORD ProgramErrorCode = 0xE0544C58;

struct TFaultDescription {
  DWORD Code;
  const char* Kind;
  const char* Text;
};

constexpr TFaultDescription Faults[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EAccessViolation", "Access violation"},
    {EXCEPTION_STACK_OVERFLOW, "EStackOverflow", "Stack overflow"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EDivByZero", "Division by zero"},
    {EXCEPTION_INT_OVERFLOW, "EIntOverflow", "Integer overflow"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EIllegalInstruction", "Illegal instruction"},
    {EXCEPTION_PRIV_INSTRUCTION, "EPrivilege", "Privileged instruction"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EBusError", "Bus error"},
    {EXCEPTION_IN_PAGE_ERROR, "EInPageError", "In-page error"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "ERangeError", "Array bounds exceeded"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EZeroDivide", "Floating point division by zero"},
    {EXCEPTION_FLT_OVERFLOW, "EOverflow", "Floating point overflow"},
    {EXCEPTION_FLT_UNDERFLOW, "EUnderflow", "Floating point underflow"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EInvalidOp", "Invalid floating point operation"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EMathError", "Floating point inexact result"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EMathError", "Floating point denormal operand"},
    {EXCEPTION_FLT_STACK_CHECK, "EMathError", "Floating point stack check"},
};

const TFaultDescription* FindFault(DWORD code) {
  for (const TFaultDescription& fault : Faults) {
    if (fault.Code == code) return &fault;
  }
  return nullptr;
}

// Whether the process runs under a debugger, which then takes the place of
// the last-chance filter.
bool UnderDebugger() {
  return IsDebuggerPresent() != FALSE;
}

// What the top-level filter decides for a fault: whether the system's
// last-chance filter wants the search to go on, or else the program's message
// and exit code 1.
DWORD WINAPI DecideOnFault(void* argument) {
  auto* pointers = static_cast<EXCEPTION_POINTERS*>(argument);
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  const TFaultDescription* fault = FindFault(record->ExceptionCode);
  if (!UnderDebugger()) {
    SetUnhandledExceptionFilter(nullptr);  // the filter's own answer, not this one's
    if (UnhandledExceptionFilter(pointers) == EXCEPTION_CONTINUE_SEARCH) return 0;
  }
  char module[MAX_PATH + 1];
  uint32_t offset = 0;
  if (!DescribeCodeAddress(record->ExceptionAddress, module, sizeof module, offset)) {
    std::strcpy(module, "?");
  }
  EndWithUncaughtError(fault->Kind, module, offset, fault->Text, std::strlen(fault->Text));
}

// Installed as the top-level filter, so the system's last-chance filter calls
// it for a fault that no handler took. The filter itself is asked first, as
// for the program's own errors. The decision runs on a thread of its own, so
// that a stack overflow leaves it room.
LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS* pointers) {
  if (FindFault(pointers->ExceptionRecord->ExceptionCode) == nullptr) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const HANDLE decider = CreateThread(nullptr, 0, DecideOnFault, pointers, 0, nullptr);
  if (decider != nullptr) WaitForSingleObject(decider, INFINITE);
  // The search is not to go on, or no thread could be made: the system ends
  // the process its own way.
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void StartPlatform(int, char**) {
  // Room kept for dispatching a stack overflow to the filter.
  ULONG guarantee = 64 * 1024;
  SetThreadStackGuarantee(&guarantee);
  SetUnhandledExceptionFilter(OnUnhandledFault);
}

std::string ExecutablePath() {
  char path[ModulePathBufferSize];
  const DWORD length = GetModuleFileNameA(nullptr, path, ModulePathBufferSize);
  return std::string(path, length < ModulePathBufferSize ? length : ModulePathBufferSize - 1);
}

std::vector<std::string> ProgramArguments() {
  return SplitCommandLine(GetCommandLineA(),
                          [](const char* current) -> const char* { return CharNextA(current); });
}

void OfferToLastChanceFilter(const void* address) {
  if (UnderDebugger()) return;
  EXCEPTION_RECORD record{};
  record.ExceptionCode = ProgramErrorCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = const_cast<void*>(address);
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (UnhandledExceptionFilter(&pointers) == EXCEPTION_CONTINUE_SEARCH) {
    TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
  }
}

bool DescribeCodeAddress(const void* address, char* moduleName, size_t capacity, uint32_t& offset) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module)) {
    return false;
  }
  char path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  path[length] = '\0';
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  }
  std::strncpy(moduleName, name, capacity - 1);
  moduleName[capacity - 1] = '\0';
  offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address) -
                                 reinterpret_cast<uintptr_t>(module));
  return true;
}

void WriteStandardOutput(const char* data, size_t size) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(output, data, static_cast<DWORD>(size), &written, nullptr);
}

void ExitProcessNow(int code) {
  ExitProcess(static_cast<UINT>(code));
}
