// The address syntax of a configured point: three colon-separated integers.
#pragma once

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

// Converts "a:b:c" (text after the third colon unused) into record, storing
// each field's low 16 bits right after it converts. The first field that is
// not a valid integer, an empty or missing one included, raises the
// conversion error with that field's text.
void ConvertAddress(std::string_view address, TAdrRec& record);
