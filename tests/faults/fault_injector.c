/* Loaded into a run of Telvix with LD_PRELOAD: counts the file operations on
   the output files and makes one of them fail.

   Counted are the operations on TI, DTI, TS and TYPE inside the directory
   TELVIX_FAULT_DIR names (exactly as the program spells it): creating or
   opening, writing and closing their descriptors, deleting them, and creating
   that directory itself. Everything else (the configuration file, the access
   library's journal, standard output) passes through uncounted.

   TELVIX_FAULT_AT     the number, from 1, of the operation that fails; unset or
                       0 fails none.
   TELVIX_FAULT_ERRNO  ENOSPC, EIO, EACCES, EMFILE or EBUSY: the operation
                       reports that error. SHORT: a write hands on half its bytes (none of a
                       1-byte write) and reports that count; other operations
                       then go through.
   TELVIX_FAULT_LOG    a file that receives one line per counted operation:
                       "<number> <operation> <file> <outcome>".

   A failing open, write, mkdir or unlink does nothing; a failing close still
   releases the descriptor, as close does on Linux whatever it reports. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

enum { MaxTracked = 64 };

static const char* const OutputFiles[] = {"TI", "DTI", "TS", "TYPE"};

/* Descriptors of output files: open ones, and released ones until their
   number is reused, so that a close of a released descriptor is counted too. */
static struct {
  int Fd;
  const char* Name;
} Tracked[MaxTracked];

static unsigned long OperationCount;

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);
typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*CloseFn)(int);
typedef int (*MkdirFn)(const char*, mode_t);
typedef int (*UnlinkFn)(const char*);

static void* Next(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (function == NULL) abort();
  return function;
}

#define REAL(type, name) ((type)Next(name))

/* The output file that path names, or NULL. */
static const char* OutputFileOf(const char* path) {
  const char* dir = getenv("TELVIX_FAULT_DIR");
  if (dir == NULL || path == NULL) return NULL;
  const size_t length = strlen(dir);
  if (strncmp(path, dir, length) != 0 || path[length] != '/') return NULL;
  for (size_t i = 0; i < sizeof OutputFiles / sizeof OutputFiles[0]; ++i) {
    if (strcmp(path + length + 1, OutputFiles[i]) == 0) return OutputFiles[i];
  }
  return NULL;
}

static int IsOutputDir(const char* path) {
  const char* dir = getenv("TELVIX_FAULT_DIR");
  return dir != NULL && path != NULL && strcmp(path, dir) == 0;
}

static const char* TrackedName(int fd) {
  for (int i = 0; i < MaxTracked; ++i) {
    if (Tracked[i].Name != NULL && Tracked[i].Fd == fd) return Tracked[i].Name;
  }
  return NULL;
}

/* A new descriptor replaces a released one of the same number; a null name
   only ends its tracking. */
static void Track(int fd, const char* name) {
  for (int i = 0; i < MaxTracked; ++i) {
    if (Tracked[i].Name != NULL && Tracked[i].Fd == fd) Tracked[i].Name = NULL;
  }
  for (int i = 0; name != NULL && i < MaxTracked; ++i) {
    if (Tracked[i].Name == NULL) {
      Tracked[i].Fd = fd;
      Tracked[i].Name = name;
      return;
    }
  }
}

/* The fault for this operation: 0 for none, -1 for a short write, else errno. */
static int FaultFor(unsigned long number) {
  const char* at = getenv("TELVIX_FAULT_AT");
  if (at == NULL || strtoul(at, NULL, 10) != number) return 0;
  const char* kind = getenv("TELVIX_FAULT_ERRNO");
  if (kind == NULL) return 0;
  if (strcmp(kind, "SHORT") == 0) return -1;
  if (strcmp(kind, "ENOSPC") == 0) return ENOSPC;
  if (strcmp(kind, "EIO") == 0) return EIO;
  if (strcmp(kind, "EACCES") == 0) return EACCES;
  if (strcmp(kind, "EMFILE") == 0) return EMFILE;
  if (strcmp(kind, "EBUSY") == 0) return EBUSY;
  abort();
}

