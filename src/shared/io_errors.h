// The codes an I/O error carries and the text each is reported with, in one
// table. The codes are Windows error codes, named after the Windows error
// table; the Linux build gives the code Windows would give for the same
// failure, so that a message reads the same on both.
#pragma once

#include <string>

enum class TIoError : int {
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,  // also: a path longer than the file layer holds
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  NotEnoughMemory = 8,
  GeneralFailure = 31,
  SharingViolation = 32,
  FileExists = 80,
  InvalidParameter = 87,
  ShortWrite = 101,  // the program's own: a write reported fewer bytes than asked
  NotAFile = 105,    // the program's own: the status file is of an unknown kind
  DiskFull = 112,
  DirectoryNotEmpty = 145,
  FileNameTooLong = 206,
  IoDevice = 1117,
  CannotResolveFileName = 1921,
};

// The message text of an I/O error with this code: the text of the table for
// the codes that have one, otherwise "I/O error" and the code in decimal.
std::string InOutErrorText(int code);
