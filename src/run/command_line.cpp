/*
 * Turns one command-line text into arguments, and the arguments into the run's paths.
 * SplitCommandLine alternates SkipSeparators and CollectArgument until the terminating null and
 * drops the first argument. Both step through next, so the trail byte of a double-byte character
 * is never taken for a quote or a separator. EvaluateCommandLine then fills TRunValues from the
 * resulting list.
 */
#include "run/command_line.h"

#include "output/snapshot_format.h"
#include "platform/platform.h"
#include "run/file_locations.h"

namespace {

// Codes 1 to 32 separate; 0 is the terminator and is left to the callers' loops.
bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// Skips separators and pairs of double quotes standing between arguments.
const char* SkipSeparators(const char* p, TNextChar next) {
  for (;;) {
    if (IsSeparator(*p)) {
      p = next(p);
    } else if (p[0] == '"' && p[1] == '"') {
      p = next(next(p));
    } else {
      return p;
    }
  }
}

// Collects one argument starting at p; returns the position after it.
const char* CollectArgument(const char* p, TNextChar next, std::string& argument) {
  bool quoted = false;
  // Example: a"b c"d x yields ab cd and stops at the blank after d; an unclosed quote runs to the
  // end of the text.
  while (*p != '\0' && (quoted || !IsSeparator(*p))) {
    const char* after = next(p);
    if (*p == '"') {
      quoted = !quoted;
    } else {
      argument.append(p, after);
    }
    p = after;
  }
  return p;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const char* commandLine, TNextChar next) {
  std::vector<std::string> arguments;
  const char* p = commandLine;
  bool programName = true;
  for (;;) {
    p = SkipSeparators(p, next);
    if (*p == '\0') break;
    std::string argument;
    p = CollectArgument(p, next, argument);
    if (!programName) {
      // Only a lone quote at the very end gives an empty argument; it ends the count.
      if (argument.empty()) break;
      arguments.push_back(std::move(argument));
    }
    programName = false;
  }
  return arguments;
}

void EvaluateCommandLine(TRunValues& run, const std::vector<std::string>& arguments,
                         const std::string& executablePath) {
  // With no arguments only TypePath is set, so the status file can still be written.
  if (arguments.empty()) {
    run.RunFlags += ArgumentFlag;
    run.TypePath = FallbackTypePath(executablePath);
    return;
  }
  // Arguments past the second are ignored; a missing second leaves TimeSpec empty, which
  // BuildRequestTime turns into an empty string.
  run.OutputDir = arguments[0];
  run.TimeSpec = arguments.size() > 1 ? arguments[1] : std::string();
  run.TIPath = run.OutputDir + PathSeparator + TIFileName;
  run.DTIPath = run.OutputDir + PathSeparator + DTIFileName;
  run.TSPath = run.OutputDir + PathSeparator + TSFileName;
  run.TypePath = run.OutputDir + PathSeparator + TypeFileName;
}
