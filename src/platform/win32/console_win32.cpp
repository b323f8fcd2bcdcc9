// The Windows console shows its own output code page (866 on a Russian
// system), not UTF-8: text goes through UTF-16 into that code page.
#include <windows.h>

#include "platform/console.h"

namespace {

// Sizes first with a null buffer, then converts into a string of that length; a failed sizing call
// gives an empty result instead of a negative size.
std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

// The null default-character arguments let the code page's own default character replace what it
// cannot encode.
std::string Narrow(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  }
  return text;
}

}  // namespace

std::string Utf8ToConsole(const std::string& utf8) {
  const UINT codePage = GetConsoleOutputCP();
  // GetConsoleOutputCP returns 0 when there is no console; a UTF-8 console needs no conversion.
  if (codePage == 0 || codePage == CP_UTF8) return utf8;
  return Narrow(Widen(utf8, CP_UTF8), codePage);
}

std::string NativePathToUtf8(const std::string& path) {
  // No console check here: the ANSI code page goes through UTF-16 to UTF-8.
  return Narrow(Widen(path, CP_ACP), CP_UTF8);
}
