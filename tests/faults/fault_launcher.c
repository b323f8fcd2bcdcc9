/* Starts the program named by TELVIX_LAUNCH_PROGRAM with the command line in
   TELVIX_LAUNCH_COMMAND_LINE, suspended, loads the DLL that
   TELVIX_FAULT_INJECTOR names into it, and only then lets it run; shares this
   process's standard handles with it and ends with its exit code. When the
   launch itself fails, or the program ends with a code other than 0 or 1 (a
   status of the system rather than the program's own), a line on standard
   error says so, and the exit codes 123 to 126 are the launcher's own. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Runs LoadLibraryA(path) on a thread of the process; true when it loaded.
   The process's kernel32 lies where this one's does, as for every process of
   the same kind. The thread's exit code is the low half of the module handle,
   which is 0 only for a failed load (a module never starts at a multiple of
   4 GiB in practice). */
static BOOL LoadInto(HANDLE process, const char* path) {
  const SIZE_T size = strlen(path) + 1;
  void* remote = VirtualAllocEx(process, NULL, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == NULL || !WriteProcessMemory(process, remote, path, size, NULL)) return FALSE;
  const FARPROC loadLibrary = GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA");
  HANDLE thread = CreateRemoteThread(process, NULL, 0, (LPTHREAD_START_ROUTINE)(void*)loadLibrary,
                                     remote, 0, NULL);
  if (thread == NULL) return FALSE;
  WaitForSingleObject(thread, INFINITE);
  DWORD loaded = 0;
  const BOOL ended = GetExitCodeThread(thread, &loaded);
  CloseHandle(thread);
  return ended && loaded != 0;
}

static int Fail(const char* what, int code) {
  fprintf(stderr, "fault_launcher: %s failed (error %lu)\n", what, GetLastError());
  return code;
}

int main(void) {
  static char program[32768];
  static char commandLine[32768];
  static char injector[MAX_PATH];
  if (!GetEnvironmentVariableA("TELVIX_LAUNCH_PROGRAM", program, sizeof program) ||
      !GetEnvironmentVariableA("TELVIX_LAUNCH_COMMAND_LINE", commandLine, sizeof commandLine) ||
      !GetEnvironmentVariableA("TELVIX_FAULT_INJECTOR", injector, sizeof injector)) {
    return Fail("reading the settings", 125);
  }
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  if (!CreateProcessA(program, commandLine, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL,
                      &startup, &process)) {
    return Fail("starting the program", 126);
  }
  if (!LoadInto(process.hProcess, injector) ||
      WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
    const int code = Fail("loading the injector", 123);
    TerminateProcess(process.hProcess, 123);
    return code;
  }
  if (ResumeThread(process.hThread) == (DWORD)-1) {
    const int code = Fail("resuming the program", 124);
    TerminateProcess(process.hProcess, 124);
    return code;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 127;
  GetExitCodeProcess(process.hProcess, &code);
  if (code > 1) fprintf(stderr, "fault_launcher: the program ended with 0x%08lX\n", code);
  return (int)code;
}
