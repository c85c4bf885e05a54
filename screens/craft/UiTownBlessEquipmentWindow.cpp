// The bless tab: picks and fit checks, the compare lines, the option lists, the bless with its wait, and the
// facade's answers.
#include "screens/craft/UiTownBlessEquipmentWindow.h"

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/inventory/InventorySlotData.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"

namespace {

/// The scroll's row of bless options for a kind of piece, or null.
const EquipBlessOptionTable::EquipBlessOptionData* OptionsOf(int32_t scrollId, EQUIP_TYPE equipType) {
    // Rows are keyed by scroll and kind of piece together, so null means either a scroll the table
    // does not list or a kind that scroll has no row for. DoesNotFit tells the two apart.
    return TableManager::Instance().EquipBlessOptionTableData()->TryFindData(scrollId, equipType);
}

/// Whether the table lists the scroll for any kind of piece.
bool IsListedScroll(int32_t scrollId) {
    // The scroll id is only half of the row's key, so the rows are walked until the first one
    // naming the scroll, whatever its kind of piece.
    for (const auto& row : TableManager::Instance().EquipBlessOptionTableData()->Infos)
        if (row.itemIdx == scrollId) return true;
    return false;
}

/// A scroll that the table lists, but not for this kind of piece.
bool DoesNotFit(int32_t scrollId, EQUIP_TYPE equipType) { return IsListedScroll(scrollId) && !OptionsOf(scrollId, equipType); }

// Points at the slot's own entry list, without copying it, so the result lasts no longer than the
// slot data. SlotType decides the cast and must match the object's real class; a slot of another
// type gives null.
const std::vector<const NetBagData*>* EntriesOf(const InventorySlotData& data) {
    if (data.SlotType == INVENTORY_SLOT_TYPE::ITEM) return &static_cast<const ItemInventorySlotData&>(data).ItemDatas;
    if (data.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT)
        return &static_cast<const EquipmentInventorySlotData&>(data).EquipmentDatas;
    return nullptr;
}

} // namespace

// Copies the values out of the store's entry, with attr_idx becoming TableId. The initializer is
// positional, so its order must follow the member order of the struct.
UiTownBlessEquipmentWindow::BlessIngredientData UiTownBlessEquipmentWindow::BlessIngredientData::Of(const NetBagData& e) {
    return {e.serial_code, static_cast<BAG_TYPE>(e.type), e.attr_idx, e.option_idx_0, e.option_idx_1, e.option_idx_2,
            e.option_idx_3};
}

// Steps count from 1 while the fields count from 0: step 1 reads Option_0 and step 4 reads
// Option_3. A step outside 1-4 gives 0.
int32_t UiTownBlessEquipmentWindow::BlessIngredientData::Option(int step) const {
    switch (step) {
    case 1: return Option_0;
    case 2: return Option_1;
    case 3: return Option_2;
    case 4: return Option_3;
    default: return 0;
    }
}

// Only the four options are compared, place by place; serial code and table id play no part, and
// the same options in another order count as different.
bool UiTownBlessEquipmentWindow::BlessIngredientData::SameOptions(const BlessIngredientData& o) const {
    return Option_0 == o.Option_0 && Option_1 == o.Option_1 && Option_2 == o.Option_2 && Option_3 == o.Option_3;
}

void UiTownBlessEquipmentWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _targetItemSlot = BindNode<UiItemStateSlot>("targetItemSlot");
    _sourceItemSlot = BindNode<UiItemStateSlot>("sourceItemSlot");
    _textEquipmentStats = BindNode<engine::Label>("textEquipmentStats");
    _textInstance = BindObject("textInstance");
    _bridge = BindNode<UiDockPannel>("bridge");
    _scrollrect = BindNode<engine::ScrollRect>("scrollrect");
    _sortHandler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(188));
    engine::Ref<UiTownBlessEquipmentWindow> self(this);
    // A click on the chosen piece clears both slots, while a click on the chosen scroll clears the
    // scroll alone and keeps the piece.
    if (UiItemStateSlot* target = _targetItemSlot.Get()) target->AddClickEvent([self] { if (self) self->ResetTargetSlot(); });
    if (UiItemStateSlot* source = _sourceItemSlot.Get()) source->AddClickEvent([self] { if (self) self->ResetSourceSlot(); });
    if (auto* button = BindNode<engine::Button>("enchantButton", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickEnchant(); });
}

void UiTownBlessEquipmentWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, TITLE);
    // Quit leaves the chosen piece and scroll in place, so a reopened window drops them here,
    // before a new grid is docked.
    ResetSlot(SLOT_TARGET::SOURCE);
    ResetSlot(SLOT_TARGET::TARGET);
    // ResetSlot returns early when nothing was held, so the hint and the compare lines are
    // refreshed here for that case too.
    RefreshEquipmentOption();
    RefreshBlessOptionText();
    engine::Ref<UiTownBlessEquipmentWindow> self(this);
    _cachedInventoryWindow = UiUtil::SetDockBlessScrollInventory(this, _bridge.Get(), &_sortHandler,
                                                                 [self](InventorySlotData* data) {
                                                                     if (self) self->OnSelecetedSlot(data);
                                                                 });
}

void UiTownBlessEquipmentWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) {
        grid->ResetSelecetedSlot();
        grid->ClearData();
    }
    _cachedInventoryWindow.Reset();
    // Stopping the routine cuts WaitPacket off before its own clean-up, so the waiting flag has to
    // be cleared by hand on the next line. _takenScroll is kept: FailBless can still hand the
    // scroll back after the window has closed.
    StopAllRoutines();
    _waiting = false;
    _prevBagData = {};
    if (UiDockPannel* panel = _bridge.Get()) panel->ClearAttachWindows();
}

UiItemStateSlot* UiTownBlessEquipmentWindow::SlotOf(SLOT_TARGET type) const {
    return type == SLOT_TARGET::TARGET ? _targetItemSlot.Get() : _sourceItemSlot.Get();
}

// A click on a selected slot takes that choice back, found by table id; a click on an unselected
// one fills the matching slot only while that is empty. To swap a piece or scroll, the player must
// first clear the old one.
void UiTownBlessEquipmentWindow::OnSelecetedSlot(InventorySlotData* data) {
    if (!data) return;
    if (data->IsSelected) {
        const auto* entries = EntriesOf(*data);
        if (entries && entries->empty()) return;
        if (_sourceData.TableId != 0 && _sourceData.TableId == data->Idx) ResetSlot(SLOT_TARGET::SOURCE);
        if (_targetData.TableId != 0 && _targetData.TableId == data->Idx) ResetSlot(SLOT_TARGET::TARGET);
        return;
    }
    if (data->SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT) {
        if (_targetData.TableId == 0) SetTargetItem(*data);
        return;
    }
    // Whatever is not equipment is tried as the scroll; SetSourceItem turns down the wrong kinds
    // with a message.
    if (_sourceData.TableId == 0) SetSourceItem(*data);
}

void UiTownBlessEquipmentWindow::SetTargetItem(InventorySlotData& data) {
    const EquipmentTable::EquipmentData* row = TableUtil::FindEquipmentTableData(data.Idx);
    if (!row) {
        engine::Log::Error("bless: no equipment row " + std::to_string(data.Idx));
        return;
    }
    // The fit is checked from whichever side is chosen second; SetSourceItem holds the mirrored
    // check. A scroll the table does not list passes both, and BlessEquipment returns before
    // sending it.
    if (_sourceData.TableId != 0 && DoesNotFit(_sourceData.TableId, row->equip_type)) {
        UiUtil::SetSimpleMessage(SCROLL_DOES_NOT_FIT);
        return;
    }
    // The choice is stored before the refreshes, since both read _targetData. The grid then turns
    // to the scrolls as the next thing to pick.
    SetSlotData(SLOT_TARGET::TARGET, data);
    RefreshEquipmentOption();
    RefreshBlessOptionText();
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->SetBlessScrollTab();
}

void UiTownBlessEquipmentWindow::SetSourceItem(InventorySlotData& data) {
    if (data.SlotType == INVENTORY_SLOT_TYPE::ITEM) {
        const ItemTable::ItemData* row = TableUtil::FindItemTableData(data.Idx);
        if (!row) return;
        if (row->item_type == ITEM_TYPE::BLESS_SCROLL) {
            if (_targetData.TableId != 0) {
                // The held piece is known by table id only, so its kind is read from the table
                // again; without a row the fit check is skipped.
                const EquipmentTable::EquipmentData* piece = TableUtil::FindEquipmentTableData(_targetData.TableId);
                if (piece && DoesNotFit(data.Idx, piece->equip_type)) {
                    UiUtil::SetSimpleMessage(SCROLL_DOES_NOT_FIT);
                    return;
                }
            }
            SetSlotData(SLOT_TARGET::SOURCE, data);
            RefreshBlessOptionText();
            return;
        }
    }
    UiUtil::SetSimpleMessage(SCROLL_ONLY);
}

