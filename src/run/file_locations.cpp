/*
 * Derives the fallback status path and the configuration path from the executable's path with
 * plain string steps. ChangeFileExt cuts an extension and ReplaceAll swaps a literal name. The
 * build's separators and stepping function decide which characters end a file name.
 */
#include "run/file_locations.h"

#include "output/snapshot_format.h"
#include "platform/platform.h"

namespace {

// Characters that end a file name on each build; a dot before them is no extension.
constexpr std::string_view WindowsSeparators = "\\:";
// On POSIX a backslash or colon is an ordinary file-name character, so only the slash ends a name.
constexpr std::string_view PosixSeparators = "/";

#if defined(_WIN32)
constexpr std::string_view NativeSeparators = WindowsSeparators;
#else
constexpr std::string_view NativeSeparators = PosixSeparators;
#endif

}  // namespace

std::string ChangeFileExt(const std::string& path, const std::string& extension,
                          std::string_view separators, TNextChar next) {
  const char* last = nullptr;
  for (const char* p = path.c_str(); *p != '\0'; p = next(p)) {
    // The last dot or separator wins. With separators \: the path C:\a.b\prog ends at the
    // backslash, so nothing is cut and ".ini" gives C:\a.b\prog.ini, while C:\a\prog.exe gives
    // C:\a\prog.ini.
    if (*p == '.' || separators.find(*p) != std::string_view::npos) last = p;
  }
  const bool isDot = last != nullptr && *last == '.';
  const std::size_t kept = isDot ? static_cast<std::size_t>(last - path.c_str()) : path.size();
  return path.substr(0, kept) + extension;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty from would match at every position, so the text comes back unchanged.
  if (from.empty()) return text;
  std::string result;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
       start = found + from.size()) {
    // Example: ReplaceAll("aaa", "aa", "b") gives "ba", since the search resumes after the
    // replaced match.
    result.append(text, start, found - start);
    result += to;
  }
  result.append(text, start, std::string::npos);
  return result;
}

std::string WindowsFallbackTypePath(const std::string& executablePath, TNextChar next) {
  // When the literal name is not in the path only the extension goes: C:\bin\run.exe gives
  // C:\bin\run.
  return ChangeFileExt(ReplaceAll(executablePath, "Telvix.exe", TypeFileName), "",
                       WindowsSeparators, next);
}

std::string PosixFallbackTypePath(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  // Without a slash the result is the bare name, relative to the working directory.
  return (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) +
         TypeFileName;
}

std::string FallbackTypePath(const std::string& executablePath) {
#if defined(_WIN32)
  return WindowsFallbackTypePath(executablePath, NextAnsiChar);
#else
  return PosixFallbackTypePath(executablePath);
#endif
}

std::string ConfigurationPath(const std::string& executablePath) {
  return ChangeFileExt(executablePath, ".ini", NativeSeparators, NextAnsiChar);
}
