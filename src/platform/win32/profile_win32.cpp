// Profile files on Windows: the system reads them.
#include <windows.h>

#include "platform/platform.h"

std::size_t SystemProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, std::size_t size, const char* path) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, static_cast<DWORD>(size),
                                  path);
}