// Fills one side from the first entry of the slot's list and marks the slot as selected in the
// grid. An empty list changes nothing. Fit is not checked here, so callers must have done that.
void UiTownBlessEquipmentWindow::SetSlotData(SLOT_TARGET type, InventorySlotData& data) {
    const auto* entries = EntriesOf(data);
    if (!entries || entries->empty()) return;
    const NetBagData& first = *entries->front();
    if (type == SLOT_TARGET::TARGET) {
        _targetData = BlessIngredientData::Of(first);
        // Before and after start out equal, so the lines show only the current options until a
        // bless changes them.
        _prevBagData = _targetData;
    } else {
        _sourceData = BlessIngredientData::Of(first);
    }
    if (UiItemStateSlot* slot = SlotOf(type)) {
        UiUtil::ApplyItemSlotIcon(*slot, first);
        slot->SetSelecetedState();
    }
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->AddSelectSlot(&data);
}

void UiTownBlessEquipmentWindow::ResetSlot(SLOT_TARGET type) {
    if (UiItemStateSlot* slot = SlotOf(type)) {
        slot->ResetSlotImage();
        slot->SetCount(0);
        slot->SetEmptyState();
    }
    // The count belongs to the chosen scroll, so it goes back to zero even when the early return
    // below is taken.
    if (type == SLOT_TARGET::SOURCE) _blessCount = 0;
    BlessIngredientData& held = type == SLOT_TARGET::TARGET ? _targetData : _sourceData;
    if (held.TableId == 0) return;
    // The entry is looked up afresh by serial code and bag, because the store may have dropped it
    // since it was chosen, as with the last scroll of a stack. Then there is nothing to deselect.
    const NetBagData* entry = UserManager::Instance().FindBagData(held.SerialCode, held.BagType);
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get(); grid && entry) grid->RemoveSelectSlot(entry);
    if (type == SLOT_TARGET::SOURCE) {
        _sourceData = {};
        // Without a scroll the comparison ends: the present options become the earlier ones, and
        // with the count at zero the lines show a single value again.
        if (_targetData.TableId != 0) _prevBagData = _targetData;
    } else {
        _targetData = {};
    }
    RefreshEquipmentOption();
    RefreshBlessOptionText();
}

// The piece goes first, so the scroll's reset finds no target and has no options to carry over.
// The grid then returns to the equipment tab, where choosing starts.
void UiTownBlessEquipmentWindow::ResetTargetSlot() {
    ResetSlot(SLOT_TARGET::TARGET);
    ResetSlot(SLOT_TARGET::SOURCE);
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->SetEquipmentTab();
}

void UiTownBlessEquipmentWindow::ResetSourceSlot() { ResetSlot(SLOT_TARGET::SOURCE); }

void UiTownBlessEquipmentWindow::RefreshEquipmentOption() {
    const bool target = _targetData.TableId != 0;
    if (engine::SceneObject* hint = _textInstance.Get()) hint->SetActive(!target);
    if (target && _sourceData.TableId != 0) return;
    if (engine::Label* stats = _textEquipmentStats.Get()) stats->SetText(std::string(CHOOSE_EQUIPMENT));
}

void UiTownBlessEquipmentWindow::ClearCompareLines() {
    // Texts are emptied before the lines are handed back, so a line used again does not start with
    // an old comparison.
    for (const auto& line : _textInstances)
        if (UiCompareText* text = line.Get()) text->Clear();
    UiUtil::DespawnUiSlots(_textInstances);
}

