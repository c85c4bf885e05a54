// HitSystem: plays hit reactions (shake, tint flash, hurt face, damage sound) and removes them when done (system
// slot Hit).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/tables/TableEnums.h"
#include "engine/base/Math.h"
#include "world/ecs/ReactiveSystem.h"

/// Triggered by Hit. A hit added during a tick is first played in the same tick (this system runs after every
/// damage-dealing one): the shake covers the hit's own tick and the ten after it, and the reaction is removed at
/// the start of the twelfth tick after the hit's. A second hit meanwhile only changes the tint's kind.
class HitSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Hit;
    /// Ticks of shake (the length of the offset table).
    static constexpr int32_t ShakeTickCount = 11;

    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Builds the shake table.
    void Initialize(EcsContexts& contexts) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// The damage sound; the local player's hurt face.
    void OnAddEntity(Entity& entity) override;
    /// Tints back to none; the local player's face back.
    void OnRemoveEntity(Entity& entity) override;
    /// One tick of a reaction: tints by kind and tick, the shake offset, then the tick advances.
    void UpdateHitAnimation(Entity& entity);

    /// Sets the setup attachment of the skeleton data's slot named after `costumeSlotType` and poses the skeleton
    /// again. The data is shared: every skeleton built from it shows the change.
    static void ChangeFaceSlot(Entity& entity, COSTUME_SLOT_TYPE costumeSlotType, std::string_view attachmentName);

    const std::array<engine::Vector3, ShakeTickCount>& DamageOffsets() const { return _damageOffset; }

private:
    std::array<engine::Vector3, ShakeTickCount> _damageOffset{};
};
