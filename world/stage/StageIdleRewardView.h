// StageIdleRewardView: the stage tab's side of the idle field's reward icons (its pool, idle box and burst).
#pragma once

#include <string_view>

#include "engine/base/Math.h"

namespace engine {
class Transform;
}

/// Implemented by the lobby's stage tab and installed in the world driver; the reward icons of the idle field are
/// its pooled UI objects. Main thread only.
class StageIdleRewardView {
public:
    virtual ~StageIdleRewardView() = default;
    /// A copy of the named icon or effect template from the tab's spawn pool; null when it has none.
    virtual engine::Transform* Spawn(std::string_view name) = 0;
    /// Returns a copy to the tab's spawn pool.
    virtual void Despawn(engine::Transform& instance) = 0;
    /// The HUD canvas the icons hang under.
    virtual engine::Transform* HudCanvas() = 0;
    /// Whether the stage tab is active in the scene.
    virtual bool IsShown() = 0;
    /// The tab's idle reward box.
    virtual engine::Transform* IdleBox() = 0;
    /// Where the idle box shows on screen, taken back to a world point through the main camera (z 0).
    virtual engine::Vector3 IdleBoxWorldPoint() = 0;
    /// Sets track 0 of the burst's UI skeleton to `animation`, not looping.
    virtual void PlayBurst(engine::Transform& burst, std::string_view animation) = 0;
};
