/* Loaded into a run of Telvix.exe by fault_launcher.exe before it starts:
   replaces the program's own imports of the file calls with wrappers that
   count the calls on the output files and make one of them fail.

   Counted are the calls on TI, DTI, TS and TYPE inside the directory
   TELVIX_FAULT_DIR names (exactly as the program spells it): CreateFileA,
   then GetFileType, WriteFile and CloseHandle on the handles it gave,
   DeleteFileA of those files, and CreateDirectoryA of that directory itself.
   Everything else (the configuration file, standard output) passes through
   uncounted.

   TELVIX_FAULT_AT     the number, from 1, of the call that fails; unset or 0
                       fails none.
   TELVIX_FAULT_ERROR  a Windows error code in decimal: the call fails with
                       that code as its last error (GetFileType answers
                       FILE_TYPE_UNKNOWN). SHORT: a WriteFile hands on half its
                       bytes (none of a 1-byte write) and reports that count;
                       other calls then go through.
   TELVIX_FAULT_LOG    a file that receives one line per counted call:
                       "<number> <call> <file> <outcome>", the calls named as
                       the Linux injector names their counterparts: open, type,
                       write, close, mkdir, unlink.

   A failing call does nothing: no file is created, written, deleted, and a
   handle whose CloseHandle fails stays open. When an import cannot be
   replaced, or the settings name a call to fail but no fault, the DLL refuses
   to load and the program never runs. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { MaxTracked = 64, ShortWrite = -1 };

static const char* const OutputFiles[] = {"TI", "DTI", "TS", "TYPE"};

static char OutputDir[MAX_PATH];
static char LogPath[MAX_PATH];
static unsigned long FailAt;
static long FaultKind; /* a Windows error code, or ShortWrite */
static unsigned long CallCount;

/* Handles of output files: open ones, and released ones until the value is
   given out again, so that a second close of a released handle shows. */
static struct {
  HANDLE Handle;
  const char* Name;
} Tracked[MaxTracked];

static const char* OutputFileOf(const char* path) {
  const size_t length = strlen(OutputDir);
  if (length == 0 || path == NULL) return NULL;
  if (strncmp(path, OutputDir, length) != 0 || path[length] != '\\') return NULL;
  for (size_t i = 0; i < sizeof OutputFiles / sizeof OutputFiles[0]; ++i) {
    if (strcmp(path + length + 1, OutputFiles[i]) == 0) return OutputFiles[i];
  }
  return NULL;
}

static const char* TrackedName(HANDLE handle) {
  for (int i = 0; i < MaxTracked; ++i) {
    if (Tracked[i].Name != NULL && Tracked[i].Handle == handle) return Tracked[i].Name;
  }
  return NULL;
}

/* A new handle replaces a released one of the same value; a null name only
   ends its tracking. */
static void Track(HANDLE handle, const char* name) {
  for (int i = 0; i < MaxTracked; ++i) {
    if (Tracked[i].Name != NULL && Tracked[i].Handle == handle) Tracked[i].Name = NULL;
  }
  for (int i = 0; name != NULL && i < MaxTracked; ++i) {
    if (Tracked[i].Name == NULL) {
      Tracked[i].Handle = handle;
      Tracked[i].Name = name;
      return;
    }
  }
}

/* Opens the log afresh for each line, so the lines survive ExitProcess. The
   calls here are the system's own: only the program's imports are replaced.
   A line that cannot be logged ends the process with code 122, which the
   launcher reports, rather than leave a trace with a gap. */
static void Log(unsigned long number, const char* call, const char* name, const char* outcome) {
  if (LogPath[0] == '\0') return;
  char line[128];
  const int length = snprintf(line, sizeof line, "%lu %s %s %s\n", number, call, name, outcome);
  const DWORD saved = GetLastError();
  const HANDLE log = CreateFileA(LogPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (log == INVALID_HANDLE_VALUE) ExitProcess(122);
  DWORD written = 0;
  if (!WriteFile(log, line, (DWORD)length, &written, NULL) || written != (DWORD)length) {
    ExitProcess(122);
  }
  CloseHandle(log);
  SetLastError(saved);
}

/* Counts a call on name; returns its fault: 0 for none, ShortWrite, or the
   error code it fails with. */
static long Count(const char* call, const char* name) {
  const unsigned long number = ++CallCount;
  const long fault = number == FailAt ? FaultKind : 0;
  Log(number, call, name, fault == 0 ? "ok" : fault == ShortWrite ? "short" : "failed");
  return fault;
}

/* The fault of a call on name, 0 for a call on no output file (name null):
   a failing fault is set as the last error for the wrapper to return. */
static long FaultOf(const char* call, const char* name) {
  if (name == NULL) return 0;
  const long fault = Count(call, name);
  if (fault > 0) SetLastError((DWORD)fault);
  return fault;
}

static HANDLE WINAPI FaultCreateFileA(LPCSTR path, DWORD access, DWORD share,
                                      LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                      DWORD attributes, HANDLE templateFile) {
  const char* name = OutputFileOf(path);
  if (FaultOf("open", name) > 0) return INVALID_HANDLE_VALUE;
  const HANDLE file =
      CreateFileA(path, access, share, security, disposition, attributes, templateFile);
  if (file != INVALID_HANDLE_VALUE) Track(file, name);
  return file;
}

static DWORD WINAPI FaultGetFileType(HANDLE file) {
  if (FaultOf("type", TrackedName(file)) > 0) return FILE_TYPE_UNKNOWN;
  return GetFileType(file);
}

static BOOL WINAPI FaultWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                  LPOVERLAPPED overlapped) {
  const long fault = FaultOf("write", TrackedName(file));
  if (fault > 0) {
    if (written != NULL) *written = 0;
    return FALSE;
  }
  if (fault == ShortWrite) {
    if (size / 2 == 0) {
      if (written != NULL) *written = 0;
      return TRUE;
    }
    return WriteFile(file, data, size / 2, written, overlapped);
  }
  return WriteFile(file, data, size, written, overlapped);
}

