// Choosing and making the renderer.
#include "engine/render/RendererFactory.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

// Turns a render mode into a renderer the caller owns, building the headless one directly and
// leaving the SDL modes to SdlRenderer's open functions, while a value outside the enum is logged
// and gives nullptr.
std::unique_ptr<Renderer> CreateRenderer(RenderMode mode, int width, int height, const RendererOptions& options) {
    switch (mode) {
    case RenderMode::HEADLESS:
        return std::make_unique<HeadlessRenderer>(width, height);
    case RenderMode::WINDOW:
        return SdlRenderer::OpenWindow(width, height, options);
    case RenderMode::OFFSCREEN_PNG:
        return SdlRenderer::OpenOffscreen(width, height, options);
    }
    Log::Error("renderer: unknown render mode " + std::to_string(static_cast<int>(mode)));
    return nullptr;
}

} // namespace engine
