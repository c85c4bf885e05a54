// The equipment mix tab: filling and emptying the circle, the auto-select, the request, the reply and the result
// view's timer.
#include "screens/craft/UITownEquipmentMixWindow.h"

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "core/pool/InstancePoolManager.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetItemRequests.h"
#include "core/log/LogManager.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventoryUtil.h"
#include "player/quest/QuestUtil.h"
#include "screens/craft/CraftDock.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiUtilReward.h"

namespace {

// Two bits in one value, 0x100 and 0x40. Open sets it before docking the grid, and the ResetSlot
// call further down in Open then resets the filter flags and adds MIXABLE.
constexpr auto MIXABLE_AND_LOCK = static_cast<INVENTORY_FILTER_FLAG>(0x140);

// Gives the bag entry that stands for a grid slot: the first of its entries, or null for another
// slot type or an empty list. The type test has to come before the static_cast, which checks
// nothing itself.
const NetBagData* FirstEntry(const InventorySlotData& data) {
    if (data.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return nullptr;
    const auto& entries = static_cast<const EquipmentInventorySlotData&>(data).EquipmentDatas;
    return entries.empty() ? nullptr : entries.front();
}

} // namespace

void UITownEquipmentMixWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    engine::Ref<UITownEquipmentMixWindow> self(this);
    // Node names are built from the index, itemSlot0 to itemSlot4. Each listener captures its own
    // i by value, so a click on a place removes the piece in that place.
    for (size_t i = 0; i < PLACE_COUNT; ++i) {
        _itemSlotInstnaces[i] = BindNode<UiItemStateSlot>("itemSlot" + std::to_string(i));
        if (UiItemStateSlot* slot = _itemSlotInstnaces[i].Get())
            slot->AddClickEvent([self, i] { if (self) self->OnClickRemoveIndex(static_cast<int>(i)); });
    }
    // The order must follow MIX_STATE, because SetState activates the object whose index equals
    // the state's value.
    _stateInstances[0] = BindObject("stateSelect");
    _stateInstances[1] = BindObject("stateMix");
    _mixResultItemSlot = BindNode<UiItemSlot>("mixResultItemSlot");
    _stickBridge = BindNode<UiDockPannel>("stickBridge");
    _uiCostSlot = BindNode<UiCostSlot>("uiCostSlot");
    _buttonAutoSelect = BindObject("buttonAutoSelect");
    _buttonMix = BindObject("buttonMix");
    _buttonSkip = BindObject("buttonSkip");
    // A missing object, or one without a Button component, is skipped, so the window still opens
    // when its template lacks one of these buttons.
    const auto bind = [&](engine::SceneObject* object, void (UITownEquipmentMixWindow::*handler)()) {
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(_buttonAutoSelect.Get(), &UITownEquipmentMixWindow::OnClickAutoSelect);
    bind(_buttonMix.Get(), &UITownEquipmentMixWindow::OnClickMix);
    bind(_buttonSkip.Get(), &UITownEquipmentMixWindow::OnClickSkip);
}

void UITownEquipmentMixWindow::Open() {
    UiBaseWindow::Open();
    _sortHandler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    _sortHandler.SetFilterOption(MIXABLE_AND_LOCK);
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
    engine::Ref<UITownEquipmentMixWindow> self(this);
    _cachedInventory = UiUtil::SetDockEquipmentInventory(this, _stickBridge.Get(), &_sortHandler,
                                                         [self](InventorySlotData* data) {
                                                             if (self) self->OnSelectInventoryItem(data);
                                                         });
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::RED_GOLD, "연금술사");
    if (engine::SceneObject* skip = _buttonSkip.Get()) skip->SetActive(false);
    // Has to follow the docking: ResetSlot clears the selection and refreshes through
    // _cachedInventory, which is set just above.
    ResetSlot();
    SetState(MIX_STATE::SELECTE);
    // Quit nulls the pointer, so an Open after it takes an instance from the pool, while a second
    // Open without a Quit keeps the one already held.
    if (!_netMixEquipmentHandler) _netMixEquipmentHandler = InstancePoolManager::Instance().AddInstance<NetMixEquipment>();
    _netMixEquipmentHandler->Reuse();
}

