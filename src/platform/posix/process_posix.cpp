// The process on Linux: arguments, the executable's path, standard output,
// exit, and faults routed to the uncaught-error path.
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

// A sanitizer build checks for leaks itself before _exit, which skips the
// check the sanitizer would make at a normal exit.
#if defined(__SANITIZE_ADDRESS__)
#define TELVIX_CHECK_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TELVIX_CHECK_LEAKS 1
#endif
#endif
#if defined(TELVIX_CHECK_LEAKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Where each loaded module lies, learnt once at start so that a fault handler
// can name the module without calls that are unsafe in a signal handler.
struct TModuleRange {
  uintptr_t Start;
  uintptr_t End;
  char Name[128];
};

constexpr std::size_t MaxModules = 64;
TModuleRange Modules[MaxModules];
std::size_t ModuleCount = 0;

int ArgumentCount = 0;
char** ArgumentValues = nullptr;

// Room for the fault handler when the fault is a stack overflow.
alignas(16) char FaultStack[64 * 1024];

// Set once a fault handler runs: the leak check is not safe in a signal handler.
volatile sig_atomic_t InFaultHandler = 0;

// The main stack's bounds, to tell a stack overflow from other access faults.
uintptr_t StackTop = 0;
uintptr_t StackReach = 0;

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void CopyName(char* out, std::size_t capacity, const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0' && i + 1 < capacity; ++i) out[i] = name[i];
  out[i] = '\0';
}

int RecordModule(dl_phdr_info* info, size_t, void* executableName) {
  if (ModuleCount == MaxModules) return 1;
  uintptr_t low = UINTPTR_MAX;
  uintptr_t high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    low = std::min<uintptr_t>(low, segment.p_vaddr);
    high = std::max<uintptr_t>(high, segment.p_vaddr + segment.p_memsz);
  }
  if (low >= high) return 0;
  TModuleRange& module = Modules[ModuleCount++];
  module.Start = info->dlpi_addr + low;
  module.End = info->dlpi_addr + high;
  const char* name = info->dlpi_name && info->dlpi_name[0]
                         ? BaseName(info->dlpi_name)
                         : static_cast<const char*>(executableName);
  CopyName(module.Name, sizeof module.Name, name);
  return 0;
}

void RecordModules() {
  const std::string executable = ExecutablePath();
  ModuleCount = 0;
  dl_iterate_phdr(RecordModule, const_cast<char*>(BaseName(executable.c_str())));
}

// A closed standard handle would be reused by the next file the program opens,
// and the uncaught-error message would land in that file; /dev/null takes its place.
void KeepStandardHandlesOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int replacement = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (replacement >= 0 && replacement != fd) {
      dup2(replacement, fd);
      close(replacement);
    }
  }
}

const void* ProgramCounter(void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return nullptr;
#endif
}

bool IsStackOverflow(const siginfo_t* info) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  return StackTop != 0 && address < StackTop && StackTop - address <= StackReach;
}

// How the run ends, as StartPlatform was told.
TEndings Endings{};

TFaultKind KindOfFault(int signal, const siginfo_t* info) {
  switch (signal) {
    case SIGSEGV:
      return IsStackOverflow(info) ? TFaultKind::StackOverflow : TFaultKind::AccessViolation;
    case SIGBUS:
      return TFaultKind::BusError;
    case SIGFPE:
      if (info->si_code == FPE_INTDIV) return TFaultKind::IntDivideByZero;
      if (info->si_code == FPE_INTOVF) return TFaultKind::IntOverflow;
      return TFaultKind::FloatFault;
    case SIGILL:
      return TFaultKind::IllegalInstruction;
    default:
      return TFaultKind::AbnormalTermination;
  }
}

void OnFault(int signal, siginfo_t* info, void* context) {
  InFaultHandler = 1;
  Endings.Fault(TFault{KindOfFault(signal, info), 0, ProgramCounter(context)});
}

void InstallFaultHandlers() {
  stack_t alternate{};
  alternate.ss_sp = FaultStack;
  alternate.ss_size = sizeof FaultStack;
  sigaltstack(&alternate, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    sigaction(signal, &action, nullptr);
  }
  // A closed or broken standard output must not kill the process.
  signal(SIGPIPE, SIG_IGN);
  // A file-size limit must fail the write that crosses it, not kill the process.
  signal(SIGXFSZ, SIG_IGN);
}

void RecordStackBounds() {
  int marker = 0;
  StackTop = reinterpret_cast<uintptr_t>(&marker);
  rlimit limit{};
  const uintptr_t fallback = 8u << 20;
  StackReach = getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                   ? static_cast<uintptr_t>(limit.rlim_cur)
                   : fallback;
  StackReach += 1u << 20;  // the guard area below the stack
}

}  // namespace

void StartPlatform(int argc, char** argv, const TEndings& endings) {
  ArgumentCount = argc;
  ArgumentValues = argv;
  Endings = endings;
  KeepStandardHandlesOpen();
  RecordStackBounds();
  RecordModules();
  InstallFaultHandlers();
}

std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return ArgumentCount > 0 ? ArgumentValues[0] : std::string();
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

const char* CommandLineText() {
  return nullptr;
}

std::vector<std::string> DeliveredArguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < ArgumentCount; ++i) arguments.emplace_back(ArgumentValues[i]);
  return arguments;
}

bool DescribeCodeAddress(const void* address, char* moduleName, size_t capacity, uint32_t& offset) {
  const auto place = reinterpret_cast<uintptr_t>(address);
  for (std::size_t i = 0; i < ModuleCount; ++i) {
    if (place >= Modules[i].Start && place < Modules[i].End) {
      CopyName(moduleName, capacity, Modules[i].Name);
      offset = static_cast<uint32_t>(place - Modules[i].Start);
      return true;
    }
  }
  return false;
}

void WriteStandardOutput(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void ExitProcessNow(int code) {
#if defined(TELVIX_CHECK_LEAKS)
  // What the run keeps until exit (the run values, the parsed profile) is
  // still reachable here; anything else would be a leak.
  if (!InFaultHandler) __lsan_do_leak_check();
#endif
  _exit(code);
}
