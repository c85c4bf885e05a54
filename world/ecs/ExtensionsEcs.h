// Extensions of the entity framework: the actor-state cast and the comparison of component-id lists.
#pragma once

#include <cstdint>
#include <span>

#include "world/ecs/ActorStateType.h"
#include "world/ecs/EntityComponentIds.h"

namespace Extensions {

/// The value as an ACTOR_STATE_TYPE, unchanged also when it names no state.
constexpr ACTOR_STATE_TYPE ToActorState(int32_t value) { return static_cast<ACTOR_STATE_TYPE>(value); }

/// Whether both lists have the same length and the same id at every index.
constexpr bool Compare(std::span<const EntityComponentIds> param0, std::span<const EntityComponentIds> param1) {
    if (param0.size() != param1.size()) return false;
    for (size_t i = 0; i < param0.size(); ++i)
        if (param0[i] != param1[i]) return false;
    return true;
}

} // namespace Extensions
