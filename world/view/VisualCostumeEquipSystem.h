// VisualCostumeEquipSystem: Dresses entities whose costume changed (system slot VisualCostumeEquip).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class VisualCostumeEquipSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::VisualCostumeEquip;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: dresses entities whose costume changed.
};
