#include "crash.h"

#include <csignal>
#include <cstdlib>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

// Sanitizer builds would report these faults themselves instead of letting
// them happen, so the crash code is left uninstrumented.
#if defined(__GNUC__) || defined(__clang__)
#define TMACCESS_NO_SANITIZE __attribute__((no_sanitize("address", "undefined")))
#else
#define TMACCESS_NO_SANITIZE
#endif

namespace {

// Volatile so the compiler can neither see the null pointer or zero divisor
// nor prove the recursion endless and drop or rewrite it. The dividend is
// volatile too: a known 1 / x is otherwise computed without dividing.
int* volatile nullTarget = nullptr;
volatile int dividend = 1;
volatile int zeroDivisor = 0;
volatile bool keepRecursing = true;

// Each frame hands its own buffer to the next, so no frame can be reused.
TMACCESS_NO_SANITIZE int Recurse(volatile char* previous) {
  volatile char frame[512];
  frame[0] = static_cast<char>(previous[0] + 1);
  int depth = frame[0];
  if (keepRecursing) depth += Recurse(frame);
  return depth + frame[0];
}

}  // namespace

TMACCESS_NO_SANITIZE void CrashNow(CrashKind kind) {
  switch (kind) {
    case CrashKind::None:
      return;
    case CrashKind::Segv: {
      volatile int* target = nullTarget;
      *target = 1;
      std::raise(SIGSEGV);
      break;
    }
    case CrashKind::Fpe: {
      volatile int quotient = dividend / zeroDivisor;
      (void)quotient;
      std::raise(SIGFPE);  // processors whose division does not trap
      break;
    }
    case CrashKind::Ill:
#if defined(_MSC_VER)
      __ud2();
#else
      __builtin_trap();
#endif
      break;
    case CrashKind::Stack: {
      volatile char start[2] = {0, 0};
      Recurse(start);
      break;
    }
  }
  std::abort();
}
