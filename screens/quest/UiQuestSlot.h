// UiQuestSlot: one quest row of the quest pages: text, progress, reward icons, the claim and shortcut buttons.
#pragma once

#include <string_view>
#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Label;
class SceneObject;
class Slider;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class UiItemSlot;

/// Its template ("UiQuestSlot") names "lbTitle", "progreeBar", "slotInventory" (the icons' parent),
/// "quickButton", "completeButton" and "stateInstances" (NORMAL, COMPLETE, REWARDED; exactly one shown).
class UiQuestSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { NORMAL = 0, COMPLETE = 1, REWARDED = 2 };

    void SetState(SLOT_STATE state);
    void SetNormalState() { SetState(SLOT_STATE::NORMAL); }
    void SetCompleteState() { SetState(SLOT_STATE::COMPLETE); }
    void SetRewardState() { SetState(SLOT_STATE::REWARDED); }
    /// Bar = currentProgress / maxValue, clamped to [0, 1]; empty for no progress or a goal of 0 or below.
    void SetPrgoress(int maxValue, int currentProgress);
    void SetTitleText(std::string_view text);
    /// A quest point icon ("item_quest" of the Lobby atlas, grade frame 1) counting `point`.
    void SetQuestPoint(int point);
    /// One icon per reward; nothing for a null list.
    void SetItemRewards(const std::vector<Reward>* rewards);
    void ClearItemSlots();

    engine::Button* GetQuickButton() const { return _quickButton.Get(); }
    engine::Button* GetCompleteButton() const { return _completeButton.Get(); }
    SLOT_STATE State() const { return _state; }
    std::string_view Title() const;
    float Progress() const;
    const std::vector<engine::Ref<UiItemSlot>>& ItemSlots() const { return _itemSlots; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbTitle;
    engine::Ref<engine::Slider> _progreeBar;
    engine::Ref<engine::Transform> _slotInventory;
    engine::Ref<engine::Button> _quickButton;
    engine::Ref<engine::Button> _completeButton;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    std::vector<engine::Ref<UiItemSlot>> _itemSlots;
    SLOT_STATE _state = SLOT_STATE::NORMAL;
};
