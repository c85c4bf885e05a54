// AreaEffectActiveSystem: an area effect's update script on each entity it detects (system slot AreaEffectActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class DetectCollisionEvent;

/// Triggered by AreaEffect; works from the detection events, its per-tick step does nothing.
class AreaEffectActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::AreaEffectActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;

private:
    void OnDetect(DetectCollisionEvent& ev);
};
