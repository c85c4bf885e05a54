// The store host's tabs, its slot lists and the sell-result slots.
#include "screens/town/UiTownStoreWindow.h"

#include "core/pools/GameObjectPoolManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "screens/town/TownHostTabs.h"
#include "ui/widgets/UiItemSlot.h"

// Fills store lists and the sell-result popup with slots from the shared UI pool, and switches the
// store's buy and sell tabs. SpawnItem and AddSlot record each slot they hand out, and
// ClearItemInstance and ClearSlotList return just the recorded ones. The store host keeps its
// current child in one reference, which SwitchHostChild and QuitHostChild work on.
void UiTownStoreSlotListWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
}

// Returns null when the scroll content or the slot template is missing, so callers must test the
// result. The slot is theirs to fill only until ClearItemInstance gives it back.
engine::SceneObject* UiTownStoreSlotListWindow::SpawnItem() {
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return nullptr;
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(_slotName, content);
    if (!spawned) {
        engine::Log::Error("store: no slot template " + _slotName);
        return nullptr;
    }
    _items.emplace_back(spawned);
    return &spawned->Owner();
}

void UiTownStoreSlotListWindow::ClearItemInstance() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : _items)
        if (engine::Transform* item = ref.Get()) pools.DespawnUiPrefab(item);
    // Emptying the list keeps a second clear from returning the same items again.
    _items.clear();
}

void UiTownStoreWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("tabCharacterMenu");
    _uiStoreBuyWindow = BindNode<UiTownStoreBuyWindow>("uiStoreBuyWindow");
    _uiStoreSellWindow = BindNode<UiTownStoreSellWindow>("uiStoreSellWindow");
    engine::Ref<UiTownStoreWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
}

void UiTownStoreWindow::Open() {
    UiBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::BUY);
}

void UiTownStoreWindow::SetGroupWindowTab(TAB_TYPE tab) {
    // A tab that is neither BUY nor SELL leaves this null, and the switch is then made with no
    // window.
    UiBaseWindow* next = nullptr;
    if (tab == TAB_TYPE::BUY) next = _uiStoreBuyWindow.Get();
    else if (tab == TAB_TYPE::SELL) next = _uiStoreSellWindow.Get();
    _currentTabType = tab;
    SwitchHostChild(_currentWindow, next, _tabCharacterMenu.Get(), static_cast<int>(tab));
}

void UiTownStoreWindow::Quit() {
    UiBaseWindow::Quit();
    QuitHostChild(_currentWindow);
}

void UiTownStoreSellResultWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _gridLayout = BindNode<engine::GridLayoutGroup>("gridLayout");
}

void UiTownStoreSellResultWindow::ClearSlotList() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : _slotInstances)
        if (UiItemSlot* slot = ref.Get()) {
            // The slot is emptied before it goes back, since the pool may hand the same one out
            // again.
            slot->ClearSlot();
            pools.DespawnUiPrefab(&slot->Owner().GetTransform());
        }
    _slotInstances.clear();
}

UiItemSlot* UiTownStoreSellResultWindow::AddSlot() {
    engine::GridLayoutGroup* grid = _gridLayout.Get();
    if (!grid) return nullptr;
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    engine::Transform* spawned = pools.SpawnUiPrefab(std::string(SLOT_NAME), &grid->GetTransform());
    auto* slot = spawned ? spawned->Owner().GetComponent<UiItemSlot>() : nullptr;
    if (!slot) {
        // A spawned object without the slot component is returned at once: it is never recorded,
        // so ClearSlotList would not find it.
        if (spawned) pools.DespawnUiPrefab(spawned);
        return nullptr;
    }
    _slotInstances.emplace_back(slot);
    return slot;
}
