#include "config/address.h"

#include <string>

#include "shared/raised_errors.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int32_t> ParseHex(const char* p, const char* end) {
  if (p == end) return std::nullopt;
  uint64_t value = 0;
  for (; p != end; ++p) {
    const int digit = HexDigitValue(*p);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(const char* p, const char* end) {
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (p == end) return std::nullopt;
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t value = 0;
  for (; p != end; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(value)
                                       : static_cast<int64_t>(value));
}

// The field of the packed record by number (no pointers into a packed record).
void StoreField(TAdrRec& record, int number, uint16_t value) {
  if (number == 0) record.Field1 = value;
  if (number == 1) record.Field2 = value;
  if (number == 2) record.Field3 = value;
}

// The field that starts at next, up to the next colon; next moves behind the
// colon, or past the end when there is none, so that further fields are empty.
std::string_view NextField(std::string_view address, std::size_t& next) {
  if (next > address.size()) return {};
  const std::size_t start = next;
  std::size_t stop = start;
  while (stop < address.size() && address[stop] != ':') ++stop;
  next = stop + 1;
  return address.substr(start, stop - start);
}

// One field of the common address: one to nine plain digits from p, its value
// kept in value; the position behind them, or null for any other field.
const char* PlainField(const char* p, const char* end, uint32_t& value) {
  const char* const start = p;
  value = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
    value = value * 10 + static_cast<uint32_t>(*p - '0');
    ++p;
  }
  return p == start || p - start > 9 ? nullptr : p;
}

// The common address, three fields of plain digits (and anything after a
// third colon), in one pass; false for any other, which the general path then
// takes field by field. The values stay in registers until all three are
// known: a record built in memory piece by piece is slow to read back whole.
bool ConvertPlainAddress(std::string_view address, TAdrRec& record) {
  const char* p = address.data();
  const char* const end = p + address.size();
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t third = 0;
  p = PlainField(p, end, first);
  if (p == nullptr || p == end || *p != ':') return false;
  p = PlainField(p + 1, end, second);
  if (p == nullptr || p == end || *p != ':') return false;
  p = PlainField(p + 1, end, third);
  if (p == nullptr || (p != end && *p != ':')) return false;
  record.Field1 = static_cast<uint16_t>(first & 0xFFFFu);
  record.Field2 = static_cast<uint16_t>(second & 0xFFFFu);
  record.Field3 = static_cast<uint16_t>(third & 0xFFFFu);
  return true;
}

}  // namespace

std::optional<int32_t> ParseAddressField(std::string_view text) {
  // Most fields are a few plain digits, which cannot leave the range.
  if (!text.empty() && text.size() <= 9) {
    int32_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10 + (text[i] - '0');
    }
    if (i == text.size()) return value;
  }
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && *p == ' ') ++p;
  if (p == end) return std::nullopt;
  // The prefixes $, x and X, then 0x and 0X; no sign before any of them.
  if (*p == '$' || *p == 'x' || *p == 'X') return ParseHex(p + 1, end);
  if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) return ParseHex(p + 2, end);
  return ParseDecimal(p, end);
}

TAddressFields SplitAddressFields(std::string_view address) {
  TAddressFields split;
  std::size_t next = 0;
  for (std::string_view& field : split.Fields) field = NextField(address, next);
  if (next <= address.size()) split.Rest = address.substr(next - 1);
  return split;
}

std::optional<std::string_view> ConvertAddressFields(std::string_view address, TAdrRec& record) {
  if (ConvertPlainAddress(address, record)) return std::nullopt;
  std::size_t next = 0;
  for (int number = 0; number < 3; ++number) {
    const std::string_view text = NextField(address, next);
    const std::optional<int32_t> value = ParseAddressField(text);
    if (!value) return text;
    StoreField(record, number, static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFFu));
  }
  return std::nullopt;
}

void ConvertAddress(std::string_view address, TAdrRec& record) {
  // The common address goes straight to its one pass.
  if (ConvertPlainAddress(address, record)) return;
  if (const std::optional<std::string_view> bad = ConvertAddressFields(address, record)) {
    RaiseConvertError(std::string(*bad));
  }
}
