// StageIdleRewardViewUi: the stage tab's side of the idle field's reward icons, installed in the world driver.
#pragma once

#include <string_view>

#include "engine/base/Object.h"
#include "world/stage/StageIdleRewardView.h"

class UiLobbyBodyStageWindow;

/// The icons are copies of UI templates from the stage tab's spawn pool, hung under the HUD canvas; the box is the
/// stage tab's idle box. Holds the tab weakly: once the tab is gone nothing spawns. Main thread only.
class StageIdleRewardViewUi final : public StageIdleRewardView {
public:
    explicit StageIdleRewardViewUi(UiLobbyBodyStageWindow* tab);

    engine::Transform* Spawn(std::string_view name) override;
    void Despawn(engine::Transform& instance) override;
    engine::Transform* HudCanvas() override;
    bool IsShown() override;
    engine::Transform* IdleBox() override;
    engine::Vector3 IdleBoxWorldPoint() override;
    void PlayBurst(engine::Transform& burst, std::string_view animation) override;

private:
    engine::Ref<UiLobbyBodyStageWindow> _tab;
};
