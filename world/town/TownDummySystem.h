// TownDummySystem: Walks town dummies and promotes near ones to full characters (system slot TownDummy).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class TownDummySystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TownDummy;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: walks town dummies and promotes near ones to full characters.
};
