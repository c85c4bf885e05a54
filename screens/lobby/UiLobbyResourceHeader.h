// UiLobbyResourceHeader: the top bar of windows with their own header: a title and a row of currency slots.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "data/enums/RewardType.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "screens/lobby/HeaderData.h"

namespace engine {
class Label;
class LayoutGroup;
class SceneObject;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiResourceSlot;

/// A component of the lobby template's top bar; UiUtil's header stack switches it with the lobby top bar. Its
/// slots come from its own spawn pool of the "UiResourceSlot" template. Main thread only.
class UiLobbyResourceHeader : public engine::UiBehaviour {
public:
    /// The template each slot is spawned from.
    static constexpr std::string_view SLOT_NAME = "UiResourceSlot";

    /// Replaces the slots by those of the flags set in `flag`.
    void SetResourceHeader(RESOURCE_COIN_FLAG flag);
    /// A slot of (type, tableId) with the player's amount, placed first in the row.
    void AddResourceSlot(REWARD_TYPE type, int32_t tableId);
    /// Refreshes the amount of the slot of (type, tableId) when there is one.
    void UpdateResource(REWARD_TYPE type, int32_t tableId);
    /// Shows the title, or hides it for an empty or blank text.
    void SetTitle(std::string_view text);
    /// Every slot goes back to the pool.
    void DespawnAll();

    /// The slots shown, first to last.
    std::vector<UiResourceSlot*> SlotsInOrder() const;
    /// The (type, table id) a shown slot stands for; NONE for a slot of another header.
    std::pair<REWARD_TYPE, int32_t> SlotKey(const UiResourceSlot* slot) const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::LayoutGroup> _layoutGroup;
    engine::Ref<engine::SceneObject> _titleInstance;
    engine::Ref<engine::Label> _textTitle;
    std::map<std::pair<REWARD_TYPE, int32_t>, engine::Ref<UiResourceSlot>> _slotInstances;
};
