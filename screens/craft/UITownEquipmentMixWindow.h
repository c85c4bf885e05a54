// The alchemist's equipment mix tab: five mixable pieces of one grade in a circle become one, decided by the server.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "player/inventory/InventorySortHandler.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class SceneObject;
}
class InventorySlotData;
class NetMixEquipment;
class UiCostSlot;
class UiDockPannel;
class UiInventoryEquipmentWindow;
class UiItemSlot;
class UiItemStateSlot;
struct NetBagData;

/// The circle's five places, the auto-select, the price of the grade and the request; the reply's objects and
/// properties go to the store and its new piece shows for 3 s (skippable after 1 s).
class UITownEquipmentMixWindow : public UiBaseWindow {
public:
    // The values double as indexes into _stateInstances. MAX is the state before the first Open
    // and has no object.
    enum class MIX_STATE : int32_t { SELECTE = 0, MIX = 1, MAX = 2 };
    // Sizes the arrays kept per place. Mix passes codes[0] to codes[4] to Send one by one, so
    // another count would need that call changed too.
    static constexpr size_t PLACE_COUNT = 5;
    static constexpr std::string_view NOT_MIXABLE = "해당 장비는 합성이 불가능한 장비입니다.";
    static constexpr std::string_view CIRCLE_FULL = "현재 마법진이 꽉 찼습니다.";
    static constexpr std::string_view WORN = "장착중인 장비는 선택 할 수 없습니다.";
    static constexpr std::string_view SAME_GRADE = "같은 등급만 선택 할 수 있습니다.";
    static constexpr std::string_view NOT_ENOUGH_COST = "비용이 부족합니다.";
    static constexpr std::string_view NOT_ENOUGH_PIECES = "합성 가능한 충분한 장비가 없습니다.";

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;

    void OnSelectInventoryItem(InventorySlotData* data);
    void OnClickRemoveIndex(int index) { RemoveSelectSlot(index); }
    void OnClickAutoSelect();
    void OnClickMix();
    void OnClickSkip();
    void SetSelectState() { SetState(MIX_STATE::SELECTE); }
    void SetMixState() { SetState(MIX_STATE::MIX); }
    /// The reply (or the failure the client made).
    void OnReceiveMixComplete(NetMixEquipment& mixEquipmentHander);

    // Null for an empty place, and for every place once Mix has sent the request. The index is not
    // checked and must be below PLACE_COUNT.
    const NetBagData* PlaceEntry(size_t index) const { return _equipmentBagData[index]; }
    // Stays true while a request is under way, when PlaceEntry already gives null.
    bool IsPlaceFilled(size_t index) const { return _itemSlotflag[index] == 1; }
    int CurrentMixGrade() const { return _currentMixGrade; }
    MIX_STATE CurrentState() const { return _currentState; }
    bool IsProcessMix() const { return _isProcessMix; }
    bool IsSkipable() const { return _isSkipable; }
    InventorySortHandler& SortHandler() { return _sortHandler; }
    UiInventoryEquipmentWindow* InventoryWindow() const { return _cachedInventory.Get(); }
    UiItemSlot* ResultSlot() const { return _mixResultItemSlot.Get(); }
    UiCostSlot* CostSlot() const { return _uiCostSlot.Get(); }
    engine::SceneObject* AutoSelectButton() const { return _buttonAutoSelect.Get(); }
    engine::SceneObject* MixButton() const { return _buttonMix.Get(); }
    engine::SceneObject* SkipButton() const { return _buttonSkip.Get(); }

protected:
    void OnCreate() override;

private:
    void ResetSlot();
    void AddMixSlot(InventorySlotData& data);
    void RemoveSelectSlot(int index);
    void SetEquipmentAutoSelect();
    void Mix();
    void SetResultMixItem(const NetBagData& entry);
    void SetEndProcessMix();
    engine::Routine DelayResetState();
    void SetState(MIX_STATE state);
    void SetMixableState(bool mixable);
    void SetSkipState(bool skip);
    void EmptyPlace(size_t index);
    int FilledCount() const;

    std::array<engine::Ref<UiItemStateSlot>, PLACE_COUNT> _itemSlotInstnaces;
    // 1 for a filled place, 0 for an empty one. Kept apart from the entries because Mix drops
    // those at sending, while the flags last until the circle is reset.
    std::array<int, PLACE_COUNT> _itemSlotflag{};
    // Borrowed pointers into the inventory's entries, parallel to the flags; this class does not
    // delete them.
    std::array<const NetBagData*, PLACE_COUNT> _equipmentBagData{};
    int _currentIndex = 0;
    // The grade shared by the pieces in the circle, or -1 while none has set it.
    int _currentMixGrade = -1;
    // A copy of the price taken when the mix is sent and charged on success. It has no value when
    // the grade has no cost row.
    std::optional<std::vector<Cost>> _currentCostList;
    MIX_STATE _currentState = MIX_STATE::MAX;
    // Set when the request is sent; cleared on a failed reply, at the end of the result view, or
    // by the reset in Open.
    bool _isProcessMix = false;
    // True only during the last two seconds of the result view.
    bool _isSkipable = false;
    // Taken from the pool in Open and given up in Quit, so it is null while the tab is closed.
    NetMixEquipment* _netMixEquipmentHandler = nullptr;
    // The dock call receives its address, so changes to the filter are followed by a grid refresh
    // to show them.
    InventorySortHandler _sortHandler;
    // Set by the docking in Open and reset in Quit, so its users test it for null.
    engine::Ref<UiInventoryEquipmentWindow> _cachedInventory;
    std::array<engine::Ref<engine::SceneObject>, 2> _stateInstances;
    engine::Ref<UiItemSlot> _mixResultItemSlot;
    engine::Ref<UiDockPannel> _stickBridge;
    engine::Ref<UiCostSlot> _uiCostSlot;
    engine::Ref<engine::SceneObject> _buttonAutoSelect;
    engine::Ref<engine::SceneObject> _buttonMix;
    engine::Ref<engine::SceneObject> _buttonSkip;
};
