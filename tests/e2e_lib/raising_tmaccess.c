/* An access library that connects to any server and, in tmAnalogByList,
   raises the exception that TELVIX_RAISE names, the ways a closed library can:
     breakpoint   an int3 left in the code (EXCEPTION_BREAKPOINT)
     sse-divide   an SSE division by zero with the trap unmasked, the form a
                  32-bit process gets as STATUS_FLOAT_MULTIPLE_TRAPS
     sse-faults   RaiseException of STATUS_FLOAT_MULTIPLE_FAULTS
     cxx          a C++ exception of another compiler's runtime leaving the
                  library (code 0xE06D7363, with the parameters it carries)
     own          RaiseException with a code of the library's own, 0xE0424C31
   Tests drop it beside a copy of Telvix.exe under the name tmaccess.dll. */
#include <stdint.h>
#include <string.h>
#include <windows.h>
#include <xmmintrin.h>

#if !defined(_WIN64)
#define EXPORT
#define CALL __stdcall
#else
#define EXPORT __declspec(dllexport)
#define CALL
#endif

#define CXX_EXCEPTION_CODE 0xE06D7363u
#define CXX_EXCEPTION_MAGIC 0x19930520u
#define LIBRARY_OWN_CODE 0xE0424C31u
#define FLOAT_MULTIPLE_FAULTS 0xC00002B4u

static volatile float dividend = 1.0f;
static volatile float zero = 0.0f;

__attribute__((target("sse"))) static void DivideBySseZero(void) {
  _mm_setcsr(_mm_getcsr() & ~_MM_MASK_DIV_ZERO);
  volatile __m128 quotient = _mm_div_ss(_mm_set_ss(dividend), _mm_set_ss(zero));
  (void)quotient;
}

static void Raise(const char* how) {
  if (strcmp(how, "breakpoint") == 0) {
    __debugbreak();
  } else if (strcmp(how, "sse-divide") == 0) {
    DivideBySseZero();
  } else if (strcmp(how, "sse-faults") == 0) {
    RaiseException(FLOAT_MULTIPLE_FAULTS, 0, 0, NULL);
  } else if (strcmp(how, "cxx") == 0) {
    static int thrown = 42;
    const ULONG_PTR parameters[4] = {CXX_EXCEPTION_MAGIC, (ULONG_PTR)&thrown, 0,
                                     (ULONG_PTR)GetModuleHandleA(NULL)};
    RaiseException(CXX_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, sizeof(void*) == 8 ? 4 : 3,
                   parameters);
  } else if (strcmp(how, "own") == 0) {
    RaiseException(LIBRARY_OWN_CODE, 0, 0, NULL);
  }
}

EXPORT int16_t CALL tmInit(const char* server, const char* arg2) {
  (void)server, (void)arg2;
  return 1;
}

EXPORT int32_t CALL tmAnalogByList(int16_t count, void* adr, void* rec, const char* time,
                                   int32_t zero_) {
  (void)count, (void)adr, (void)rec, (void)time, (void)zero_;
  char how[32] = "";
  GetEnvironmentVariableA("TELVIX_RAISE", how, sizeof how);
  Raise(how);
  return 0;
}

EXPORT int32_t CALL tmStatusByListEx(int16_t count, void* adr, void* rec, const char* time) {
  (void)count, (void)adr, (void)rec, (void)time;
  return 0;
}
