/* A debugger for the AeDebug key: started by the system's last-chance filter
   with the process id and an event to signal, it records that it was started,
   attaches, so that the filter answers that the search for a handler is to go
   on. When the exception comes back to it as a last chance, it records the code
   and passes it on, so that the system ends the process its own way, and
   records the exit code. It writes into debugger.txt beside the executable of
   that process. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static char logPath[MAX_PATH];

static void Record(const char* format, ...) {
  FILE* log = fopen(logPath, "ab");
  if (log == NULL) return;
  va_list args;
  va_start(args, format);
  vfprintf(log, format, args);
  va_end(args);
  fputc('\n', log);
  fclose(log);
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const DWORD pid = strtoul(argv[1], NULL, 10);
  const HANDLE attached = (HANDLE)(ULONG_PTR)strtoul(argv[2], NULL, 10);
  const HANDLE debuggee = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  DWORD length = sizeof logPath;
  if (debuggee == NULL || !QueryFullProcessImageNameA(debuggee, 0, logPath, &length)) return 2;
  CloseHandle(debuggee);
  char* name = strrchr(logPath, '\\');
  if (name == NULL || (size_t)(name + 1 - logPath) + sizeof "debugger.txt" > sizeof logPath)
    return 2;
  strcpy(name + 1, "debugger.txt");
  Record("started");
  const BOOL attachedOk = DebugActiveProcess(pid);
  SetEvent(attached);
  if (!attachedOk) {
    Record("cannot attach: %lu", GetLastError());
    return 3;
  }
  for (;;) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, 60000)) {
      Record("no event within 60 s");
      return 4;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT: {
        const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
        if (event.u.Exception.dwFirstChance) {
          /* The break-in of the attach is the debugger's own; the rest are
             the program's to handle. */
          if (code != EXCEPTION_BREAKPOINT) status = DBG_EXCEPTION_NOT_HANDLED;
          break;
        }
        Record("last chance %08lX", code);
        status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        Record("exited %lu", event.u.ExitProcess.dwExitCode);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        return 0;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
}
