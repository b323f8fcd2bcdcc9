/* The start-up information of a child process that shares this process's
   standard input, output and error: the test launchers pass them on so that
   the tests read what the program writes. */
#pragma once

#include <windows.h>

static inline void ShareStandardHandles(STARTUPINFOA* startup) {
  ZeroMemory(startup, sizeof *startup);
  startup->cb = sizeof *startup;
  startup->dwFlags = STARTF_USESTDHANDLES;
  startup->hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup->hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup->hStdError = GetStdHandle(STD_ERROR_HANDLE);
}
