// UiQuestSlot: the row's state objects, bar, text and pooled reward icons.
#include "screens/quest/UiQuestSlot.h"

#include <algorithm>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiRewardIcons.h"
#include "ui/widgets/WidgetTemplate.h"

// Draws one quest row for the quest pages: title, progress bar, state objects, buttons and reward
// icons. The template links the widgets first, and the pages then push values in through the
// setters; the row makes no quest decisions itself. Reward icons and the quest point icon share
// _itemSlots, and both setters add to it, so a page clears the icons before filling the row again.
void UiQuestSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbTitle", _lbTitle, ctx);
    WidgetTemplate::Link(*this, p, "progreeBar", _progreeBar, ctx);
    WidgetTemplate::Link(*this, p, "slotInventory", _slotInventory, ctx);
    WidgetTemplate::Link(*this, p, "quickButton", _quickButton, ctx);
    WidgetTemplate::Link(*this, p, "completeButton", _completeButton, ctx);
    WidgetTemplate::LinkList(*this, p, "stateInstances", _stateInstances, ctx);
}

// The state's number is the index of the object to show, so the template must list the objects in
// SLOT_STATE order. The others are switched off.
void UiQuestSlot::SetState(SLOT_STATE state) {
    _state = state;
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* o = _stateInstances[i].Get()) o->SetActive(static_cast<int>(i) == static_cast<int>(state));
}

// Progress 3 of 4 gives 0.75, and 6 of 4 is held at 1.
void UiQuestSlot::SetPrgoress(int maxValue, int currentProgress) {
    engine::Slider* bar = _progreeBar.Get();
    if (!bar) return;
    // A goal of 0 has no span to fill: an empty bar, never a division by zero.
    const float value = currentProgress <= 0 || maxValue <= 0
                            ? 0.f
                            : std::clamp(static_cast<float>(currentProgress) / static_cast<float>(maxValue), 0.f, 1.f);
    bar->SetValueWithoutNotify(value);
}

void UiQuestSlot::SetTitleText(std::string_view text) {
    if (engine::Label* label = _lbTitle.Get()) label->SetText(std::string(text));
}

// The view owns no characters, so a caller that keeps the title past the next change must copy it.
std::string_view UiQuestSlot::Title() const {
    const engine::Label* label = _lbTitle.Get();
    return label ? std::string_view(label->Text()) : std::string_view();
}

float UiQuestSlot::Progress() const {
    const engine::Slider* bar = _progreeBar.Get();
    return bar ? bar->Value() : 0.f;
}

void UiQuestSlot::SetQuestPoint(int point) {
    engine::Transform* parent = _slotInventory.Get();
    if (!parent) return;
    // A quest point is no table reward: the icon is filled by hand.
    UiItemSlot* slot = UiRewardIcons::Spawn(*parent, Reward(), _itemSlots);
    // Without an icon there is nothing to fill, and the row simply shows no points.
    if (!slot) return;
    slot->SetIconImage(SPRITE_ATLAS_TYPE::Lobby, "item_quest");
    slot->SetSlotImage(1);
    slot->SetCount(point);
}

void UiQuestSlot::SetItemRewards(const std::vector<Reward>* rewards) {
    engine::Transform* parent = _slotInventory.Get();
    // A null list adds nothing and leaves the present icons alone.
    if (!rewards || !parent) return;
    for (const Reward& reward : *rewards) UiRewardIcons::Spawn(*parent, reward, _itemSlots);
}

void UiQuestSlot::ClearItemSlots() { UiRewardIcons::DespawnAll(_itemSlots); }
