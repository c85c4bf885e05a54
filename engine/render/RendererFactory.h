// RendererFactory: makes the renderer the client runs with — headless, a window, or offscreen to PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/FontLibrary.h"

namespace engine {

class Renderer;
class ISpriteSource;

/// How frames are drawn.
enum class RenderMode : uint8_t {
    HEADLESS = 0,      ///< nothing drawn; frames counted (tests, servers)
    WINDOW = 1,        ///< an SDL window; needs a display
    OFFSCREEN_PNG = 2, ///< an RGBA surface in memory, written to PNG on request; needs no display
};

/// Portrait and landscape reference resolutions of the game's screens.
inline constexpr int kPortraitWidth = 1080;
inline constexpr int kPortraitHeight = 1920;

struct RendererOptions {
    /// Font files for text and metrics.
    FontSettings fonts;
    /// Pixels of sprite names (not owned; must outlive the renderer); nullptr draws placeholder art throughout.
    const ISpriteSource* sprites = nullptr;
    /// What shows where nothing is drawn.
    Color background = Color::Black();
    /// WINDOW: the title bar text.
    std::string title = "client";
    /// WINDOW and OFFSCREEN_PNG: when set, the frame numbered `screenshotFrame` (1 = the first) is written here.
    std::string screenshotPath;
    int64_t screenshotFrame = 1;
    /// Makes the renderer's font metrics the UI's text measurer while it lives, so layouts fit the drawn text.
    bool installTextMeasurer = true;
};

/// A renderer of `width` x `height` pixels, or nullptr with the reason logged (a window with no display,
/// a size out of range). HEADLESS never fails.
std::unique_ptr<Renderer> CreateRenderer(RenderMode mode, int width, int height, const RendererOptions& options = {});

/// True when a display can show a window: SDL's offscreen and dummy drivers count only when SDL_VIDEODRIVER names them.
bool DisplayAvailable();

} // namespace engine
