// The costume mix's confirmation: the costumes the mix uses, their summed price beside what the player holds, and
// the question before the mix runs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/values/Cost.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class ScrollRect;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class MixPairData;
class UiCostSlot;
class UiItemSlot;
struct NetBagData;

/// One costume row: its icon with grade frame, name and kind.
class UiMixIngredientSlot : public engine::UiBehaviour {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiMixIngredientSlot";
    void SetItemGrade(int grade);
    void SetItemName(std::string_view name);
    void SetEquipType(EQUIP_TYPE equipType);
    void SetItemSlot(const std::optional<engine::AtlasSprite>& image);

    engine::Label* NameLabel() const { return _lbItemName.Get(); }
    engine::Label* EquipTypeLabel() const { return _lbEquipType.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<UiItemSlot> _itemSlot;
    engine::Ref<engine::Label> _lbEquipType;
    engine::Ref<engine::Label> _lbItemName;
};

class UiMixConfirmPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view QUESTION = " {0} 가 소모됩니다. 합성하시겠습니까?";
    static constexpr std::string_view NOT_ENOUGH = "합성 비용이 모자랍니다.";

    /// Lists both costumes of every pair up to the first incomplete one (the second first), sums their price by
    /// reward type and table id, and keeps `mixAction` for the confirmation; the caller opens the popup.
    void SetMixPairDataList(std::span<MixPairData* const> mixPairs, std::function<void()> mixAction);
    /// Affordable: the question, and on its first button the action once and the popup closes; else the
    /// shortfall toast and the popup closes.
    void OnClickMixButton();
    void OnClickCancelButton() { Quit(); }
    /// Base quit; the action is forgotten and the rows go back to the pool.
    void Quit() override;

    const std::vector<Cost>& MixCostList() const { return _mixCostList; }
    const std::vector<engine::Ref<UiMixIngredientSlot>>& Rows() const { return _slotInstances; }
    engine::Label* AmountLabel() const { return _lbAmount.Get(); }
    UiCostSlot* CostSlot() const { return _uiCostSlot.Get(); }
    bool HasMixAction() const { return static_cast<bool>(_mixAction); }

protected:
    void OnCreate() override;

private:
    void SpawnMixIngredientSlot(const NetBagData* data);
    void ClearRows();

    std::function<void()> _mixAction;
    std::vector<Cost> _mixCostList;
    std::vector<engine::Ref<UiMixIngredientSlot>> _slotInstances;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Label> _lbAmount;
    engine::Ref<UiCostSlot> _uiCostSlot;
};
