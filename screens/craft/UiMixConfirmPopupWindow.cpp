// The costume mix's confirmation popup and its ingredient rows.
#include "screens/craft/UiMixConfirmPopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/enums/BagType.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/inventory/MixCosts.h"
#include "player/inventory/MixPairData.h"
#include "records/NetBagData.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiMixIngredientSlot ----

void UiMixIngredientSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Links the row's parts by template key. The setters test each part before using it, so a row
    // without one of them still takes the other values.
    WidgetTemplate::Link(*this, p, "_itemSlot", _itemSlot, ctx);
    WidgetTemplate::Link(*this, p, "_lbEquipType", _lbEquipType, ctx);
    WidgetTemplate::Link(*this, p, "_lbItemName", _lbItemName, ctx);
}

void UiMixIngredientSlot::SetItemGrade(int grade) {
    if (UiItemSlot* slot = _itemSlot.Get()) slot->SetSlotImage(grade);
}

void UiMixIngredientSlot::SetItemName(std::string_view name) {
    if (engine::Label* label = _lbItemName.Get()) label->SetText(std::string(name));
}

void UiMixIngredientSlot::SetEquipType(EQUIP_TYPE equipType) {
    if (engine::Label* label = _lbEquipType.Get()) label->SetText(Extensions::ToEquipTypeText(equipType));
}

void UiMixIngredientSlot::SetItemSlot(const std::optional<engine::AtlasSprite>& image) {
    if (UiItemSlot* slot = _itemSlot.Get()) slot->SetIconImage(image);
}

// ---- UiMixConfirmPopupWindow ----

void UiMixConfirmPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _lbAmount = BindNode<engine::Label>("lbAmount");
    _uiCostSlot = BindNode<UiCostSlot>("uiCostSlot");
    engine::Ref<UiMixConfirmPopupWindow> self(this);
    if (auto* button = BindNode<engine::Button>("buttonMix", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickMixButton(); });
    if (auto* button = BindNode<engine::Button>("buttonCancel", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickCancelButton(); });
}

void UiMixConfirmPopupWindow::SetMixPairDataList(std::span<MixPairData* const> mixPairs, std::function<void()> mixAction) {
    // Rows from an earlier call have to go first, or the new ones would be added to them and the
    // amount would count both.
    ClearRows();
    // The one sum the tailor charges on success: the pairs sent, by reward type and table id.
    _mixCostList = MixCosts::OfSentPairs(mixPairs);
    for (const MixPairData* pair : mixPairs) {
        // Stops at the first missing or incomplete pair rather than skipping it. If pairs 0 and 1
        // are complete and pair 2 is not, four rows appear even when pair 3 is complete.
        if (!pair || !pair->IsComleteSlot()) break;
        SpawnMixIngredientSlot(pair->TargetSlot);
        SpawnMixIngredientSlot(pair->SourceSlot);
    }
    if (UiCostSlot* cost = _uiCostSlot.Get()) {
        cost->SetDisplay(!_mixCostList.empty());
        // Only the first cost is displayed, while OnClickMixButton checks the whole list.
        if (!_mixCostList.empty()) cost->SetCost(_mixCostList.front(), true);
    }
    _mixAction = std::move(mixAction);
    // Counts ingredient rows, not pairs: three complete pairs show 6 if every row could be
    // spawned.
    if (engine::Label* amount = _lbAmount.Get()) amount->SetText(std::to_string(_slotInstances.size()));
}

// Adds one ingredient row. Without an entry, a scroll content or a spawned row it adds nothing,
// and the amount is lower accordingly.
void UiMixConfirmPopupWindow::SpawnMixIngredientSlot(const NetBagData* data) {
    if (!data) return;
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    auto* row = UiUtil::SpawnUiSlot<UiMixIngredientSlot>(std::string(UiMixIngredientSlot::TEMPLATE_NAME),
                                                         content->Owner().GetTransform());
    if (!row) return;
    // An entry that is not a costume, or has no table row, skips the setters, but its row is still
    // kept and counted.
    if (data->type == static_cast<int32_t>(BAG_TYPE::COSTUME))
        if (const auto* costume = TableUtil::FindCostumeTableData(data->attr_idx)) {
            row->SetItemGrade(costume->grade);
            row->SetItemName(costume->name_idx);
            row->SetEquipType(costume->equip_type);
            row->SetItemSlot(AtlasManager::Instance().GetSprite(costume->atlas_name, costume->icon_name));
        }
    // Recorded so that ClearRows can despawn the row later.
    _slotInstances.emplace_back(row);
}

void UiMixConfirmPopupWindow::OnClickMixButton() {
    UserManager& store = UserManager::Instance();
    // Compares the price with what the player owns at the moment of the click. A shortfall closes
    // the popup, and the mix action is not run.
    if (!store.IsEnoughCost(&_mixCostList)) {
        UiUtil::SetSimpleMessage(NOT_ENOUGH);
        Quit();
        return;
    }
    // front() needs at least one element, so a free mix gets an empty price text in the question.
    const std::string price = _mixCostList.empty() ? std::string() : UiUtil::ToText(_mixCostList.front(), true);
    engine::Ref<UiMixConfirmPopupWindow> self(this);
    UiUtil::SetMessage(engine::Format(QUESTION, price), "",
                       [self](bool ok) {
                           // The answer comes through a callback, so the popup is tested again. A
                           // refusal leaves it open with its action in place, and the player can
                           // press mix once more.
                           if (!ok || !self) return;
                           // Moved out and cleared before the call, so the action runs at most
                           // once. The local copy also keeps the function alive if the action
                           // itself closes the popup or sets a new one.
                           std::function<void()> action = std::move(self->_mixAction);
                           self->_mixAction = nullptr;
                           if (action) action();
                           self->Quit();
                       },
                       MessageWindowType::TwoButton);
}

void UiMixConfirmPopupWindow::ClearRows() { UiUtil::DespawnUiSlots(_slotInstances); }

void UiMixConfirmPopupWindow::Quit() {
    UiBaseWindow::Quit();
    // Releases the action and whatever it captured, so a question still open when the popup quits
    // finds nothing to run.
    _mixAction = nullptr;
    ClearRows();
}
