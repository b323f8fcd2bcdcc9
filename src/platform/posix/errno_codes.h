// Windows error codes for the errno values the Linux file calls report, so an
// I/O error reads the same on both builds.
#pragma once

// The code an I/O error carries for errno value err.
int FileErrorCode(int err);