// Builds the lines anew each time: one per option slot the piece's grade allows, each with the
// earlier option and, after a bless, the new one beside it. With no piece chosen the list stays
// empty.
void UiTownBlessEquipmentWindow::RefreshBlessOptionText() {
    ClearCompareLines();
    if (_targetData.TableId == 0) return;
    const EquipmentTable::EquipmentData* row = TableUtil::FindEquipmentTableData(_targetData.TableId);
    engine::ScrollRect* scroll = _scrollrect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!row || !content) return;
    const int count = Extensions::ToBlessOptionCount(static_cast<ITEM_GRADE_TYPE>(row->grade));
    const bool changed = !_targetData.SameOptions(_prevBagData);
    // The click handler keeps the id, not the row pointer, and looks the row up again when the
    // button is pressed.
    const int32_t pieceId = row->idx;
    engine::Ref<UiTownBlessEquipmentWindow> self(this);
    for (int k = 1; k <= count; ++k) {
        auto* line = UiUtil::SpawnUiSlot<UiCompareText>(std::string(COMPARE_TEMPLATE), content->Owner().GetTransform());
        if (!line) return;
        line->Clear();
        line->SetNormal();
        line->SetSourceOption(Extensions::ToBlessText(_prevBagData.Option(k)));
        if (engine::Button* button = line->GetButton())
            button->OnClick().AddListener([self, pieceId, k] {
                const EquipmentTable::EquipmentData* piece = TableUtil::FindEquipmentTableData(pieceId);
                if (self && piece) self->OnClickBlessOptionButton(*piece, k);
            });
        // The count matters when a bless gives the same options again: with 5 and 7 rerolled to 5
        // and 7, changed is false, but a count of 1 still shows both columns.
        if (changed || _blessCount > 0) {
            line->SetCompare();
            line->SetTargetOption(Extensions::ToBlessText(_targetData.Option(k)));
        }
        _textInstances.emplace_back(line);
    }
}

void UiTownBlessEquipmentWindow::OnClickBlessOptionButton(const EquipmentTable::EquipmentData& targetTableData,
                                                          int currentStep) {
    if (_sourceData.TableId == 0) {
        UiUtil::SetSimpleMessage(SCROLL_FIRST);
        return;
    }
    // The ids may be missing and single ids may have no row; both are passed over. The stats of
    // all the options found go into one flat list, so two options with two stats and one stat give
    // three entries.
    const auto ids = Extensions::GetOptionList(static_cast<BLESS_OPION_STEP>(currentStep), _sourceData.TableId,
                                               targetTableData.equip_type);
    std::vector<Stat> stats;
    if (ids)
        for (int32_t id : *ids)
            if (const auto* option = TableManager::Instance().BlessOptionTableData()->TryFindData(id))
                stats.insert(stats.end(), option->option_list.begin(), option->option_list.end());
    std::string text = Extensions::ToColor("아래 옵션중에 랜덤으로 하나가 선택됩니다.\n\n", "white");
    text += Extensions::ToColor(engine::Format("슬롯 {0}\n", currentStep), "orange");
    text += Extensions::ToColor(Extensions::ToCollectText(stats), "white");
    text += "\n";
    UiUtil::SetMessage(text, OPTION_TITLE, nullptr, MessageWindowType::OneButton);
}

void UiTownBlessEquipmentWindow::OnClickEnchant() {
    if (_sourceData.TableId == 0 || _targetData.TableId == 0) {
        UiUtil::SetSimpleMessage(NOTHING_CHOSEN);
        return;
    }
    BlessEquipment();
}

// Takes one scroll locally, then sends the request. Every check comes before the first change of
// state, so a rejected click leaves the scroll, the flags and any running wait as they were.
void UiTownBlessEquipmentWindow::BlessEquipment() {
    if (!IsListedScroll(_sourceData.TableId)) return;
    if (_waiting) {
        UiUtil::SetSimpleMessage(WAIT);
        return;
    }
    UserManager& store = UserManager::Instance();
    NetBagData* scroll = store.FindItemData(_sourceData.TableId);
    if (!scroll) {
        engine::Log::Error("bless: no scroll " + std::to_string(_sourceData.TableId) + " held");
        return;
    }
    _isProcessBless = true;
    StopAllRoutines();
    _waiting = true;
    StartRoutine(WaitPacket());
    // Copied before ConsumeItem, which can change or remove the entry; FailBless needs these
    // values to restore it.
    _takenScroll = *scroll;
    // The last scroll of its stack goes from the store: the grid lets go of it first.
    if (scroll->amount <= 1)
        if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->RemoveSelectSlot(scroll);
    store.ConsumeItem(scroll, 1);
    UiUtil::UpdateItem();
    OnlineManager::Instance().SendBlessEquipment(_targetData.SerialCode, _sourceData.TableId);
    UiUtil::SetNetworkLoading(true);
}

