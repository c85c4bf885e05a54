// The blacksmith's placeholder screens: the craft tab, the list of craftable items, and the earlier enhance screen.
// None of them changes the player's state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/Tables.h"
#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/record/RecordData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiItemSlot.h"

namespace engine {
class Button;
class Label;
class SceneObject;
class Transform;
} // namespace engine
class InventorySlotData;
class UiBaseMenuTab;
class UiDockPannel;
class UiInventoryEquipmentWindow;
class UiItemStateSlot;

/// The craft tab: an item slot and a craft button that does nothing yet.
class UiTownCraftWindow : public UiBaseWindow {
public:
    enum class CRAFT_STEP : int32_t { SELECT = 0, CRAFT = 1, MAX = 2 };

    /// Base open; step SELECT.
    void Open() override;
    using UiBaseWindow::Open;
    /// With a row, the slot shows its icon and the step becomes CRAFT.
    void SetCraftItemData(const EquipmentTable::EquipmentData* tableData);
    void OnClickCraft() {}

    CRAFT_STEP CurrentStep() const { return _currentStep; }
    engine::Button* CraftButton() const { return _craftButton.Get(); }

protected:
    void OnCreate() override;

private:
    CRAFT_STEP _currentStep = CRAFT_STEP::MAX;
    engine::Ref<engine::Button> _craftButton;
    engine::Ref<UiItemSlot> _slotInstances;
    engine::Ref<engine::Label> _labelSuccessPercent;
};

/// One row of the craft list: an item slot with its craftable mark.
class UiTownCraftListSlot : public UiItemSlot {
public:
    static constexpr std::string_view NOT_CRAFTABLE = "제작 불가능";
    /// Only ever false here: "제작 불가능" in red.
    void SetCratable(bool craftable);
    engine::Label* CraftableLabel() const { return _labelCraftable.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _labelCraftable;
};

/// A list of craftable items that no screen opens.
class UiTownCraftListWindow : public UiBaseWindow {
public:
    /// A row from the template named by the slot name, first under the list, not craftable.
    UiTownCraftListSlot* AddCraftSlot();
    void OnClickTab(int index);
    void Refresh() {}

    const std::string& SlotName() const { return _slotName; }

protected:
    void OnCreate() override;

private:
    std::string _slotName = "UiCraftListSlot";
    engine::Ref<UiBaseMenuTab> _uiBaseCategoryTab;
    engine::Ref<engine::Transform> _verticalLayout;
};

/// The earlier enhance screen that no screen opens: two picks, a price, and a button that only empties it.
class UiTownEnhanceWindow : public UiBaseWindow {
public:
    enum class SLOT_TYPE : int32_t { SOURCE = 0, TARGET = 1, MAX = 2 };
    enum class ENHANCE_STEP : int32_t { NONE = 0, SELECETED = 1, MAX = 2 };

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void OnItemSeleceted(InventorySlotData* data);
    void OnClickEnhnace();

    ENHANCE_STEP CurrentStep() const { return _currentStep; }
    const std::vector<EquipmentRecordData>& RecordData() const { return _equipmentRecordData; }
    engine::Label* CostLabel() const { return _labelEnhanceCost.Get(); }
    engine::SceneObject* CostInstance() const { return _costInstance.Get(); }
    UiInventoryEquipmentWindow* InventoryWindow() const { return _inventoryWindow.Get(); }

protected:
    void OnCreate() override;

private:
    void ResetState();
    void SetSourceItem(InventorySlotData& data);
    void SetTargetItem(InventorySlotData& data);
    void SetSlotData(SLOT_TYPE type, InventorySlotData& data);
    void SetEquipCost(const InventorySlotData& data);

    std::array<engine::Ref<UiItemStateSlot>, 2> _slotInstances;
    ENHANCE_STEP _currentStep = ENHANCE_STEP::MAX;
    /// What the first pick was: its slot kind and table id (the slot data itself goes with the next rebuild).
    std::optional<std::pair<int32_t, int32_t>> _currentSlotData;
    std::vector<EquipmentRecordData> _equipmentRecordData;
    std::optional<std::vector<Cost>> _currentRequiredCost;
    InventorySortHandler _sortHandler;
    engine::Ref<UiInventoryEquipmentWindow> _inventoryWindow;
    engine::Ref<engine::Label> _labelEnhanceCost;
    engine::Ref<UiDockPannel> _uiBridege;
    engine::Ref<engine::SceneObject> _costInstance;
};
