// Forward declarations of the crypto module: AES-256-CBC with zero padding and Base64.
#pragma once

namespace engine {
class AesCbcZeroPadding;
} // namespace engine
