// The process on Windows: the command line, the executable's path, standard
// output, exit, and every exception that reaches no handler, the program's own
// errors included, routed to the program's message after the system's
// last-chance filter has had its say.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// The buffer the executable's path is asked into.
constexpr DWORD ModulePathBufferSize = 261;

// The code under which the program raises its own errors, so that they reach
// the last-chance filter the way a fault does; the one parameter of the
// record is the error.
constexpr DWORD ProgramErrorCode = 0xE0544C58;

// How the run ends, as StartPlatform was told.
TEndings Endings{};

struct TFaultCode {
  DWORD Code;
  TFaultKind Kind;
};

constexpr TFaultCode FaultCodes[] = {
    {EXCEPTION_ACCESS_VIOLATION, TFaultKind::AccessViolation},
    {EXCEPTION_STACK_OVERFLOW, TFaultKind::StackOverflow},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, TFaultKind::IntDivideByZero},
    {EXCEPTION_INT_OVERFLOW, TFaultKind::IntOverflow},
    {EXCEPTION_ILLEGAL_INSTRUCTION, TFaultKind::IllegalInstruction},
    {EXCEPTION_PRIV_INSTRUCTION, TFaultKind::PrivilegedInstruction},
    {EXCEPTION_DATATYPE_MISALIGNMENT, TFaultKind::BusError},
    {EXCEPTION_IN_PAGE_ERROR, TFaultKind::InPageError},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, TFaultKind::ArrayBoundsExceeded},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, TFaultKind::FloatDivideByZero},
    {EXCEPTION_FLT_OVERFLOW, TFaultKind::FloatOverflow},
    {EXCEPTION_FLT_UNDERFLOW, TFaultKind::FloatUnderflow},
    {EXCEPTION_FLT_INVALID_OPERATION, TFaultKind::FloatInvalidOperation},
    {EXCEPTION_FLT_INEXACT_RESULT, TFaultKind::FloatInexactResult},
    {EXCEPTION_FLT_DENORMAL_OPERAND, TFaultKind::FloatDenormalOperand},
    {EXCEPTION_FLT_STACK_CHECK, TFaultKind::FloatStackCheck},
};

TFaultKind KindOfFault(DWORD code) {
  for (const TFaultCode& fault : FaultCodes) {
    if (fault.Code == code) return fault.Kind;
  }
  return TFaultKind::Other;
}

// Whether the process runs under a debugger, which then takes the place of
// the last-chance filter.
bool UnderDebugger() {
  return IsDebuggerPresent() != FALSE;
}

// The return address of the function the context stands in, or null.
const void* CallerOf(const CONTEXT& context) {
#if defined(_WIN64)
  CONTEXT frame = context;
  DWORD64 imageBase = 0;
  RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(frame.Rip, &imageBase, nullptr);
  if (function == nullptr) return nullptr;
  void* handlerData = nullptr;
  DWORD64 establisher = 0;
  RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, frame.Rip, function, &frame, &handlerData,
                   &establisher, nullptr);
  return reinterpret_cast<const void*>(frame.Rip);
#else
  // The system's x86 code keeps frame pointers: the return address lies
  // above the saved one. A bad frame is read safely and gives null.
  DWORD returnAddress = 0;
  if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(context.Ebp + 4),
                         &returnAddress, sizeof returnAddress, nullptr)) {
    return nullptr;
  }
  return reinterpret_cast<const void*>(returnAddress);
#endif
}

// The loaded module that holds address, or null.
HMODULE ModuleHolding(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCSTR>(address), &module);
  return module;
}

// Where an exception arose. One raised by software appears to arise inside
// RaiseException, in the system module that exports it; the place named is
// then its caller, the library that raised it.
const void* PlaceOf(const EXCEPTION_POINTERS& pointers) {
  void* address = pointers.ExceptionRecord->ExceptionAddress;
  const HMODULE module = ModuleHolding(address);
  if (module == nullptr || GetProcAddress(module, "RaiseException") == nullptr) return address;
  const void* caller = CallerOf(*pointers.ContextRecord);
  return caller != nullptr && ModuleHolding(caller) != nullptr ? caller : address;
}

// The program's message for an exception that the last-chance filter left to
// it, and exit code 1.
void EndWithMessageFor(const EXCEPTION_POINTERS& pointers) {
  const EXCEPTION_RECORD& record = *pointers.ExceptionRecord;
  if (record.ExceptionCode == ProgramErrorCode && record.NumberParameters == 1) {
    Endings.ProgramError(reinterpret_cast<const void*>(record.ExceptionInformation[0]));
  } else {
    Endings.Fault(
        TFault{KindOfFault(record.ExceptionCode), record.ExceptionCode, PlaceOf(pointers)});
  }
}

// Asks the system's last-chance filter first; returns only when it wants the
// search for a handler to go on, and otherwise ends with the message.
DWORD WINAPI DecideOnException(void* argument) {
  auto* pointers = static_cast<EXCEPTION_POINTERS*>(argument);
  if (!UnderDebugger()) {
    SetUnhandledExceptionFilter(nullptr);  // the filter's own answer, not this one's
    if (UnhandledExceptionFilter(pointers) == EXCEPTION_CONTINUE_SEARCH) return 0;
  }
  EndWithMessageFor(*pointers);
  return 0;
}

// Installed as the top-level filter, so the system's last-chance filter calls
// it for every exception that no handler took, faults and the program's own
// errors alike. The decision runs on a thread of its own, so that a stack
// overflow leaves it room. Returning means that the search is to go on: the
// system then ends the process by its own means.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const HANDLE decider = CreateThread(nullptr, 0, DecideOnException, pointers, 0, nullptr);
  if (decider != nullptr) {
    WaitForSingleObject(decider, INFINITE);
  } else {
    DecideOnException(pointers);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void StartPlatform(int, char**, const TEndings& endings) {
  Endings = endings;
  // Room kept for dispatching a stack overflow to the filter.
  ULONG guarantee = 64 * 1024;
  SetThreadStackGuarantee(&guarantee);
  SetUnhandledExceptionFilter(OnUnhandledException);
}

std::string ExecutablePath() {
  char path[ModulePathBufferSize];
  const DWORD length = GetModuleFileNameA(nullptr, path, ModulePathBufferSize);
  return std::string(path, length < ModulePathBufferSize ? length : ModulePathBufferSize - 1);
}

const char* CommandLineText() {
  return GetCommandLineA();
}

std::vector<std::string> DeliveredArguments() {
  return {};
}

void OfferToLastChanceFilter(const void* error) {
  if (UnderDebugger()) return;
  const ULONG_PTR parameter = reinterpret_cast<ULONG_PTR>(error);
  RaiseException(ProgramErrorCode, EXCEPTION_NONCONTINUABLE, 1, &parameter);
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
