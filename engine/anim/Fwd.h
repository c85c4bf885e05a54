// Forward declarations of the tween part of the animation module.
#pragma once

#include <cstdint>

namespace engine {
enum class Ease : uint8_t;
class TweenHandle;
class Tweens;
} // namespace engine
