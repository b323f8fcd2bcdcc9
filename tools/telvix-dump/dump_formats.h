// The three forms of a snapshot's dump: an aligned table for a person, CSV
// for spreadsheets and JSON for scripts.
//
// CSV: a title line, then one line per point, fields separated by commas:
//   list      "analog" or "status"
//   position  the point's record number in its file, from 1
//   name      the key name in the configuration (empty without one)
//   address   F1:F2:F3 as Telvix passes it to the server (empty without a
//             configuration, "invalid" for an address Telvix rejects)
//   float     analog: the four TI bytes as an IEEE single (nan, inf, -inf)
//   int32     analog: the same bytes as a signed 32-bit integer
//   hex       analog: the same bytes as a little-endian number, 8 digits
//   quality   analog: the DTI byte (empty when DTI lacks the record)
//   state     status: the TS byte, 0 to 255
// Fields a list does not have stay empty.
//
// JSON: one object with
//   "status"        {"kind", "text", "bytes"}: kind is ok, config, path,
//                   connection, unknown or missing; text the message without
//                   its blanks, bytes the length of TYPE (both null when TYPE
//                   is missing)
//   "configuration" the INI file the names come from, or null
//   "problems"      the problems, one string each
//   "notes"         remarks that are no fault of the snapshot
//   "points"        one object per point with the CSV's field names; name and
//                   address null without a configuration, float null when the
//                   bytes are no finite number, quality null when DTI lacks
//                   the record; analog points have no "state", status points
//                   only "state".
// All text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "telvix-dump/point_rows.h"
#include "telvix-dump/snapshot_checks.h"

struct TDumpView {
  const TSnapshotReport& Report;
  const std::vector<TPointRow>& Rows;
  std::optional<std::string> Configuration;  // UTF-8 path of the INI file used
};

// The status, the configuration used, then one line per problem and note.
std::string FormatDumpSummary(const TDumpView& view);

// The summary, an empty line and the aligned table of points.
std::string FormatDumpTable(const TDumpView& view);

// The title line and one line per point.
std::string FormatDumpCsv(const std::vector<TPointRow>& rows);

// Everything as one JSON object.
std::string FormatDumpJson(const TDumpView& view);

// The text of a row's cells in the CSV's column order.
std::vector<std::string> RowCells(const TPointRow& row);

// "analog" or "status".
const char* ListName(TPointList list);
