// The arguments of this process, from what the system gives. Apart from the
// splitting rule, so that the rule can be linked and fuzzed on its own.
#include <algorithm>

#include "platform/platform.h"
#include "run/command_line.h"

std::vector<std::string> ProgramArguments() {
  if (const char* text = CommandLineText()) return SplitCommandLine(text, NextAnsiChar);
  std::vector<std::string> arguments = DeliveredArguments();
  const auto firstEmpty = std::find(arguments.begin(), arguments.end(), std::string());
  arguments.erase(firstEmpty, arguments.end());
  return arguments;
}
