/*
 * Turns a snapshot's data files into rows, analog points first and then status points, each
 * numbered from 1 because record 0 of each file is skipped. When a configuration is given, each
 * row also gets its configured name and address. The text helpers render one analog value's four
 * bytes as a float, a signed integer or hexadecimal digits.
 */
#include "telvix-dump/point_rows.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "telvix-dump/cp1251_text.h"
#include "telvix-dump/snapshot_checks.h"

namespace {

// TI holds each value's bytes as the server sent them: little-endian.
uint32_t LittleEndianAt(const std::string& bytes, std::size_t offset) {
  // Byte i lands at bits 8*i, so the bytes 01 02 00 00 give 0x00000201.
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

void Describe(TPointRow& row, const TConfiguredList* list) {
  // Position is 1-based while Points is 0-based, hence the -1 below; a point beyond the configured
  // list keeps no name or address.
  if (list == nullptr || row.Position > list->Points.size()) return;
  const TConfiguredPoint& point = list->Points[row.Position - 1];
  row.Name = Cp1251ToUtf8(point.Name);
  row.Address = point.Valid ? AddressText(point.Record) : "invalid";
}

}  // namespace

std::vector<TPointRow> BuildPointRows(const TSnapshotFiles& files, const TConfiguration* config) {
  std::vector<TPointRow> rows;
  const std::size_t analog = PointCount(files.TI, TIRecordSize);
  for (std::size_t k = 1; k <= analog; ++k) {
    TPointRow& row = rows.emplace_back();
    row.List = TPointList::Analog;
    row.Position = k;
    // The record number times the record size skips record 0; only the first four bytes of each
    // record are read.
    row.Bits = LittleEndianAt(*files.TI, k * TIRecordSize);
    // A DTI shorter than TI leaves Quality empty for the points it lacks.
    if (files.DTI && k < files.DTI->size()) {
      row.Quality = static_cast<uint8_t>((*files.DTI)[k]);
    }
    Describe(row, config != nullptr ? &config->Analog : nullptr);
  }
  const std::size_t status = PointCount(files.TS, TSRecordSize);
  for (std::size_t k = 1; k <= status; ++k) {
    TPointRow& row = rows.emplace_back();
    row.List = TPointList::Status;
    row.Position = k;
    row.State = static_cast<uint8_t>((*files.TS)[k]);
    Describe(row, config != nullptr ? &config->Status : nullptr);
  }
  return rows;
}

bool IsFiniteFloat(uint32_t bits) {
  return std::isfinite(std::bit_cast<float>(bits));
}

std::string FloatText(uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[32];
  // to_chars without a format gives the shortest text that reads back as the same float, e.g. bits
  // 0x3F800000 give "1".
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Int32Text(uint32_t bits) {
  // The bits are reread as two's complement, so 0xFFFFFFFF gives "-1".
  return std::to_string(static_cast<int32_t>(bits));
}

std::string HexText(uint32_t bits) {
  std::string text(8, '0');
  // Fills from the last digit up, a nibble at a time, so 0x1A2B gives "00001A2B".
  for (int i = 7; i >= 0; --i, bits >>= 4)
    text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[bits & 0xF];
  return text;
}
