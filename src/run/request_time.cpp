/*
 * Reorders a colon-separated TimeSpec of up to six fields into the request time string, taking the
 * fields by position without checking them.
 */
#include "run/request_time.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t TimeFields = 6;

// Fields 1 to 6 of text split at ':'; text after the sixth colon is dropped.
std::array<std::string, TimeFields> SplitTimeFields(const std::string& text) {
  std::array<std::string, TimeFields> fields;
  std::size_t start = 0;
  // start may equal size after a trailing colon, which yields one last empty field.
  for (std::size_t i = 0; i < TimeFields && start <= text.size(); ++i) {
    const std::size_t colon = text.find(':', start);
    fields[i] = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return fields;
}

}  // namespace

std::string BuildRequestTime(const std::string& timeSpec) {
  if (timeSpec.empty()) return {};
  const auto f = SplitTimeFields(timeSpec);
  // Example: 10:20:30:7:8:9 gives 7.8.9 10:20:30, and 1:2 gives ".. 1:2:".
  return f[3] + "." + f[4] + "." + f[5] + " " + f[0] + ":" + f[1] + ":" + f[2];
}
