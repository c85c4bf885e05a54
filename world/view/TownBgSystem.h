// TownBgSystem: the town's background, scrolled by the town camera.
#pragma once

#include "world/view/StageBgSystem.h"

namespace engine {
class CameraFollow2D;
}

class TownBgSystem : public StageBgSystem {
public:
    /// Base, then the town background.
    void Initialize(EcsContexts& contexts) override;
    /// "Town", whatever the name; also finds the camera controller.
    void CreateBg(std::string_view bgName) override;
    /// Scrolls the layers to the camera's position.
    void UpdateTarget(Entity& entity) override;

private:
    engine::Ref<engine::CameraFollow2D> _cameraInstance;
};
