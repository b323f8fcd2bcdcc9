// The splitting rule on any command line: no empty argument, no quote left in
// an argument, quoting the arguments again gives them back, a line without
// quotes splits at separators only, and stepping double-byte characters
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "run/command_line.h"

namespace {

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// A double-byte code page: a lead byte 0x81 to 0xFE with a trail byte 0x40 to
// 0xFE is one character. No trail byte is a separator or a quote.
const char* NextDoubleByteChar(const char* current) {
  const auto lead = static_cast<unsigned char>(current[0]);
  if (lead == 0) return current;
  const auto trail = static_cast<unsigned char>(current[1]);
  if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE) return current + 2;
  return current + 1;
}

// The words after the first of a line without quotes.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool first = true;
  for (const char c : line + ' ') {
    if (!IsSeparator(c)) {
      word += c;
    } else if (!word.empty()) {
      if (!first) words.push_back(word);
      first = false;
      word.clear();
    }
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The command line is a C string: it ends at its first NUL.
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string text = line.substr(0, line.find('\0'));
  const std::vector<std::string> arguments = SplitCommandLine(text.c_str());

  for (const std::string& argument : arguments) {
    FUZZ_CHECK(!argument.empty());
    FUZZ_CHECK(argument.find('"') == std::string::npos);
  }

  std::string quoted = "Telvix.exe";
  for (const std::string& argument : arguments) quoted += " \"" + argument + "\"";
  FUZZ_CHECK(SplitCommandLine(quoted.c_str()) == arguments);

  if (text.find('"') == std::string::npos) FUZZ_CHECK(arguments == Words(text));

  FUZZ_CHECK(SplitCommandLine(text.c_str(), NextDoubleByteChar) == arguments);
  return 0;
}
