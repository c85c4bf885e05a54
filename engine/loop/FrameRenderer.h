// IFrameRenderer: what the loop draws the loaded scenes through once a frame; the renderers of render/ are the kinds.
#pragma once

namespace engine {

class SceneRuntime;

class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    /// Draws every loaded scene as it stands after the frame's updates.
    virtual void Render(SceneRuntime& scenes) = 0;
};

} // namespace engine
