// A fake of the seam's file calls for the unit tests of src/output/: every
// call is recorded, files are kept in memory, and a call can be made to fail
// or a write to report a count of its choosing.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake_seam {

struct TCall {
  std::string Name;   // create, write, close, isdir, mkdir, delete
  std::string Path;   // the file of the call
  std::string Bytes;  // write: the bytes handed over
};

// What the next calls do: the call with this number (1-based, counted over
// all calls) fails with Code, or for a write reports Written bytes.
struct TFault {
  std::size_t At = 0;
  int Code = 0;
  std::optional<std::size_t> Written;
};

void Reset();
void FailAt(const TFault& fault);
void AddDirectory(const std::string& path);

const std::vector<TCall>& Calls();
// What each file holds: the bytes written to it since it was last created.
const std::map<std::string, std::string>& Files();

}  // namespace fake_seam
