// The four files a Telvix run leaves in its output directory, read whole.
#pragma once

#include <optional>
#include <string>

struct TSnapshotFiles {
  std::optional<std::string> TI;  // nothing when the file is absent
  std::optional<std::string> DTI;
  std::optional<std::string> TS;
  std::optional<std::string> TYPE;
};

// Reads TI, DTI, TS and TYPE from dir, each at dir, the separator and its name,
// as Telvix names them. Returns false with error set when dir is not a
// directory or a file that is there cannot be read.
bool ReadSnapshotFiles(const std::string& dir, TSnapshotFiles& files, std::string& error);
