// The collection progress bar, the set bonus row and the costume group panel.
#include "ui/widgets/UiCollectionWidgets.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/values/Reward.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// A reference that yields no label reads as empty text, so the getters built on this need no check
// of their own.
std::string TextOf(const engine::Ref<engine::Label>& label) {
    const engine::Label* l = label.Get();
    return l ? l->Text() : std::string();
}
// Skips a missing label, so the rest of a widget still updates when its template leaves one out.
void SetTextOf(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}
} // namespace

// Adds no separator of its own: any gap between stats must come from `format`, as the trailing
// space in SetStat's format does.
std::string UiUtil::CollectionStatText(const std::vector<Stat>& stats, std::string_view format) {
    std::string text;
    for (const Stat& stat : stats)
        text += engine::Format(format, Extensions::ToText(stat.StatType), Extensions::ToText(stat.StatType, stat.Amount));
    return text;
}

// ---- UiCollectionProgressSlot ----

void UiCollectionProgressSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_progress", _progress, ctx);
    WidgetTemplate::Link(*this, p, "_lbPrgressCount", _lbPrgressCount, ctx);
}

int32_t UiCollectionProgressSlot::Percent(int32_t current, int32_t maxCount) {
    // Keeps the division below from a zero or negative divisor. There is no upper limit: 5 of 4
    // gives 125.
    if (maxCount <= 0 || current <= 0) return 0;
    // Rounded up in whole numbers: 1 of 300 already shows 1 %.
    const int64_t scaled = static_cast<int64_t>(current) * 100;
    // Adding maxCount - 1 before the truncating division lifts any remainder to the next whole
    // number: 2 of 3 gives (200 + 2) / 3 = 67. Likewise 299 of 300 gives 30199 / 300 = 100, so
    // judge completion by the counts, not by this value. The 64-bit product leaves room for counts
    // above about 21 million, where current * 100 no longer fits 32 bits.
    return static_cast<int32_t>((scaled + maxCount - 1) / maxCount);
}

void UiCollectionProgressSlot::SetProgress(int32_t current, int32_t maxCount, std::string_view format) {
    // The bar takes the unrounded ratio, so it can stand a little behind the label: 1 of 300 puts
    // it near 0.003 beside a label of 1 %.
    const float ratio = maxCount > 0 ? static_cast<float>(current) / static_cast<float>(maxCount) : 0.f;
    if (engine::Slider* bar = _progress.Get()) bar->SetValueWithoutNotify(ratio);
    SetTextOf(_lbPrgressCount, engine::Format(format, Percent(current, maxCount), current, maxCount));
}

std::string UiCollectionProgressSlot::Text() const { return TextOf(_lbPrgressCount); }

float UiCollectionProgressSlot::Value() const {
    const engine::Slider* bar = _progress.Get();
    return bar ? bar->Value() : 0.f;
}

// ---- UiCollectionSetSlot ----

void UiCollectionSetSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The order in the template matters: SetState matches an object's position in this list with
    // the number of the state.
    WidgetTemplate::LinkList(*this, p, "_slotStateInstances", _slotStateInstances, ctx);
    WidgetTemplate::Link(*this, p, "_lbStat", _lbStat, ctx);
    WidgetTemplate::Link(*this, p, "_lbSetOrderText", _lbSetOrderText, ctx);
    WidgetTemplate::Link(*this, p, "_toggleComplete", _toggleComplete, ctx);
}

void UiCollectionSetSlot::SetStat(const std::vector<Stat>& stat) {
    SetTextOf(_lbStat, UiUtil::CollectionStatText(stat, "{0} +{1} "));
}

void UiCollectionSetSlot::SetSetIndex(int32_t index) { SetTextOf(_lbSetOrderText, engine::Format("{0} 피스", index)); }

// Moves the state objects and the toggle together, so State and IsToggleOn agree. SetState alone
// leaves the toggle as it was.
void UiCollectionSetSlot::SetComleteState() {
    SetState(SLOT_STATE::COMPLETE);
    if (engine::Toggle* toggle = _toggleComplete.Get()) toggle->SetIsOnWithoutNotify(true);
}

void UiCollectionSetSlot::SetNoneState() {
    SetState(SLOT_STATE::NONE);
    if (engine::Toggle* toggle = _toggleComplete.Get()) toggle->SetIsOnWithoutNotify(false);
}

void UiCollectionSetSlot::SetState(SLOT_STATE state) {
    _state = state;
    // At most one object stays active. MAX (2) matches no position in a list of two, so it
    // switches both off.
    for (size_t i = 0; i < _slotStateInstances.size(); ++i)
        if (engine::SceneObject* o = _slotStateInstances[i].Get()) o->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
}

