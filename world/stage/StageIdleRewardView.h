// StageIdleRewardView: the stage tab's side of the idle field's reward icons (its pool, idle box and burst).
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {
class Transform;
}

/// The stage's port to the lobby's stage tab, which implements it and installs it (through the world driver) while it
/// exists; the reward icons of the idle field are its pooled UI objects. The installed view belongs to the current
/// Application. Main thread only.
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

    /// The view installed in the current run; null when there is none (no icon is shown then).
    static const std::shared_ptr<StageIdleRewardView>& Installed();
    /// Installs `view` for the current run; null removes it.
    static void Install(std::shared_ptr<StageIdleRewardView> view);
};
