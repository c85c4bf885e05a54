// UiSlotSpawn: the slots of a list copied from the game's UI template pool and given back to it.
#pragma once

#include <string>
#include <vector>

#include "core/pools/GameObjectPoolManager.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace UiUtil {

/// A copy of the UI pool's template `name` as the last child of `parent`, by its component T; null (logged, and the
/// copy given back) when the template is missing or makes no T.
template <class T>
T* SpawnUiSlot(const std::string& name, engine::Transform& parent) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    engine::Transform* spawned = pools.SpawnUiPrefab(name, &parent);
    T* slot = spawned ? spawned->Owner().GetComponent<T>() : nullptr;
    if (!slot) {
        if (spawned) pools.DespawnUiPrefab(spawned);
        engine::Log::Error("no slot template " + name);
        return nullptr;
    }
    spawned->Owner().SetAsLastSibling();
    return slot;
}

/// Gives every slot of `slots` back to the UI pool (which runs a slot's clear hook) and empties the list.
template <class T>
void DespawnUiSlots(std::vector<engine::Ref<T>>& slots) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : slots)
        if (T* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    slots.clear();
}

} // namespace UiUtil
