// TownDummySystem: promotes other players' dummies near the player's character to full characters (slot TownDummy).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// A dummy walking to a pushed target is left alone until it arrives; one nearer than PromotionDistance to the
/// player's character is dressed as a network player once.
class TownDummySystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TownDummy;
    static constexpr float PromotionDistance = 500;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
    void Update(Entity& entity);
};
