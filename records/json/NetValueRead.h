// The strict readers of one value of a received object, by the value's text form as the server prints it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Result.h"
#include "records/json/NetReply.h"

// The value under `key` of `source` (an object; anything else holds no keys). An absent key reads as false, 0 or
// "". A present value converts by its text form: numbers and decimal texts to integers of the reader's range,
// "true"/"false" in any letter case to booleans. Fractions (also 2.0), null, objects, arrays and values out of
// range are errors naming the key. Texts are a string's content, a number's decimal text, "True"/"False", an
// object's or array's compact text, and "" for null.

/// A boolean, or a text "true"/"false" in any letter case.
engine::Result<bool> NetReadBool(NetValue source, std::string_view key);
engine::Result<int32_t> NetReadInt32(NetValue source, std::string_view key);
engine::Result<int64_t> NetReadInt64(NetValue source, std::string_view key);
/// Negative values are errors.
engine::Result<uint32_t> NetReadUInt32(NetValue source, std::string_view key);
/// Negative values are errors; values above 2^63 read whole.
engine::Result<uint64_t> NetReadUInt64(NetValue source, std::string_view key);
/// Never an error.
engine::Result<std::string> NetReadText(NetValue source, std::string_view key);
