// SdlRenderer: the SDL2 renderer, drawing each frame's draw list to an offscreen RGBA surface or a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TtfTextMeasurer.h"
#include "engine/ui/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlPainter;

/// Owns its fonts, SDL objects and textures; main thread only. A window shows `width` x `height` logical
/// pixels scaled to fit the display, and follows the window's shape when it is resized: the frame keeps its
/// shorter side and takes the window's aspect, so a window turned wider than high draws a landscape frame. An
/// offscreen surface is exactly its size.
class SdlRenderer final : public Renderer {
public:
    static constexpr int kMaxSide = 16384;

    /// An RGBA surface in memory; needs no display. nullptr (reason in `error`) for a bad size.
    static std::unique_ptr<SdlRenderer> OpenOffscreen(int width, int height, RendererOptions options,
                                                      std::string* error = nullptr);
    /// A window on the display; nullptr (reason in `error`) when there is no display.
    static std::unique_ptr<SdlRenderer> OpenWindow(int width, int height, RendererOptions options,
                                                   std::string* error = nullptr);
    ~SdlRenderer() override;

    /// World sprites drawn under the UI, added to `list` each frame before the canvases.
    using DrawSource = std::function<void(SceneRuntime& scenes, DrawList& list)>;
    void SetWorldDrawSource(DrawSource source) { _world = std::move(source); }

    /// Builds the frame's draw list from the scenes (world source, then every canvas) and draws it.
    void Render(SceneRuntime& scenes) override;
    /// Draws one frame from `list`, then presents it (window) or keeps it for reading (offscreen).
    void Draw(const DrawList& list);
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    int64_t Frames() const override { return _frames; }
    /// Commands in the last frame's draw list.
    size_t LastCommandCount() const { return _lastCommands; }
    bool SavePng(const std::string& path) override;
    /// The last frame as straight RGBA rows, top to bottom; empty before the first frame.
    std::vector<uint8_t> ReadPixels();
    /// Whether the frame-numbered screenshot of the options was written (false before it was due or on failure).
    bool ScreenshotWritten() const { return _screenshotWritten; }

    void SetSpriteSource(const ISpriteSource* sprites);
    /// Text runs whose textures are kept now (bounded: unused runs are dropped after a while).
    size_t CachedTextRuns() const;
    /// Sprites kept stretched to a drawn size (software drawing; bounded like the text runs).
    size_t CachedStretches() const;
    FontLibrary& Fonts() { return _fonts; }
    const ITextMeasurer& TextMeasurer() const { return _measurer; }
    bool IsWindow() const { return _window != nullptr; }
    /// WINDOW: the frame's input pump: starts the Input frame and feeds it the window's pointer, wheel, key and
    /// text events, and follows a resize of the window; false once the player closed the window. Offscreen: does
    /// nothing, returns true.
    bool PumpEvents();
    /// The frame drawn into a window of `windowWidth` x `windowHeight`: the window's aspect (held between 1:3 and
    /// 3:1) with `shortSide` pixels on its shorter side.
    static void FrameForWindow(int windowWidth, int windowHeight, int shortSide, int& width, int& height);

private:
    struct Surface; // an RGBA surface with its software renderer and painter
    SdlRenderer(int width, int height, RendererOptions options);
    void DrawOwned(DrawList&& list);
    void AfterFrame();
    /// Window mode: draws a frame of the window's current shape from the next frame on.
    void FollowWindowSize();

    int _width;
    int _height;
    int _shortSide; // the frame's shorter side, kept when the window's shape changes
    RendererOptions _options;
    FontLibrary _fonts;
    TtfTextMeasurer _measurer;
    std::unique_ptr<Surface> _offscreen;   // offscreen mode: the frame; window mode: made for SavePng
    SDL_Window* _window = nullptr;
    SDL_Renderer* _windowRenderer = nullptr;
    std::unique_ptr<SdlPainter> _windowPainter;
    DrawSource _world;
    DrawList _last; // window mode: the last frame, repainted offscreen for SavePng
    int64_t _frames = 0;
    size_t _lastCommands = 0;
    int64_t _offscreenFrame = 0; // the frame the offscreen surface holds
    bool _closed = false;
    bool _screenshotWritten = false;
    bool _videoInitialised = false;
};

} // namespace engine
