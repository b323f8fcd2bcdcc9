// One row per point of a snapshot: where it stands in its list, what the
// configuration calls it, and its value read every way a person may need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "telvix-dump/configured_points.h"
#include "telvix-dump/snapshot_files.h"

enum class TPointList { Analog, Status };

struct TPointRow {
  TPointList List = TPointList::Analog;
  std::size_t Position = 0;            // 1-based, the record number in its file
  std::optional<std::string> Name;     // UTF-8, when the configuration lists the point
  std::optional<std::string> Address;  // "F1:F2:F3" as stored, or "invalid"
  uint32_t Bits = 0;                   // analog: TI's four bytes, little-endian
  std::optional<uint8_t> Quality;      // analog: the DTI byte, when DTI holds the record
  uint8_t State = 0;                   // status: the TS byte
};

// The analog points of TI's whole records, with DTI beside them, then the
// status points of TS; names and addresses from config when it is given.
std::vector<TPointRow> BuildPointRows(const TSnapshotFiles& files, const TConfiguration* config);

// The four bytes as an IEEE single: the shortest text that reads back as the
// same number; "nan", "inf" and "-inf" for the values that are no numbers.
std::string FloatText(uint32_t bits);

// The four bytes as a signed 32-bit integer.
std::string Int32Text(uint32_t bits);

// The four bytes as a little-endian number in 8 upper-case hexadecimal digits.
std::string HexText(uint32_t bits);

// Whether the four bytes are a finite IEEE single.
bool IsFiniteFloat(uint32_t bits);
