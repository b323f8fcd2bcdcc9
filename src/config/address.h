// The address syntax of a configured point: three colon-separated integers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/tma_defs.h"

// The value of one address field, or nothing when the text is not a valid
// integer: leading blanks (character 32 only), then a decimal number with an
// optional sign in the 32-bit signed range, or a hexadecimal number after one
// of the prefixes $ x X 0x 0X (no sign) up to FFFFFFFF, taken as two's
// complement; nothing may follow.
std::optional<int32_t> ParseAddressField(std::string_view text);

// The fields of an address: field n is the text between the (n-1)-th and the
// n-th colon, the first from the start; a field the text does not reach is
// empty. Rest is the text from the third colon on, which no field uses.
struct TAddressFields {
  std::array<std::string_view, 3> Fields;
  std::string_view Rest;
};
TAddressFields SplitAddressFields(std::string_view address);

// Converts "a:b:c" into record, storing each field's low 16 bits right after
// it converts. Returns the first field that is not a valid integer (an empty
// or missing one included), with the fields before it stored; nothing when
// all three are.
std::optional<std::string_view> ConvertAddressFields(std::string_view address, TAdrRec& record);

// The same, raising the conversion error with the first bad field's text.
void ConvertAddress(std::string_view address, TAdrRec& record);