void UITownEquipmentMixWindow::Quit() {
    UiBaseWindow::Quit();
    // Ends a running DelayResetState, which would otherwise resume after the close and reset the
    // tab.
    StopAllRoutines();
    if (engine::SceneObject* skip = _buttonSkip.Get()) skip->SetActive(false);
    // An answer still on its way finds the request with no callback: the pool takes it back once it ends.
    if (_netMixEquipmentHandler && !_netMixEquipmentHandler->InFlight())
        InstancePoolManager::Instance().RemoveInstance(_netMixEquipmentHandler);
    // Cleared whether or not the request went back to the pool. Mix refuses to send while this is
    // null.
    _netMixEquipmentHandler = nullptr;
    UndockCraftInventory(_cachedInventory, _stickBridge.Get());
}

void UITownEquipmentMixWindow::SetState(MIX_STATE state) {
    _currentState = state;
    // MAX equals no index here, so passing it would hide both objects.
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<size_t>(state) == i);
}

// Shows exactly one of the two buttons: mix for a full circle, auto-select otherwise.
void UITownEquipmentMixWindow::SetMixableState(bool mixable) {
    if (engine::SceneObject* mix = _buttonMix.Get()) mix->SetActive(mixable);
    if (engine::SceneObject* autoSelect = _buttonAutoSelect.Get()) autoSelect->SetActive(!mixable);
}

// With false this shows both auto-select and mix. The callers therefore go on to ResetSlot, whose
// SetMixableState(false) hides mix again.
void UITownEquipmentMixWindow::SetSkipState(bool skip) {
    if (engine::SceneObject* autoSelect = _buttonAutoSelect.Get()) autoSelect->SetActive(!skip);
    if (engine::SceneObject* mix = _buttonMix.Get()) mix->SetActive(!skip);
    if (engine::SceneObject* button = _buttonSkip.Get()) button->SetActive(skip);
}

// Flags are 0 or 1, so their sum is the number of filled places.
int UITownEquipmentMixWindow::FilledCount() const {
    int filled = 0;
    for (int flag : _itemSlotflag) filled += flag;
    return filled;
}

void UITownEquipmentMixWindow::EmptyPlace(size_t index) {
    // Flag and entry are cleared before the slot is looked up, so the place counts as empty even
    // if its widget is not bound.
    _itemSlotflag[index] = 0;
    _equipmentBagData[index] = nullptr;
    if (UiItemStateSlot* slot = _itemSlotInstnaces[index].Get()) {
        slot->ResetSlotImage();
        slot->SetSlotImage(1);
        slot->SetEmptyState();
    }
}

void UITownEquipmentMixWindow::ResetSlot() {
    _isProcessMix = false;
    _isSkipable = false;
    // -1 means that no piece has fixed a grade yet, so the next one may be of any grade.
    _currentMixGrade = -1;
    InventoryUtil::ResetFilterFlag(_sortHandler);
    _sortHandler.AddFilterOption(INVENTORY_FILTER_FLAG::MIXABLE);
    for (size_t i = 0; i < PLACE_COUNT; ++i) EmptyPlace(i);
    _currentIndex = 0;
    SetMixableState(false);
    if (UiCostSlot* cost = _uiCostSlot.Get()) cost->SetDisplay(false);
    if (UiInventoryEquipmentWindow* grid = _cachedInventory.Get()) {
        // Comes after the filter and the places are reset, so that the rebuilt grid shows the
        // MIXABLE filter with nothing selected.
        grid->ResetSelecetedSlot();
        grid->Refresh();
    }
}

