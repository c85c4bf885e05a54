// Forward declarations of the render module.
#pragma once

#include <cstdint>

namespace engine {
class Renderer;
class HeadlessRenderer;
class SdlRenderer;
class SdlPainter;
class FontLibrary;
class TtfTextMeasurer;
class ISpriteSource;
class MemorySpriteSource;
class ClipStack;
struct SpriteImage;
struct FontSettings;
struct RendererOptions;
struct PixelRect;
struct ClipPiece;
enum class RenderMode : uint8_t;
} // namespace engine
