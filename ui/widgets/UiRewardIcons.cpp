// UiRewardIcons: spawning and returning the pooled item slots a row shows its rewards in.
#include "ui/widgets/UiRewardIcons.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiUtilReward.h"

namespace UiRewardIcons {

// Borrows item slots from the UI pool to show rewards and gives them back. Spawn records each
// finished slot in the caller's list, and DespawnAll later uses that list to return them, so the
// same list must be passed to both.
UiItemSlot* Spawn(engine::Transform& parent, const Reward& reward, std::vector<engine::Ref<UiItemSlot>>& icons) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    engine::Transform* spawned = pools.SpawnUiPrefab(std::string(ITEM_SLOT_NAME), &parent);
    if (!spawned) return nullptr;
    auto* slot = spawned->Owner().GetComponent<UiItemSlot>();
    if (!slot) {
        // Without this return, the unusable copy would stay under the parent, unknown to the list.
        pools.DespawnUiPrefab(spawned);
        return nullptr;
    }
    UiUtil::ApplyItemSlotIcon(*slot, reward);
    slot->SetTradeable(0);
    slot->SetCount(reward.Amount);
    icons.emplace_back(slot);
    return slot;
}

void DespawnAll(std::vector<engine::Ref<UiItemSlot>>& icons) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : icons) {
        UiItemSlot* slot = ref.Get();
        // A slot destroyed in the meantime leaves an empty reference, which is skipped.
        if (!slot) continue;
        slot->ClearSlot();
        pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    }
    icons.clear();
}

} // namespace UiRewardIcons
