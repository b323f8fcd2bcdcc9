/* Starts the program named by TELVIX_LAUNCH_PROGRAM with exactly the command
   line in TELVIX_LAUNCH_COMMAND_LINE, sharing this process's standard
   handles, and ends with its exit code. Tests use it where a command line
   must reach the program without any quoting of the launcher's own. With
   TELVIX_LAUNCH_HOLD naming a file, that file is held open meanwhile, for
   reading and shared for reading only, as another program might hold it. */
#include <windows.h>

#include "standard_handles.h"

int main(void) {
  static char program[32768];
  static char commandLine[32768];
  if (!GetEnvironmentVariableA("TELVIX_LAUNCH_PROGRAM", program, sizeof program) ||
      !GetEnvironmentVariableA("TELVIX_LAUNCH_COMMAND_LINE", commandLine, sizeof commandLine)) {
    return 125;
  }
  static char held[32768];
  HANDLE hold = INVALID_HANDLE_VALUE;
  if (GetEnvironmentVariableA("TELVIX_LAUNCH_HOLD", held, sizeof held)) {
    hold = CreateFileA(held, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (hold == INVALID_HANDLE_VALUE) return 124;
  }
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  ShareStandardHandles(&startup);
  if (!CreateProcessA(program, commandLine, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    return 126;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 127;
  GetExitCodeProcess(process.hProcess, &code);
  if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
  return (int)code;
}
