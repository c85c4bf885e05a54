// Forward declarations of the input module.
#pragma once

#include <cstdint>

namespace engine {
class Input;
struct Touch;
enum class KeyCode : int32_t;
enum class TouchPhase : uint8_t;
} // namespace engine