// Waits 0.5 s, then up to two steps of 1 s while no answer has come, 2.5 s at most. An answer
// after 0.3 s shows its message at 0.5 s, one after 0.8 s at 1.5 s.
engine::Routine UiTownBlessEquipmentWindow::WaitPacket() {
    co_await CoroutineManager::Waitforseconds(0.5f);
    for (int wait = 0; _isProcessBless && wait < 2; ++wait) co_await CoroutineManager::Waitforseconds(1.0f);
    _waiting = false;
    UiUtil::SetNetworkLoading(false);
    // A cleared flag means success here, because CompleteBless clears it and lets the routine run
    // on, while FailBless stops the routine first.
    if (!_isProcessBless) {
        UiUtil::SetSimpleMessage(SUCCESS);
        co_return;
    }
    // The time-out leaves _takenScroll set, so a late answer can still complete the bless or
    // return the scroll.
    _isProcessBless = false;
    UiUtil::SetSimpleMessage(BUSY);
}

void UiTownBlessEquipmentWindow::EndWait() {
    StopAllRoutines();
    _waiting = false;
    UiUtil::SetNetworkLoading(false);
}

void UiTownBlessEquipmentWindow::CompleteBless() {
    UserManager& store = UserManager::Instance();
    // Dropping the copy settles this bless: a FailBless that follows finds nothing to give back
    // and returns at once.
    _takenScroll.reset();
    ++_blessCount;
    if (_sourceData.TableId != 0) {
        const NetBagData* left = store.FindItemData(_sourceData.TableId);
        // This must come before _targetData takes the new options. ResetSlot copies the target
        // into _prevBagData, so running it afterwards would make both sides equal and lose the
        // comparison.
        if (!left || left->amount == 0) ResetSlot(SLOT_TARGET::SOURCE);
    }
    _prevBagData = _targetData;
    if (NetBagData* piece = store.FindEquipmentData(_targetData.SerialCode)) {
        _targetData = BlessIngredientData::Of(*piece);
        RefreshEquipmentOption();
        RefreshBlessOptionText();
        // MAX stands for a piece that is not worn; only a worn piece has its stats applied again.
        if (store.FindEquipSlot(piece->serial_code) != EQUIP_SLOT_TYPE::MAX) store.ApplyEquipmentStat(*piece);
    }
    if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->Refresh();
    // WaitPacket reads this flag at its next step, then lifts the cover and shows the success
    // message.
    _isProcessBless = false;
}

void UiTownBlessEquipmentWindow::FailBless(bool refused) {
    // Only the bless still holding its scroll is answered here; one that completed already is not this failure's.
    if (!_takenScroll) return;
    // The wait ends now with its message, not 2.5 s later, and the cover goes with it.
    const bool waiting = _waiting;
    // EndWait clears _waiting, which is why its value was saved above; it decides whether a
    // message is still due at the end.
    EndWait();
    _isProcessBless = false;
    if (refused && _takenScroll) {
        UserManager& store = UserManager::Instance();
        if (NetBagData* held = store.FindBagData(_takenScroll->serial_code, BAG_TYPE::ITEM)) {
            ++held->amount;
        } else {
            // The copy holds the stack size from before the send, but one scroll was taken, so one
            // comes back. If the stack still exists, the branch above adds to it instead: 5 became
            // 4 and is 5 again.
            NetBagData back = *_takenScroll;
            back.amount = 1;
            const NetBagData& added = store.AddItem(back);
            // BlessEquipment deselected the last scroll of the stack when it was sent, so the
            // returned entry is marked again if the scroll is still chosen.
            if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get(); grid && _sourceData.TableId != 0)
                grid->AddSelectSlot(&added);
        }
        UiUtil::UpdateItem();
        if (UiInventoryBlessScrollWindow* grid = _cachedInventoryWindow.Get()) grid->Refresh();
    }
    _takenScroll.reset();
    // After a time-out WaitPacket has already shown this message, so it is not repeated.
    if (waiting) UiUtil::SetSimpleMessage(BUSY);
}
