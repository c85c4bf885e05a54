// Renderer: draws the loaded scenes once per frame. Headless draws nothing; SDL2 draws to a window or a PNG.
#pragma once

#include <cstdint>
#include <string>

#include "engine/loop/FrameRenderer.h"

namespace engine {

/// What the loop draws a frame through (Render), with the drawing surface and its pictures.
class Renderer : public IFrameRenderer {
public:
    /// Width and height of the drawing surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Frames rendered so far.
    virtual int64_t Frames() const = 0;
    /// Writes the last rendered frame to a PNG file; false (with a logged reason) when nothing can be written.
    virtual bool SavePng(const std::string& path) = 0;
};

/// Draws nothing; counts frames. The default in tests.
class HeadlessRenderer final : public Renderer {
public:
    HeadlessRenderer(int width = 1080, int height = 1920) : _width(width), _height(height) {}
    void Render(SceneRuntime&) override { ++_frames; }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    int64_t Frames() const override { return _frames; }
    /// There are no pixels to write: always false.
    bool SavePng(const std::string& path) override;

private:
    int _width;
    int _height;
    int64_t _frames = 0;
};

} // namespace engine