std::string UiCollectionSetSlot::StatText() const { return TextOf(_lbStat); }
std::string UiCollectionSetSlot::SetOrderText() const { return TextOf(_lbSetOrderText); }

bool UiCollectionSetSlot::IsToggleOn() const {
    const engine::Toggle* toggle = _toggleComplete.Get();
    return toggle && toggle->IsOn();
}

// Empties the labels itself because SetNoneState resets only the state objects and the toggle; a
// reused row would otherwise still carry its earlier texts.
void UiCollectionSetSlot::ClearSlot() {
    SetTextOf(_lbStat, {});
    SetTextOf(_lbSetOrderText, {});
    SetNoneState();
}

// ---- UiCollectionCostumeSingleSlot ----

void UiCollectionCostumeSingleSlot::ApplyTemplateSettings(const engine::TemplateValue& p,
                                                          engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_layoutCostumeGroup", _layoutCostumeGroup, ctx);
    WidgetTemplate::Link(*this, p, "_layoutSetGroup", _layoutSetGroup, ctx);
    WidgetTemplate::Link(*this, p, "_lbTitle", _lbTitle, ctx);
}

void UiCollectionCostumeSingleSlot::AddCostumeItem(int32_t costumeId, bool isOwn) {
    engine::SceneObject* layout = _layoutCostumeGroup.Get();
    // Checked before spawning, so no slot is taken from the pool without a parent to hold it.
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiItemSlot>(std::string(COSTUME_SLOT_NAME), layout->GetTransform());
    if (!slot) return;
    // Each collected costume goes to the very front, so collected ones stand in reverse order of
    // adding: collected A, missing B, collected C show as C, A, B.
    if (isOwn) slot->Owner().SetAsFirstSibling();
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::COSTUME, costumeId, 1));
    if (isOwn) slot->SetNormalState();
    else slot->SetBannedState();
    // Kept in order of adding, which may differ from the order shown; Clear needs this list to
    // give the slots back.
    _costumeItemList.emplace_back(slot);
}

void UiCollectionCostumeSingleSlot::AddStatSlot(int32_t setCount, const std::vector<Stat>& stats, bool isActive) {
    engine::SceneObject* layout = _layoutSetGroup.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiCollectionSetSlot>(std::string(STATUS_SLOT_NAME), layout->GetTransform());
    if (!slot) return;
    slot->SetSetIndex(setCount);
    slot->SetStat(stats);
    if (isActive) slot->SetComleteState();
    else slot->SetNoneState();
    _setStatsSlotList.emplace_back(slot);
}

void UiCollectionCostumeSingleSlot::SetCollectionTitile(std::string_view name, int32_t max, int32_t current) {
    // The format wants the collected count before the maximum, the reverse of the parameter order:
    // max 5 and current 2 read "( 2 / 5 )".
    SetTextOf(_lbTitle, engine::Format(TITLE_FORMAT, name, current, max));
}

// Call this before filling the panel for another group, since the Add methods only append. The
// title stays until SetCollectionTitile replaces it.
void UiCollectionCostumeSingleSlot::Clear() {
    UiUtil::DespawnUiSlots(_costumeItemList);
    UiUtil::DespawnUiSlots(_setStatsSlotList);
}

std::string UiCollectionCostumeSingleSlot::TitleText() const { return TextOf(_lbTitle); }

std::vector<UiItemSlot*> UiCollectionCostumeSingleSlot::CostumeSlots() const {
    std::vector<UiItemSlot*> slots;
    const engine::SceneObject* layout = _layoutCostumeGroup.Get();
    if (!layout) return slots;
    // Walks the layout's children instead of _costumeItemList because moving collected costumes to
    // the front makes the shown order differ from the order of adding. Inactive children are left
    // out.
    for (const auto& child : layout->Children())
        if (auto* slot = child->GetComponent<UiItemSlot>(); slot && child->ActiveSelf()) slots.push_back(slot);
    return slots;
}

std::vector<UiCollectionSetSlot*> UiCollectionCostumeSingleSlot::SetSlots() const {
    std::vector<UiCollectionSetSlot*> slots;
    // The rows are not reordered after they are added, so here the list itself gives the order;
    // references that no longer yield a slot are skipped.
    for (const auto& ref : _setStatsSlotList)
        if (UiCollectionSetSlot* slot = ref.Get()) slots.push_back(slot);
    return slots;
}
