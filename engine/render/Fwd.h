// Forward declarations of the render module.
#pragma once

namespace engine {
class Renderer;
class HeadlessRenderer;
} // namespace engine
