// The address syntax on any text, against a reading of the rules made with
// std::from_chars: the same fields are valid with the same values, the
// conversion stops at the first invalid field and names it, and every value in
// range, written in any of the allowed forms, converts back to itself.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/address.h"
#include "fuzz_check.h"
#include "shared/raised_errors.h"

namespace {

// The conversion error as the fuzzer sees it: the uncaught-error path is not
// under test here, only the field text the error carries.
struct TConvertFailure {
  std::string Field;
};

bool IsDigits(std::string_view text, int base) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!decimal && !(base == 16 && hex)) return false;
  }
  return true;
}

// The digits' value, or nothing above limit.
std::optional<uint64_t> ValueOf(std::string_view digits, int base, uint64_t limit) {
  uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size() || value > limit) {
    return std::nullopt;
  }
  return value;
}

std::optional<int32_t> ReferenceField(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    prefix = 2;
  } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    prefix = 1;
  }
  if (prefix != 0) {
    const std::string_view digits = text.substr(prefix);
    if (!IsDigits(digits, 16)) return std::nullopt;
    const auto value = ValueOf(digits, 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(*value));
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (!IsDigits(text, 10)) return std::nullopt;
  const auto value = ValueOf(text, 10, negative ? 2147483648u : 2147483647u);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(*value)
                                       : static_cast<int64_t>(*value));
}

uint16_t Low16(int32_t value) {
  return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

// Field n (from 0) of an address: the text between colons; "" when not reached.
std::string_view FieldOf(std::string_view address, int n) {
  for (int i = 0; i < n; ++i) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    address.remove_prefix(colon + 1);
  }
  return address.substr(0, address.find(':'));
}

// One value written as the fuzzer's style byte chooses: decimal with a sign,
// leading zeros and blanks, or hexadecimal behind one of the five prefixes.
std::string Write(int32_t value, uint8_t style) {
  const std::string blanks(style & 3, ' ');
  const std::string zeros((style >> 2) & 3, '0');
  const int form = (style >> 4) % 7;
  char digits[16];
  if (form < 2) {
    const int64_t wide = value;
    const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const std::string sign = wide < 0 ? "-" : form == 1 ? "+" : "";
    return blanks + sign + zeros + std::string(digits, end);
  }
  const char* const prefixes[] = {"$", "x", "X", "0x", "0X"};
  const auto end =
      std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16).ptr;
  std::string hex(digits, end);
  if (style & 0x80) {
    for (char& c : hex) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  }
  return blanks + prefixes[form - 2] + zeros + hex;
}

int32_t Int32At(const uint8_t* data) {
  return static_cast<int32_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 |
                              static_cast<uint32_t>(data[3]) << 24);
}

void CheckConversion(std::string_view address) {
  // Fields already converted keep their new value when a later one fails.
  constexpr uint16_t Untouched = 0xBEEF;
  TAdrRec record{Untouched, Untouched, Untouched};
  std::optional<std::string> failed;
  try {
    ConvertAddress(address, record);
  } catch (const TConvertFailure& failure) {
    failed = failure.Field;
  }
  const uint16_t stored[] = {record.Field1, record.Field2, record.Field3};
  for (int n = 0; n < 3; ++n) {
    const std::string_view field = FieldOf(address, n);
    const std::optional<int32_t> value = ReferenceField(field);
    if (!value) {
      FUZZ_CHECK(failed && *failed == field);
      for (int later = n; later < 3; ++later) FUZZ_CHECK(stored[later] == Untouched);
      return;
    }
    FUZZ_CHECK(stored[n] == Low16(*value));
  }
  FUZZ_CHECK(!failed);
}

}  // namespace

void RaiseConvertError(const std::string& field) {
  throw TConvertFailure{field};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(ParseAddressField(text) == ReferenceField(text));
  FUZZ_CHECK(ParseAddressField(FieldOf(text, 0)) == ReferenceField(FieldOf(text, 0)));
  CheckConversion(text);

  // Three values and their styles from the first 15 bytes, written out and
  // converted back.
  if (size >= 15) {
    std::string address;
    int32_t values[3];
    for (int n = 0; n < 3; ++n) {
      values[n] = Int32At(data + 4 * n);
      const std::string written = Write(values[n], data[12 + n]);
      FUZZ_CHECK(ParseAddressField(written) == values[n]);
      address += (n > 0 ? ":" : "") + written;
    }
    TAdrRec record{};
    ConvertAddress(address, record);
    FUZZ_CHECK(record.Field1 == Low16(values[0]));
    FUZZ_CHECK(record.Field2 == Low16(values[1]));
    FUZZ_CHECK(record.Field3 == Low16(values[2]));
  }
  return 0;
}
