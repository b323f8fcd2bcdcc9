#include "run/file_locations.h"

namespace {

// Characters that end a file name on each build; a dot before them is no extension.
constexpr std::string_view WindowsSeparators = "\\:";
constexpr std::string_view PosixSeparators = "/";

#if defined(_WIN32)
constexpr std::string_view NativeSeparators = WindowsSeparators;
#else
constexpr std::string_view NativeSeparators = PosixSeparators;
#endif

}  // namespace

std::string ChangeFileExt(const std::string& path, const std::string& extension,
                          std::string_view separators) {
  std::string delimiters(separators);
  delimiters += '.';
  const std::size_t last = path.find_last_of(delimiters);
  const bool isDot = last != std::string::npos && path[last] == '.';
  return (isDot ? path.substr(0, last) : path) + extension;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string result;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
       start = found + from.size()) {
    result.append(text, start, found - start);
    result += to;
  }
  result.append(text, start, std::string::npos);
  return result;
}

std::string WindowsFallbackTypePath(const std::string& executablePath) {
  return ChangeFileExt(ReplaceAll(executablePath, "Telvix.exe", "TYPE"), "", WindowsSeparators);
}

std::string PosixFallbackTypePath(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  return (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) +
         "TYPE";
}

std::string FallbackTypePath(const std::string& executablePath) {
#if defined(_WIN32)
  return WindowsFallbackTypePath(executablePath);
#else
  return PosixFallbackTypePath(executablePath);
#endif
}

std::string ConfigurationPath(const std::string& executablePath) {
  return ChangeFileExt(executablePath, ".ini", NativeSeparators);
}