/* The handle stays tracked after its close, so a second close of it shows. */
static BOOL WINAPI FaultCloseHandle(HANDLE handle) {
  if (FaultOf("close", TrackedName(handle)) > 0) return FALSE;
  return CloseHandle(handle);
}

static BOOL WINAPI FaultCreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  const int counted = path != NULL && OutputDir[0] != '\0' && strcmp(path, OutputDir) == 0;
  if (FaultOf("mkdir", counted ? "OutputDir" : NULL) > 0) return FALSE;
  return CreateDirectoryA(path, security);
}

static BOOL WINAPI FaultDeleteFileA(LPCSTR path) {
  if (FaultOf("unlink", OutputFileOf(path)) > 0) return FALSE;
  return DeleteFileA(path);
}

static const struct {
  const char* Name;
  void* Wrapper;
} Replacements[] = {
    {"CreateFileA", (void*)FaultCreateFileA},
    {"GetFileType", (void*)FaultGetFileType},
    {"WriteFile", (void*)FaultWriteFile},
    {"CloseHandle", (void*)FaultCloseHandle},
    {"CreateDirectoryA", (void*)FaultCreateDirectoryA},
    {"DeleteFileA", (void*)FaultDeleteFileA},
};

enum { ReplacementCount = sizeof Replacements / sizeof Replacements[0] };

/* Points the executable's import slot of each call at its wrapper. A slot
   that does not yet hold the system's function means the loader has not
   bound the imports, and would overwrite the wrapper later: that fails. */
static int ReplaceImports(void) {
  BYTE* const base = (BYTE*)GetModuleHandleA(NULL);
  const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  const IMAGE_NT_HEADERS* const nt =
      (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  int replaced[ReplacementCount] = {0};
  for (const IMAGE_IMPORT_DESCRIPTOR* import =
           (const IMAGE_IMPORT_DESCRIPTOR*)(base + directory.VirtualAddress);
       directory.VirtualAddress != 0 && import->Name != 0; ++import) {
    if (_stricmp((const char*)(base + import->Name), "kernel32.dll") != 0) continue;
    const IMAGE_THUNK_DATA* names = (const IMAGE_THUNK_DATA*)(base + import->OriginalFirstThunk);
    IMAGE_THUNK_DATA* slots = (IMAGE_THUNK_DATA*)(base + import->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name =
          (const char*)((const IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData))->Name;
      for (int i = 0; i < ReplacementCount; ++i) {
        if (strcmp(name, Replacements[i].Name) != 0) continue;
        if ((void*)slots->u1.Function != (void*)GetProcAddress(kernel32, name)) return 0;
        DWORD protection = 0;
        if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                            &protection)) {
          return 0;
        }
        slots->u1.Function = (ULONG_PTR)Replacements[i].Wrapper;
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
        replaced[i] = 1;
      }
    }
  }
  for (int i = 0; i < ReplacementCount; ++i) {
    if (!replaced[i]) return 0;
  }
  return 1;
}

/* False when the settings ask for a failure without naming its fault. */
static BOOL ReadSettings(void) {
  char text[64];
  if (!GetEnvironmentVariableA("TELVIX_FAULT_DIR", OutputDir, sizeof OutputDir)) {
    OutputDir[0] = '\0';
  }
  if (!GetEnvironmentVariableA("TELVIX_FAULT_LOG", LogPath, sizeof LogPath)) LogPath[0] = '\0';
  if (GetEnvironmentVariableA("TELVIX_FAULT_AT", text, sizeof text)) {
    FailAt = strtoul(text, NULL, 10);
  }
  if (GetEnvironmentVariableA("TELVIX_FAULT_ERROR", text, sizeof text)) {
    FaultKind = strcmp(text, "SHORT") == 0 ? ShortWrite : strtol(text, NULL, 10);
  }
  return FailAt == 0 || FaultKind != 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  return ReadSettings() && ReplaceImports();
}
