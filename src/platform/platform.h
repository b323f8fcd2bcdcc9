// The seam between the program and the operating system. Only portable types
// appear here; the posix and win32 halves live in their own folders and are
// the only code that includes operating-system headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Separator appended between OutputDir and a file name.
#if defined(_WIN32)
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// The faults the system reports for the process, by what the program's
// message says of them. Other is any exception code this list does not name.
enum class TFaultKind {
  AccessViolation,
  StackOverflow,
  IntDivideByZero,
  IntOverflow,
  IllegalInstruction,
  PrivilegedInstruction,
  BusError,
  InPageError,
  ArrayBoundsExceeded,
  FloatDivideByZero,
  FloatOverflow,
  FloatUnderflow,
  FloatInvalidOperation,
  FloatInexactResult,
  FloatDenormalOperand,
  FloatStackCheck,
  FloatFault,  // a floating-point fault Linux does not tell apart
  AbnormalTermination,
  Other,
};

struct TFault {
  TFaultKind Kind;
  uint32_t Code;        // the exception code on Windows, 0 on Linux
  const void* Address;  // where it arose
};

// How a run ends that the system's last-chance filter leaves to the program:
// each writes the program's message and exits, and runs where a fault left
// the process (a signal handler), so it must be async-signal-safe.
struct TEndings {
  void (*Fault)(const TFault& fault);
  // An error the program raised and handed to OfferToLastChanceFilter.
  void (*ProgramError)(const void* error);
};

// Called once at the start of main: keeps the arguments, learns where every
// loaded module lies, ignores SIGPIPE and routes faults (SIGSEGV and the like,
// every unhandled exception on Windows) to endings.
void StartPlatform(int argc, char** argv, const TEndings& endings);

// The executable's full path (argument 0).
std::string ExecutablePath();

// The command line as one text, where the system gives it so (Windows:
// GetCommandLineA), for the program to split by its own rule; null where the
// system delivers the arguments already split.
const char* CommandLineText();

// The arguments after the program's name as the system delivers them split
// (argv on Linux); empty where CommandLineText gives the text.
std::vector<std::string> DeliveredArguments();

// Steps to the next character of 8-bit text in the system's ANSI code page:
// one byte on Linux, CharNextA on Windows. Stays on the terminating NUL.
const char* NextAnsiChar(const char* current);

// Makes the pages of a block that the program is about to fill present in
// one call, instead of one fault each as they are first written: a hint that
// may do nothing (Windows, older Linux kernels).
void PrefaultMemory(void* start, std::size_t size);

// Reserves room that an array fills up to count elements, its pages made
// present first.
template <typename T>
void ReserveArrayOnce(std::vector<T>& array, std::size_t count) {
  array.reserve(count);
  PrefaultMemory(array.data(), count * sizeof(T));
}

// Sizes an array that is sized once, its pages made present first.
template <typename T>
void SizeArrayOnce(std::vector<T>& array, std::size_t count, const T& value = T()) {
  ReserveArrayOnce(array, count);
  array.resize(count, value);
}

// The bytes of the regular file at path; empty when it is missing, no regular
// file (a directory, a FIFO, a device) or unreadable, as a missing INI reads.
std::string ReadRegularFile(const std::string& path);

// Windows only: GetPrivateProfileStringA with these arguments; returns its
// result. The Linux build reads profile files itself.
std::size_t SystemProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, std::size_t size, const char* path);

// The conversion step's comparison of two names without regard to case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A hash that is the same for any two names SameNameIgnoringCase finds equal.
uint64_t CaseBlindHash(std::string_view name);

// Open file handle; plain data so that an uncaught error leaves it open.
struct TFileHandle {
  intptr_t Value;
};

// How a file is opened: the status file for writing only, a data file for
// reading and writing. Both create the file or truncate an existing one.
enum class TCreateMode { StatusFile, DataFile };

// Creates or truncates path. Returns false and sets errorCode (the code an
// I/O error carries) on failure.
bool CreateFileAt(const std::string& path, TCreateMode mode, TFileHandle& handle, int& errorCode);

// What an open handle refers to: a character device has its text passed on at
// once; a kind the system cannot tell is a failure of the status file.
enum class TFileKind { Unknown, CharacterDevice, Other };
TFileKind FileKindOf(TFileHandle handle);

// One write request. Returns false and sets errorCode on failure; written
// receives the count the system reports.
bool WriteToFile(TFileHandle handle, const void* data, size_t size, size_t& written,
                 int& errorCode);

// Releases the handle. Returns false and sets errorCode on failure.
bool CloseFile(TFileHandle handle, int& errorCode);

// True when path names an existing directory.
bool IsExistingDirectory(const std::string& path);

// One attempt to create path as a single directory; the outcome is not told.
void TryCreateDirectory(const std::string& path);

// Deletes the file at path; the outcome is not told.
void TryDeleteFile(const std::string& path);

// Module in which a code address lies: its file name without directory, and
// the address's offset from the start of its image. Async-signal-safe. Returns
// false when no loaded module holds the address.
bool DescribeCodeAddress(const void* address, char* moduleName, size_t capacity, uint32_t& offset);

// Hands an error the program raised to the system's last-chance filter, the
// way a fault reaches it. On Windows it is raised as an exception that the
// top-level filter decides on, as for a fault: this never returns, and either
// the system ends the process its own way or endings.ProgramError(error)
// follows. Returns at once where the program's own message is to follow here:
// under a debugger, and on Linux, which has no such filter.
void OfferToLastChanceFilter(const void* error);

// Writes bytes to standard output unconverted; failures are ignored.
// Async-signal-safe.
void WriteStandardOutput(const char* data, size_t size);

// Ends the process at once with the exit code, running no destructors.
[[noreturn]] void ExitProcessNow(int code);
