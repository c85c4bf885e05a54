// The store host and its windows: UiTownStoreWindow (buy and sell tabs), the two slot lists and the sell-result
// popup. No screen opens the store yet and nothing fills its lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class GridLayoutGroup;
class ScrollRect;
} // namespace engine
class UiBaseMenuTab;
class UiItemSlot;

/// A list of store slots ("UiStoreSlot" copies from the game's UI pool) under a scroll view's content.
class UiTownStoreSlotListWindow : public UiBaseWindow {
public:
    /// One slot more under the scroll view's content; null (logged) when the slot template is missing.
    engine::SceneObject* SpawnItem();
    /// Every slot goes back to the pool.
    void ClearItemInstance();
    size_t ItemCount() const { return _items.size(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::string _slotName = "UiStoreSlot";
    std::vector<engine::Ref<engine::Transform>> _items;
};

class UiTownStoreBuyWindow final : public UiTownStoreSlotListWindow {};
class UiTownStoreSellWindow final : public UiTownStoreSlotListWindow {};

/// The store host: one child window per tab ("uiStoreBuyWindow", "uiStoreSellWindow" of its template).
class UiTownStoreWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { BUY = 0, SELL = 1, REPURCHASE = 2, MAX = 3 };

    /// Base open, then the buy tab.
    void Open() override;
    /// Base close; the current child is closed and forgotten.
    void Quit() override;
    /// Closes the current child; BUY and SELL open theirs; REPURCHASE and others open nothing; marks the tab.
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiTownStoreBuyWindow> _uiStoreBuyWindow;
    engine::Ref<UiTownStoreSellWindow> _uiStoreSellWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};

/// The items a sale brought, as item slots in a grid.
class UiTownStoreSellResultWindow : public UiPopupWindow<UiTownStoreSellResultWindow> {
public:
    static constexpr std::string_view SLOT_NAME = "UiItemSlot";

    /// Only empties the slots.
    void SetResultData() { ClearSlotList(); }
    /// Every slot goes back to the pool and the list is emptied.
    void ClearSlotList();
    /// One item slot more under the grid; null when none could be made.
    UiItemSlot* AddSlot();
    size_t SlotCount() const { return _slotInstances.size(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::GridLayoutGroup> _gridLayout;
    std::vector<engine::Ref<UiItemSlot>> _slotInstances;
};
