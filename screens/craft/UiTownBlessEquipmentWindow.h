// The alchemist's bless tab: a piece and a bless scroll from the docked grid; the server rerolls the piece's options
// and the tab compares them before and after.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/enums/BagType.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "player/inventory/InventorySortHandler.h"
#include "records/NetBagData.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class ScrollRect;
class SceneObject;
} // namespace engine
class InventorySlotData;
class UiCompareText;
class UiDockPannel;
class UiInventoryBlessScrollWindow;
class UiItemStateSlot;
struct EquipmentTable_EquipmentData;

/// The target and the scroll are kept as values, so a reply that replaces the store's entries leaves them intact.
/// One scroll is taken when the bless is sent; the facade calls CompleteBless on success and FailBless otherwise.
class UiTownBlessEquipmentWindow : public UiBaseWindow {
public:
    enum class SLOT_TARGET : int32_t { TARGET = 0, SOURCE = 1 };
    struct BlessIngredientData {
        int64_t SerialCode = 0;
        BAG_TYPE BagType = BAG_TYPE::MAX;
        int32_t TableId = 0;
        int32_t Option_0 = 0;
        int32_t Option_1 = 0;
        int32_t Option_2 = 0;
        int32_t Option_3 = 0;

        static BlessIngredientData Of(const NetBagData& entry);
        int32_t Option(int step) const;
        bool SameOptions(const BlessIngredientData& other) const;
    };
    static constexpr std::string_view TITLE = "연금술사";
    static constexpr std::string_view SCROLL_DOES_NOT_FIT = " 해당 아이템에는 사용 불가능한 스크롤입니다.";
    static constexpr std::string_view SCROLL_ONLY = " 스크롤 아이템만 선택 할 수 있습니다.";
    static constexpr std::string_view NOTHING_CHOSEN = "주문서나 장비가 선택되지 않았습니다.";
    static constexpr std::string_view WAIT = "잠시만 기다려주세요.";
    static constexpr std::string_view SCROLL_FIRST = "주문서를 먼저 선택해주세요.";
    static constexpr std::string_view SUCCESS = "인챈트 성공";
    static constexpr std::string_view BUSY = "서버가 혼잡합니다. 다시 시도해주세요.";
    static constexpr std::string_view CHOOSE_EQUIPMENT = "장비를 선택해주세요.";
    static constexpr std::string_view OPTION_TITLE = "주문서 옵션";
    static constexpr std::string_view COMPARE_TEMPLATE = "UiCompareText";

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;

    void OnSelecetedSlot(InventorySlotData* data);
    void OnClickEnchant();
    void ResetTargetSlot();
    void ResetSourceSlot();
    /// A successful bless reply was applied to the store.
    void CompleteBless();
    /// The bless failed; `refused`: nothing was taken on the server, so the scroll comes back.
    void FailBless(bool refused);
    /// The list of options the scroll can give in option slot `currentStep` (1-4) of a piece of `targetTableData`.
    void OnClickBlessOptionButton(const EquipmentTable_EquipmentData& targetTableData, int currentStep);

    const BlessIngredientData& TargetData() const { return _targetData; }
    const BlessIngredientData& SourceData() const { return _sourceData; }
    const BlessIngredientData& PrevBagData() const { return _prevBagData; }
    int BlessCount() const { return _blessCount; }
    bool IsProcessBless() const { return _isProcessBless; }
    bool IsWaiting() const { return _waiting; }
    const std::vector<engine::Ref<UiCompareText>>& CompareLines() const { return _textInstances; }
    UiInventoryBlessScrollWindow* InventoryWindow() const { return _cachedInventoryWindow.Get(); }
    UiItemStateSlot* TargetSlot() const { return _targetItemSlot.Get(); }
    UiItemStateSlot* SourceSlot() const { return _sourceItemSlot.Get(); }
    engine::Label* EquipmentStats() const { return _textEquipmentStats.Get(); }
    engine::SceneObject* Hint() const { return _textInstance.Get(); }

protected:
    void OnCreate() override;

private:
    void SetTargetItem(InventorySlotData& data);
    void SetSourceItem(InventorySlotData& data);
    void SetSlotData(SLOT_TARGET type, InventorySlotData& data);
    void ResetSlot(SLOT_TARGET type);
    void RefreshEquipmentOption();
    void RefreshBlessOptionText();
    void ClearCompareLines();
    void BlessEquipment();
    engine::Routine WaitPacket();
    void EndWait();
    UiItemStateSlot* SlotOf(SLOT_TARGET type) const;

    BlessIngredientData _targetData;
    BlessIngredientData _sourceData;
    BlessIngredientData _prevBagData;
    int _blessCount = 0;
    bool _isProcessBless = false;
    /// The wait routine runs (it is the window's own, so it ends with the window).
    bool _waiting = false;
    /// The scroll entry as it was when the bless was sent, to hand back on a refusal.
    std::optional<NetBagData> _takenScroll;
    std::vector<engine::Ref<UiCompareText>> _textInstances;
    engine::Ref<engine::ScrollRect> _scrollrect;
    InventorySortHandler _sortHandler;
    engine::Ref<UiInventoryBlessScrollWindow> _cachedInventoryWindow;
    engine::Ref<UiItemStateSlot> _targetItemSlot;
    engine::Ref<UiItemStateSlot> _sourceItemSlot;
    engine::Ref<engine::Label> _textEquipmentStats;
    engine::Ref<engine::SceneObject> _textInstance;
    engine::Ref<UiDockPannel> _bridge;
};
