// ScenePlatformHooks: the scene flow's side of what the game-service login asks of the scenes.
#pragma once

#include "shell/platform/PlatformScenes.h"

/// Installed by the start-up wiring; holds nothing, finds the scene managers when called.
class ScenePlatformHooks final : public PlatformScenes {
public:
    bool InMainScene() override;
    bool InTitleScene() override;
    void EnterFromTitle(int64_t uid, const std::string& pw) override;
    void LoadTitleScene() override;
};
