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

// Length of a hexadecimal prefix at the start of text, or 0.
std::size_t HexPrefixLength(std::string_view text) {
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  return 0;
}

std::optional<int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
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

}  // namespace

std::optional<int32_t> ParseAddressField(std::string_view text) {
  const std::size_t firstNonBlank = text.find_first_not_of(' ');
  if (firstNonBlank == std::string_view::npos) return std::nullopt;
  text.remove_prefix(firstNonBlank);
  if (const std::size_t prefix = HexPrefixLength(text)) return ParseHex(text.substr(prefix));
  return ParseDecimal(text);
}

TAddressFields SplitAddressFields(std::string_view address) {
  TAddressFields split;
  std::size_t start = 0;
  for (std::string_view& field : split.Fields) {
    if (start > address.size()) break;
    const std::size_t colon = address.find(':', start);
    field = address.substr(start, colon == std::string_view::npos ? colon : colon - start);
    start = colon == std::string_view::npos ? address.size() + 1 : colon + 1;
  }
  if (start <= address.size()) split.Rest = address.substr(start - 1);
  return split;
}

std::optional<std::string_view> ConvertAddressFields(std::string_view address, TAdrRec& record) {
  const TAddressFields split = SplitAddressFields(address);
  for (int number = 0; number < static_cast<int>(split.Fields.size()); ++number) {
    const std::string_view text = split.Fields[static_cast<std::size_t>(number)];
    const std::optional<int32_t> value = ParseAddressField(text);
    if (!value) return text;
    StoreField(record, number, static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFFu));
  }
  return std::nullopt;
}

void ConvertAddress(std::string_view address, TAdrRec& record) {
  if (const std::optional<std::string_view> bad = ConvertAddressFields(address, record)) {
    RaiseConvertError(std::string(*bad));
  }
}