/* Opens the log afresh for each line, so the lines survive _exit and no
   descriptor of ours stands among the program's. */
static void Log(unsigned long number, const char* operation, const char* name,
                const char* outcome) {
  const char* path = getenv("TELVIX_FAULT_LOG");
  if (path == NULL) return;
  char line[128];
  const int length =
      snprintf(line, sizeof line, "%lu %s %s %s\n", number, operation, name, outcome);
  const int saved = errno;
  const int fd = REAL(OpenFn, "open")(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (REAL(WriteFn, "write")(fd, line, (size_t)length) != length) abort();
    REAL(CloseFn, "close")(fd);
  }
  errno = saved;
}

/* Counts an operation on name; returns its fault. */
static int Count(const char* operation, const char* name, int* fault) {
  const unsigned long number = ++OperationCount;
  *fault = FaultFor(number);
  Log(number, operation, name, *fault == 0 ? "ok" : *fault < 0 ? "short" : "failed");
  return *fault != 0;
}

/* Tracks the new descriptor of an output file; any other file's descriptor
   ends the tracking of a released one with its number. */
static int Opened(const char* name, int fd) {
  if (fd >= 0) Track(fd, name);
  return fd;
}

static int Fail(int error) {
  errno = error;
  return -1;
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(args, int) : 0;
}

static int OpenWith(const char* function, const char* path, int flags, mode_t mode) {
  const char* name = OutputFileOf(path);
  int fault = 0;
  if (name != NULL && Count("open", name, &fault) && fault > 0) return Fail(fault);
  const int fd = REAL(OpenFn, function)(path, flags, mode);
  return Opened(name, fd);
}

static int OpenAtWith(const char* function, int dirfd, const char* path, int flags, mode_t mode) {
  const char* name = OutputFileOf(path);
  int fault = 0;
  if (name != NULL && Count("open", name, &fault) && fault > 0) return Fail(fault);
  const int fd = REAL(OpenAtFn, function)(dirfd, path, flags, mode);
  return Opened(name, fd);
}

EXPORT int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("open", path, flags, mode);
}

EXPORT int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenWith("open64", path, flags, mode);
}

EXPORT int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAtWith("openat", dirfd, path, flags, mode);
}

EXPORT int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAtWith("openat64", dirfd, path, flags, mode);
}

EXPORT int creat(const char* path, mode_t mode) {
  return OpenWith("open", path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

EXPORT ssize_t write(int fd, const void* data, size_t size) {
  const WriteFn real = REAL(WriteFn, "write");
  const char* name = TrackedName(fd);
  int fault = 0;
  if (name == NULL || !Count("write", name, &fault)) return real(fd, data, size);
  if (fault > 0) return Fail(fault);
  const size_t half = size / 2;
  return half == 0 ? 0 : real(fd, data, half);
}

/* A descriptor stays tracked after its close, so a second close of it shows. */
EXPORT int close(int fd) {
  const char* name = TrackedName(fd);
  int fault = 0;
  const int counted = name != NULL && Count("close", name, &fault);
  const int result = REAL(CloseFn, "close")(fd);
  return counted && fault > 0 ? Fail(fault) : result;
}

EXPORT int mkdir(const char* path, mode_t mode) {
  int fault = 0;
  if (IsOutputDir(path) && Count("mkdir", "OutputDir", &fault) && fault > 0) return Fail(fault);
  return REAL(MkdirFn, "mkdir")(path, mode);
}

EXPORT int unlink(const char* path) {
  const char* name = OutputFileOf(path);
  int fault = 0;
  if (name != NULL && Count("unlink", name, &fault) && fault > 0) return Fail(fault);
  return REAL(UnlinkFn, "unlink")(path);
}
