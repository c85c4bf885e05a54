// StageBgSystem: the parallax background of a battle or idle world, following the client (slot StageBg).
#pragma once

#include <string_view>

#include "world/ecs/ReactiveSystem.h"

/// The town background derives from it and answers a stage background query.
class StageBgSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageBg;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Spawns the named background template.
    virtual void CreateBg(std::string_view bgName) {
        (void)bgName;
        // PENDING: spawn the background from the Bg pool and keep its parallax component.
    }
};
