/* Starts the program named by TELVIX_LAUNCH_PROGRAM with the command line in
   TELVIX_LAUNCH_COMMAND_LINE, suspended, loads the DLL that
   TELVIX_FAULT_INJECTOR names into it, and only then lets it run; shares this
   process's standard handles with it and ends with its exit code. When the
   launch itself fails, or the program ends with a code other than 0 or 1 (a
   status of the system rather than the program's own), a line on standard
   error says so, and the exit codes 123 to 126 are the launcher's own. The
   launcher's first act is a line in the log of TELVIX_FAULT_LOG (NoteStart). */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "standard_handles.h"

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

/* Starts the program suspended, with the injector loaded. Returns 0, or on
   failure the launcher's exit code for the step that failed (126 starting,
   123 loading), leaving no process behind and telling the step and error. */
static int StartInjected(const char* program, char* commandLine, const char* injector,
                         STARTUPINFOA* startup, PROCESS_INFORMATION* process,
                         const char** failedStep, DWORD* error) {
  if (!CreateProcessA(program, commandLine, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, startup,
                      process)) {
    *failedStep = "starting the program";
    *error = GetLastError();
    return 126;
  }
  if (LoadInto(process->hProcess, injector) &&
      WaitForSingleObject(process->hProcess, 0) == WAIT_TIMEOUT) {
    return 0;
  }
  *failedStep = "loading the injector";
  *error = GetLastError();
  TerminateProcess(process->hProcess, 123);
  WaitForSingleObject(process->hProcess, INFINITE);
  CloseHandle(process->hThread);
  CloseHandle(process->hProcess);
  return 123;
}

/* Puts a line "0 start launcher ok" into the log TELVIX_FAULT_LOG names, so
   that a run in which Wine never started the launcher can be told from one in
   which the program itself ended early. */
static void NoteStart(void) {
  static char path[MAX_PATH];
  if (!GetEnvironmentVariableA("TELVIX_FAULT_LOG", path, sizeof path)) return;
  const HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (log == INVALID_HANDLE_VALUE) return;
  static const char line[] = "0 start launcher ok\n";
  DWORD written = 0;
  WriteFile(log, line, sizeof line - 1, &written, NULL);
  CloseHandle(log);
}

int main(void) {
  NoteStart();
  static char program[32768];
  static char commandLine[32768];
  static char injector[MAX_PATH];
  if (!GetEnvironmentVariableA("TELVIX_LAUNCH_PROGRAM", program, sizeof program) ||
      !GetEnvironmentVariableA("TELVIX_LAUNCH_COMMAND_LINE", commandLine, sizeof commandLine) ||
      !GetEnvironmentVariableA("TELVIX_FAULT_INJECTOR", injector, sizeof injector)) {
    fprintf(stderr,
            "fault_launcher: TELVIX_LAUNCH_PROGRAM, TELVIX_LAUNCH_COMMAND_LINE and "
            "TELVIX_FAULT_INJECTOR must be set\n");
    return 125;
  }
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  ShareStandardHandles(&startup);
  /* Wine now and then fails to start a process: CreateProcessA ends with
     error 1359 when the new process dies before it reports in. None of the
     program's code has run before it is resumed, so the start is tried again. */
  const char* failedStep = NULL;
  DWORD error = 0;
  int failure = 1;
  for (int attempt = 0; failure != 0 && attempt < 3; ++attempt) {
    failure =
        StartInjected(program, commandLine, injector, &startup, &process, &failedStep, &error);
  }
  if (failure != 0) {
    fprintf(stderr, "fault_launcher: %s failed (error %lu)\n", failedStep, error);
    return failure;
  }
  if (ResumeThread(process.hThread) == (DWORD)-1) {
    fprintf(stderr, "fault_launcher: resuming the program failed (error %lu)\n", GetLastError());
    TerminateProcess(process.hProcess, 124);
    return 124;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 127;
  GetExitCodeProcess(process.hProcess, &code);
  if (code > 1) fprintf(stderr, "fault_launcher: the program ended with 0x%08lX\n", code);
  return (int)code;
}
