// SkillContext: the registry of skill activations of a world (what each activation put on and spawned).
#pragma once

#include "world/ecs/BaseContext.h"

class BaseBuff;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class SkillContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// Registers a buff with its activation (made when missing); nothing for the empty skill guid.
    void AddBuff(BaseBuff& buff) {
        (void)buff; // PENDING: find or make the Skill record of the buff's skill guid and append the buff.
    }
    /// Takes a buff out of its activation, dropping the activation once empty; nothing for the empty guid or an
    /// unregistered one.
    void RemoveBuff(const BaseBuff& buff) {
        (void)buff; // PENDING: remove the buff from its Skill record and drop the record once it is empty.
    }
};
