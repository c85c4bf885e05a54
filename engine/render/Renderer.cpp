// The headless renderer's one non-inline member.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"

namespace engine {

bool HeadlessRenderer::SavePng(const std::string& path) {
    Log::Warning("renderer: headless, no frame to write to '" + path + "'");
    return false;
}

} // namespace engine