// A tap works as a toggle: an unselected piece goes to AddMixSlot, a selected one is taken out of
// its place. Taps are ignored from the moment a mix is sent until its result view ends.
void UITownEquipmentMixWindow::OnSelectInventoryItem(InventorySlotData* data) {
    if (_isProcessMix || !data || data->SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return;
    auto& equipment = static_cast<EquipmentInventorySlotData&>(*data);
    if (!equipment.IsMixable) {
        UiUtil::SetSimpleMessage(NOT_MIXABLE);
        return;
    }
    if (!data->IsSelected) {
        AddMixSlot(*data);
        // The first piece adds its grade to the filter, so the grid is rebuilt to match.
        // AddMixSlot leaves this to its callers, which lets the auto-select add several pieces
        // with one refresh.
        RefreshCraftInventory(_cachedInventory);
        return;
    }
    const NetBagData* entry = FirstEntry(*data);
    // The piece is found by comparing entry pointers, not serial codes, so the grid slot and the
    // place must refer to the same NetBagData object.
    for (size_t i = 0; i < PLACE_COUNT; ++i)
        if (entry && _itemSlotflag[i] == 1 && _equipmentBagData[i] == entry) {
            RemoveSelectSlot(static_cast<int>(i));
            return;
        }
}

// Puts one piece into the circle. Every refusal returns before any member is changed, and
// SetEquipmentAutoSelect relies on that when it compares the count before and after.
void UITownEquipmentMixWindow::AddMixSlot(InventorySlotData& data) {
    size_t place = PLACE_COUNT;
    // Takes the lowest empty place, so gaps are filled first: with 0, 1 and 3 filled, the piece
    // goes to 2.
    for (size_t i = 0; i < PLACE_COUNT; ++i)
        if (_itemSlotflag[i] == 0) {
            place = i;
            break;
        }
    if (place == PLACE_COUNT) {
        UiUtil::SetSimpleMessage(CIRCLE_FULL);
        return;
    }
    if (data.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return;
    if (static_cast<EquipmentInventorySlotData&>(data).IsEquiped) {
        UiUtil::SetSimpleMessage(WORN);
        return;
    }
    const EquipmentTable::EquipmentData* row = TableUtil::FindEquipmentTableData(data.Idx);
    const NetBagData* entry = FirstEntry(data);
    if (!row || !entry) {
        engine::Log::Error("equipment mix: no row or entry for " + std::to_string(data.Idx));
        return;
    }
    // The first piece fixes the grade for the whole circle. After a piece of grade 3, one of grade
    // 4 is turned away with SAME_GRADE.
    if (_currentMixGrade == -1) {
        _currentMixGrade = row->grade;
    } else if (_currentMixGrade != row->grade) {
        UiUtil::SetSimpleMessage(SAME_GRADE);
        return;
    }
    _sortHandler.AddFilterOption(InventoryUtil::ToInventoryFilterFlag(row->grade));
    if (UiItemStateSlot* slot = _itemSlotInstnaces[place].Get()) {
        slot->SetSelecetedState();
        slot->SetIconImage(row->atlas_name, row->icon_name);
        slot->SetSlotImage(row->grade);
    }
    _itemSlotflag[place] = 1;
    _equipmentBagData[place] = entry;
    _currentIndex = static_cast<int>(place) + 1;
    if (FilledCount() == static_cast<int>(PLACE_COUNT)) {
        // The price shows only when the tables price the grade; the mix is then sent without one.
        const auto* cost = TableManager::Instance().EquipMixCostTableData()->TryFindData(_currentMixGrade);
        if (UiCostSlot* slot = _uiCostSlot.Get()) {
            slot->SetDisplay(cost && !cost->cost_list.empty());
            if (cost && !cost->cost_list.empty()) slot->SetCost(cost->cost_list.front(), false);
        }
        SetMixableState(true);
    }
    if (UiInventoryEquipmentWindow* grid = _cachedInventory.Get()) grid->AddSelectSlot(&data);
}

void UITownEquipmentMixWindow::RemoveSelectSlot(int index) {
    if (index < 0 || index >= static_cast<int>(PLACE_COUNT) || _isProcessMix) return;
    const size_t place = static_cast<size_t>(index);
    if (_itemSlotflag[place] == 0) return;
    _itemSlotflag[place] = 0;
    SetMixableState(false);
    if (UiCostSlot* cost = _uiCostSlot.Get()) cost->SetDisplay(false);
    // Counted after the flag is cleared, so taking out the last piece gives 0 and frees the grade.
    // While pieces remain, the grade and its filter stay.
    if (FilledCount() == 0) {
        InventoryUtil::SetFilterFlag(_sortHandler, INVENTORY_FILTER_FLAG::MIXABLE);
        _currentMixGrade = -1;
    }
    if (UiInventoryEquipmentWindow* grid = _cachedInventory.Get()) {
        // The grid is told which entry to release before EmptyPlace nulls the pointer.
        grid->RemoveSelectSlot(_equipmentBagData[place]);
        grid->Refresh();
    }
    EmptyPlace(place);
}

void UITownEquipmentMixWindow::OnClickAutoSelect() {
    if (_isProcessMix || FilledCount() == static_cast<int>(PLACE_COUNT)) return;
    SetEquipmentAutoSelect();
}

// Fills the circle from one grade, starting at the grade already picked or at 1, and moving up to
// 5. For example, with four pieces of grade 3 in the circle and no fifth to be found, the circle
// is cleared and grades 4 and 5 are tried in turn. If none gives five pieces, the circle ends up
// empty and a message is shown.
void UITownEquipmentMixWindow::SetEquipmentAutoSelect() {
    UiInventoryEquipmentWindow* grid = _cachedInventory.Get();
    if (!grid) return;
    const auto full = [this] { return FilledCount() == static_cast<int>(PLACE_COUNT); };
    int grade = _currentMixGrade;
    if (!full() && grade <= 5) {
        if (grade < 1) grade = 1;
        while (true) {
            while (!full()) {
                // Once a piece is in the circle its grade leads the search; the loop's own grade
                // counts only while the circle is empty.
                InventorySlotData* found = grid->FindMixableGradeData(_currentMixGrade != -1 ? _currentMixGrade : grade);
                if (!found) break;
                const int before = FilledCount();
                AddMixSlot(*found);
                // AddMixSlot can refuse a piece, a worn one for instance, without changing the
                // count. Stopping here keeps the loop from being offered the same piece without
                // end.
                if (FilledCount() == before) break;
            }
            if (full()) break;
            // A grade that falls short is cleared, the player's own picks with it, before the next is tried.
            if (_currentMixGrade != -1) ResetSlot();
            // Tested before the increment: 4 passes and becomes 5, and 5 ends the search.
            if (grade > 4) break;
            ++grade;
        }
    }
    if (full()) {
        grid->Refresh();
        return;
    }
    ResetSlot();
    UiUtil::SetSimpleMessage(NOT_ENOUGH_PIECES);
}

void UITownEquipmentMixWindow::OnClickMix() {
    if (!_isProcessMix) Mix();
}

void UITownEquipmentMixWindow::Mix() {
    if (FilledCount() < static_cast<int>(PLACE_COUNT) || !_netMixEquipmentHandler) return;
    // Emptied first, so that a grade without a cost row does not charge the list kept from an
    // earlier mix.
    _currentCostList.reset();
    if (const auto* cost = TableManager::Instance().EquipMixCostTableData()->TryFindData(_currentMixGrade)) {
        if (!UserManager::Instance().IsEnoughCost(&cost->cost_list)) {
            UiUtil::SetSimpleMessage(NOT_ENOUGH_COST);
            return;
        }
        // Only remembered here. The charge is made in OnReceiveMixComplete, and only for a
        // successful reply.
        _currentCostList = cost->cost_list;
    }
    _netMixEquipmentHandler->Reuse();
    std::array<int64_t, PLACE_COUNT> codes{};
    // The serial codes have to be read before the pointers are cleared below. A place without an
    // entry sends 0.
    for (size_t i = 0; i < PLACE_COUNT; ++i) codes[i] = _equipmentBagData[i] ? _equipmentBagData[i]->serial_code : 0;
    engine::Ref<UITownEquipmentMixWindow> self(this);
    _netMixEquipmentHandler->Send(codes[0], codes[1], codes[2], codes[3], codes[4], [self](NetMixEquipment& reply) {
        if (self) self->OnReceiveMixComplete(reply);
    });
    // The reply may delete these entries from the store, so the places let go of them now. The
    // flags stay at 1, and the circle still counts as full.
    _equipmentBagData.fill(nullptr);
    // Blocks picking, removing, auto-select and a second mix until the tab is reset.
    _isProcessMix = true;
    _isSkipable = false;
}

void UITownEquipmentMixWindow::OnReceiveMixComplete(NetMixEquipment& reply) {
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::ERR_FAIL))
        LogManager::Instance().SendWebLog("equipment Mix fail //" + std::string(EnumToName(RESULT_CODE::ERR_FAIL)));
    // A failed mix charges nothing and deletes nothing locally; the circle is simply emptied for a
    // new choice.
    if (!IsOk(reply.resultCode)) {
        SetSkipState(false);
        ResetSlot();
        SetState(MIX_STATE::SELECTE);
        return;
    }
    UserManager& store = UserManager::Instance();
    UiInventoryEquipmentWindow* grid = _cachedInventory.Get();
    // The grid's selection points at the pieces the reply deletes: it goes before the store changes.
    if (grid) grid->ResetSelecetedSlot();
    if (_currentCostList) store.ConsumeCosts(*_currentCostList);
    _currentCostList.reset();
    store.DeleateObjects(reply.deletedObjects);
    store.UpdatedObjects(reply.updatedObjects);
    store.InsertedObjects(reply.insertedObjects);
    // The server's values last: gold is what it says, whatever the local charge took.
    store.UpdatePlayerProperties(reply.updatedPlayerProperties);
    // Inserted objects that are not bag entries are passed over. If several bag entries arrive,
    // the last one that SetResultMixItem can resolve is the one left showing.
    for (const auto& object : reply.insertedObjects)
        if (object && object->_type == NET_DATA_TYPE::BAG)
            if (const auto* entry = dynamic_cast<const NetBagData*>(object.get())) SetResultMixItem(*entry);
    if (grid) grid->Refresh();
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::EQUIPMENT_MIX, 1);
    SetState(MIX_STATE::MIX);
    SetSkipState(true);
    // Stops a timer left from an earlier result, so that it cannot cut this result's display
    // short.
    StopAllRoutines();
    StartRoutine(DelayResetState());
}

