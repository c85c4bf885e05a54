// UiRewardIcons: reward icons spawned from the UI pool into a row of a list, and their return.
#pragma once

#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"

namespace engine {
class Transform;
} // namespace engine
class UiItemSlot;

namespace UiRewardIcons {

inline constexpr const char* ITEM_SLOT_NAME = "UiItemSlot";

/// An item slot from the UI pool, the last child of `parent`, showing `reward` with its amount and no tradeable
/// mark; appended to `icons`. Null when the pool has no slot template.
UiItemSlot* Spawn(engine::Transform& parent, const Reward& reward, std::vector<engine::Ref<UiItemSlot>>& icons);
/// Empties every slot of `icons`, returns it to the UI pool and clears the list.
void DespawnAll(std::vector<engine::Ref<UiItemSlot>>& icons);

} // namespace UiRewardIcons
