// The request time built from any TimeSpec: the fields 4.5.6 1:2:3 of the text
// split at ':', with exactly that punctuation between them and nothing else.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "run/request_time.h"

namespace {

// Fields 1 to 6, found by walking the text once; a field not reached is empty.
std::array<std::string, 6> Fields(const std::string& text) {
  std::array<std::string, 6> fields;
  std::size_t field = 0;
  for (const char c : text) {
    if (c == ':') {
      if (++field == fields.size()) break;
    } else {
      fields[field] += c;
    }
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string timeSpec(reinterpret_cast<const char*>(data), size);
  const std::string time = BuildRequestTime(timeSpec);
  if (timeSpec.empty()) {
    FUZZ_CHECK(time.empty());
    return 0;
  }

  const auto f = Fields(timeSpec);
  FUZZ_CHECK(time == f[3] + "." + f[4] + "." + f[5] + " " + f[0] + ":" + f[1] + ":" + f[2]);

  // The fixed punctuation stands where the field lengths put it, and the
  // fields bring no colon of their own.
  const std::size_t dots = f[3].size();
  const std::size_t blank = dots + 1 + f[4].size() + 1 + f[5].size();
  const std::size_t colon = blank + 1 + f[0].size();
  FUZZ_CHECK(time.size() == colon + 1 + f[1].size() + 1 + f[2].size());
  FUZZ_CHECK(time[dots] == '.' && time[dots + 1 + f[4].size()] == '.');
  FUZZ_CHECK(time[blank] == ' ');
  FUZZ_CHECK(time[colon] == ':' && time[colon + 1 + f[1].size()] == ':');
  FUZZ_CHECK(std::count(time.begin(), time.end(), ':') == 2);

  // Text after the sixth colon is not used.
  std::size_t sixth = std::string::npos;
  for (std::size_t n = 0, from = 0; n < f.size(); ++n, from = sixth + 1) {
    sixth = timeSpec.find(':', from);
    if (sixth == std::string::npos) break;
  }
  if (sixth != std::string::npos) FUZZ_CHECK(BuildRequestTime(timeSpec.substr(0, sixth)) == time);
  return 0;
}
