// telvix-dump: shows a snapshot Telvix left, as a person reads it, and checks
// a configuration as Telvix reads it.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "telvix-dump/exit_codes.h"
#include "telvix-dump/tool.h"

namespace {

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TToolOutput output;
  int exitCode = ExitToolError;
  try {
    exitCode = RunTool(args, ExecutablePath(), output);
  } catch (const std::bad_alloc&) {
    output = TToolOutput{};
    output.Err = "telvix-dump: out of memory\n";
  } catch (const std::exception& error) {
    output = TToolOutput{};
    output.Err = std::string("telvix-dump: ") + error.what() + "\n";
  }
  Write(stdout, output.OutForTerminal ? Utf8ToConsole(output.Out) : output.Out);
  Write(stderr, Utf8ToConsole(output.Err));
  return exitCode;
}
