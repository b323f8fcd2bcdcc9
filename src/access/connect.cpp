/*
 * Connects to the configured server once and flags the run on failure.
 */
#include "access/connect.h"

#include "access/tmAccess.h"

void ConnectToServer(TRunValues& run) {
  const int16_t answer = tmInit(run.ServerName.c_str(), TmInitArgument);
  if (answer != 1) run.RunFlags += ConnectionFlag;
}