// The result may be equipment or a costume, and each takes its name from its own table. Another
// type, or an index without a row, leaves the slot as it was.
void UITownEquipmentMixWindow::SetResultMixItem(const NetBagData& entry) {
    UiItemSlot* slot = _mixResultItemSlot.Get();
    if (!slot) return;
    std::string name;
    if (entry.type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) {
        const auto* row = TableUtil::FindEquipmentTableData(entry.attr_idx);
        if (!row) return;
        name = row->name_idx;
    } else if (entry.type == static_cast<int32_t>(BAG_TYPE::COSTUME)) {
        const auto* row = TableUtil::FindCostumeTableData(entry.attr_idx);
        if (!row) return;
        name = row->name_idx;
    } else {
        return;
    }
    slot->SetItemName(name);
    UiUtil::ApplyItemSlotIcon(*slot, entry);
}

// Runs the result view: skipping is refused for the first second and allowed for the next two, and
// the view closes by itself after 1.0 + 2.0 = 3 seconds.
engine::Routine UITownEquipmentMixWindow::DelayResetState() {
    co_await CoroutineManager::Waitforseconds(1.0f);
    _isSkipable = true;
    co_await CoroutineManager::Waitforseconds(2.0f);
    SetEndProcessMix();
}

// The common end of the result view, reached from the timer or from a skip. It makes the tab ready
// for the next mix.
void UITownEquipmentMixWindow::SetEndProcessMix() {
    RefreshCraftInventory(_cachedInventory);
    _isProcessMix = false;
    _isSkipable = false;
    SetSkipState(false);
    ResetSlot();
    SetState(MIX_STATE::SELECTE);
}

void UITownEquipmentMixWindow::OnClickSkip() {
    if (!_isSkipable) return;
    // Without this the timer would call SetEndProcessMix again later and empty a circle the player
    // may have begun to refill.
    StopAllRoutines();
    SetSkipState(false);
    SetEndProcessMix();
}
