// TownCameraSystem: the town's camera, kept between the street's left and right ends.
#pragma once

#include "world/view/StageCameraSystem.h"

/// The view is bounded to scene x between -5 and 120 and centres the character horizontally.
class TownCameraSystem : public StageCameraSystem {
public:
    static constexpr float LeftBoundary = -5;
    static constexpr float RightBoundary = 120;

    void Initialize(EcsContexts& contexts) override;
    /// Disables the boundaries.
    void Clear() override;
    /// Landscape: half-height 6, offsets (0, 0.4); portrait: 11, (0, 0); others: nothing.
    void SetScreenMode(engine::ScreenOrientation orientation) override;
};
