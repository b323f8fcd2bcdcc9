// The time string passed with every read request.
#pragma once

#include <string>

// "" for an empty TimeSpec; otherwise fields 4.5.6 1:2:3 of TimeSpec split at
// ':', unvalidated (a field the text does not reach is empty).
std::string BuildRequestTime(const std::string& timeSpec);
