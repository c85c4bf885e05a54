// Standard Base64 (RFC 4648 alphabet, "=" padding).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class Base64 {
public:
    /// The padded Base64 text of the bytes.
    static std::string Encode(std::span<const uint8_t> bytes);
    /// The bytes of a padded Base64 text; an error when the text is not valid Base64.
    static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

} // namespace engine
