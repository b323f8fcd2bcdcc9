/* Reads a file's version resource through GetFileVersionInfoA, as Explorer
   reads it for the file's properties, and prints the fields a person sees:
   one "Name=value" line each, then the numeric file version.
   Usage: version_probe FILE */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static const char* const Fields[] = {"ProductName", "ProductVersion", "FileDescription",
                                     "FileVersion", "OriginalFilename"};

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
  if (size == 0) return 3;
  void* info = malloc(size);
  if (info == NULL || !GetFileVersionInfoA(argv[1], 0, size, info)) return 4;
  for (size_t i = 0; i < sizeof Fields / sizeof *Fields; ++i) {
    char query[128];
    snprintf(query, sizeof query, "\\StringFileInfo\\040904B0\\%s", Fields[i]);
    char* value = NULL;
    UINT length = 0;
    printf("%s=%s\n", Fields[i],
           VerQueryValueA(info, query, (void**)&value, &length) && value ? value : "(none)");
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  if (VerQueryValueA(info, "\\", (void**)&fixed, &length) && fixed) {
    printf("FileVersionNumbers=%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
           fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
           fixed->dwFileVersionLS & 0xFFFF);
  }
  free(info);
  return 0;
}
