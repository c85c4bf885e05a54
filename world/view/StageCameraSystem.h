// StageCameraSystem: the camera following the camera targets of a battle or idle world (slot StageCamera).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// The town camera derives from it and answers a stage camera query.
class StageCameraSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageCamera;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: the follow controller, screen modes by orientation and the focus targets.
};
