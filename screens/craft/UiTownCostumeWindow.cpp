// The tailor's window and its costume mix: building pairs, auto-mix, the confirmation, the request and its answer.
#include "screens/craft/UiTownCostumeWindow.h"

#include <algorithm>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/pool/InstancePoolManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/enums/ResultCode.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventoryUtil.h"
#include "player/inventory/MixCosts.h"
#include "player/inventory/MixPairData.h"
#include "screens/craft/CraftDock.h"
#include "screens/craft/UiMixConfirmPopupWindow.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Costumes of this grade are turned away from the mix. SelectLowGrade also uses the value to mean
// that no grade has been settled yet.
constexpr int kTopGrade = 6;

// The first entry stands for the whole slot. Null covers both a slot of another type and an empty
// one, so callers need a single check.
const NetBagData* FirstCostume(const InventorySlotData& data) {
    if (data.SlotType != INVENTORY_SLOT_TYPE::COSTUME) return nullptr;
    const auto& entries = static_cast<const CostumeInventorySlotData&>(data).CostumeDatas;
    return entries.empty() ? nullptr : entries.front();
}

} // namespace

// ---- UiItemPairMixSlot ----

void UiItemPairMixSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::LinkList(*this, p, "_uiItemSlotInstances", _uiItemSlotInstances, ctx);
    WidgetTemplate::Link(*this, p, "_labelNumber", _labelNumber, ctx);
}

// An index past the linked places gives null, as does a place whose widget is not there; callers
// simply skip it.
UiItemStateSlot* UiItemPairMixSlot::Place(size_t index) const {
    return index < _uiItemSlotInstances.size() ? _uiItemSlotInstances[index].Get() : nullptr;
}

void UiItemPairMixSlot::ResetMixSlot() {
    // Filling starts over at the first place. The click handlers are removed as well, since they
    // refer to a pair that may have gone back to the pool.
    _currentIndex = 0;
    for (const auto& place : _uiItemSlotInstances)
        if (UiItemStateSlot* slot = place.Get()) {
            slot->ResetSlotImage();
            slot->SetSlotImage(1);
            slot->RemoveAllClickEvent();
            slot->SetEmptyState();
        }
}

void UiItemPairMixSlot::SetNumber(int index) {
    if (engine::Label* label = _labelNumber.Get()) label->SetText(std::to_string(index));
}

// Fills the places in the order of the calls: the first call after a reset takes place 0, the next
// place 1. Once the places run out, a call changes nothing.
void UiItemPairMixSlot::SetPairSlot(const std::optional<engine::AtlasSprite>& sprite, int grade) {
    UiItemStateSlot* slot = Place(static_cast<size_t>(_currentIndex));
    if (!slot) return;
    slot->SetSelecetedState();
    slot->SetIconImage(sprite);
    slot->SetSlotImage(grade);
    ++_currentIndex;
}

void UiItemPairMixSlot::SetSlotClickAction(int index, std::function<void()> action) {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. Old handlers are removed first, so a click runs one action.
    UiItemStateSlot* slot = index >= 0 ? Place(static_cast<size_t>(index)) : nullptr;
    if (!slot) return;
    slot->RemoveAllClickEvent();
    slot->AddClickEvent(std::move(action));
}

// ---- UiTownCostumeMixWindow ----

void UiTownCostumeMixWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _scrollRectPairList = BindNode<engine::ScrollRect>("scrollRectPairList");
    if (engine::ScrollRect* scroll = _scrollRectPairList.Get())
        if (engine::RectTransform* content = scroll->Content()) _mixSlotSpawnTransform = &content->Owner().GetTransform();
    _stickBridge = BindNode<UiDockPannel>("stickBridge");
    _stateInstances[0] = BindObject("stateSelect");
    _stateInstances[1] = BindObject("stateMix");
    engine::Ref<UiTownCostumeMixWindow> self(this);
    if (auto* button = BindNode<engine::Button>("buttonAutoMix", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickAutoMix(); });
    if (auto* button = BindNode<engine::Button>("buttonMix", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickMix(); });
    InitializeInvetoryHandler();
}

// Runs at creation and on each Open, so a grade filter left by an earlier choice does not carry
// over. GRADE_6 is the setting used whenever no pair fixes a grade.
void UiTownCostumeMixWindow::InitializeInvetoryHandler() {
    InventoryUtil::ResetFilterFlag(_sortHandler);
    _sortHandler.AddFilterOption(INVENTORY_FILTER_FLAG::MIXABLE);
    _sortHandler.SetGradeFilter(INVENTORY_GRADE_FILTER::GRADE_6);
    _sortHandler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
}

void UiTownCostumeMixWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::RED_GOLD, TITLE);
    InitializeInvetoryHandler();
    engine::Ref<UiTownCostumeMixWindow> self(this);
    _cachedInventory = UiUtil::SetDockCostumeInventory(this, _stickBridge.Get(), &_sortHandler,
                                                       [self](InventorySlotData* data) {
                                                           if (self) self->OnSelectInventoryItem(data);
                                                       });
    ResetSlot();
}

void UiTownCostumeMixWindow::Quit() {
    UiBaseWindow::Quit();
    StopAllRoutines();
    // Returns the pairs and rows before the inventory is undocked; closing also clears the flag of
    // a mix still on its way.
    ResetSlot();
    UndockCraftInventory(_cachedInventory, _stickBridge.Get());
}

void UiTownCostumeMixWindow::SetState(MIX_STATE state) {
    _currentState = state;
    // The enum's value is the index into _stateInstances, so a new state needs its object at the
    // matching place.
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<size_t>(state) == i);
}

// The pairs belong to the pool and are only borrowed here. The list is emptied straight after, so
// no pointer to a returned pair remains in it.
void UiTownCostumeMixWindow::ReturnPairs() {
    InstancePoolManager& pool = InstancePoolManager::Instance();
    for (MixPairData* pair : _mixPairDatas) pool.RemoveInstance(pair);
    _mixPairDatas.clear();
}

// Clears the pairs, rows, costs and the in-progress flag, but not the grid's selection;
// OnReceiveMixCostume clears that itself.
void UiTownCostumeMixWindow::ResetSlot() {
    _isProcessMix = false;
    ReturnPairs();
    for (const auto& row : _mixPairSlotInstances)
        if (UiItemPairMixSlot* slot = row.Get()) slot->ResetMixSlot();
    UiUtil::DespawnUiSlots(_mixPairSlotInstances);
    _costList.clear();
    SetState(MIX_STATE::SELECTE);
}

// Hands out the last pair while it still lacks a costume, else a new one, or null at the limit.
// This keeps any incomplete pair at the end of the list, which the confirmation and Mix rely on.
MixPairData* UiTownCostumeMixWindow::GetMixPairInstance() {
    if (!_mixPairDatas.empty() && !_mixPairDatas.back()->IsComleteSlot()) return _mixPairDatas.back();
    if (static_cast<int>(_mixPairDatas.size()) >= MAX_MIX_PAIR) return nullptr;
    MixPairData* pair = InstancePoolManager::Instance().AddInstance<MixPairData>();
    // A pooled pair may carry its last use's costumes, so it is reset before anyone sees it.
    pair->Reuse();
    _mixPairDatas.push_back(pair);
    return pair;
}

// Stopping first leaves at most one scroll routine running, however quickly the player clicks.
void UiTownCostumeMixWindow::RestartScroll() {
    StopAllRoutines();
    StartRoutine(ScrollToStart());
}

engine::Routine UiTownCostumeMixWindow::ScrollToStart() {
    // The position is set at the end of the frame, after the click's changes to the rows have been
    // made.
    co_await CoroutineManager::Waitforendofframe;
    if (engine::ScrollRect* scroll = _scrollRectPairList.Get()) scroll->SetNormalizedPosition({0, 0});
}

void UiTownCostumeMixWindow::OnSelectInventoryItem(InventorySlotData* data) {
    // While a request is out, the pairs must stay as they were sent, so clicks on the grid are
    // ignored.
    if (!data || _isProcessMix) return;
    if (data->Grade == kTopGrade) {
        UiUtil::SetSimpleMessage(MAX_GRADE);
        return;
    }
    if (data->IsSelected) RemoveSelectInveotorySlot(*data);
    else AddMixSlot(*data);
    RestartScroll();
}

// Puts the costume into the open pair, as its first or second half, and marks it in the grid. An
// early return after GetMixPairInstance can leave an empty pair in the list; the next call picks
// it up again.
void UiTownCostumeMixWindow::AddMixSlot(InventorySlotData& data) {
    if (data.SlotType != INVENTORY_SLOT_TYPE::COSTUME) return;
    auto& costume = static_cast<CostumeInventorySlotData&>(data);
    if (costume.IsEquip) return;
    const CostumeTable::CostumeData* row = TableUtil::FindCostumeTableData(data.Idx);
    if (!row) {
        engine::Log::Error("costume mix: no costume row " + std::to_string(data.Idx));
        return;
    }
    MixPairData* pair = GetMixPairInstance();
    UiInventoryCostumeWindow* grid = _cachedInventory.Get();
    if (!pair) {
        UiUtil::SetSimpleMessage(TOO_MANY);
        return;
    }
    const NetBagData* entry = FirstCostume(data);
    // A serial code of zero is refused because zero marks the unused places in the array Mix
    // sends.
    if (!costume.IsMixable || costume.IsLock || !entry || entry->serial_code == 0) return;
    const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
    engine::Ref<UiTownCostumeMixWindow> self(this);
    // The handler keeps the pair, not its index, since indexes shift: with the first pair removed,
    // the third becomes the second. Searching at click time finds the present place, or does
    // nothing if the pair has left the list.
    const auto removePair = [self, pair] {
        if (!self) return;
        const auto& pairs = self->_mixPairDatas;
        const auto at = std::find(pairs.begin(), pairs.end(), pair);
        if (at != pairs.end() && !self->_isProcessMix) self->RemovePair(static_cast<size_t>(at - pairs.begin()));
    };
    if (pair->IsEmptySource()) {
        // The price is added once per pair, with its first costume; the second adds nothing. A
        // grade without a price row leaves the costs unchanged.
        if (const auto* price = TableManager::Instance().CostumeMixCostTableData()->TryFindData(row->grade))
            MixCosts::Merge(_costList, price->cost_list);
        pair->SetMixTargetGrade(row->grade).SetSourceSlot(entry);
        engine::Transform* parent = _mixSlotSpawnTransform.Get();
        UiItemPairMixSlot* line = parent ? UiUtil::SpawnUiSlot<UiItemPairMixSlot>(std::string(UiItemPairMixSlot::TEMPLATE_NAME), *parent)
                                         : nullptr;
        if (line) {
            line->ResetMixSlot();
            line->SetPairSlot(sprite, row->grade);
            _mixPairSlotInstances.emplace_back(line);
            line->SetNumber(static_cast<int>(_mixPairSlotInstances.size()));
            line->SetSlotClickAction(0, removePair);
        }
        _sortHandler.SetReverseGradeFilter(InventoryUtil::ToInventoryGradeFlag(row->grade));
    } else {
        // Both halves must share a grade. A mismatch leaves the half pair waiting for another
        // costume.
        if (pair->MixTargetGrade != row->grade) {
            UiUtil::SetSimpleMessage(SAME_GRADE);
            return;
        }
        pair->SetTargetSlot(entry);
        // The open pair is the last one, so its row is the last row too.
        if (UiItemPairMixSlot* line = _mixPairSlotInstances.empty() ? nullptr : _mixPairSlotInstances.back().Get()) {
            line->SetPairSlot(sprite, row->grade);
            // Both places carry the same action: clicking either costume removes the whole pair.
            line->SetSlotClickAction(1, removePair);
        }
    }
    // Reached only when the costume was really added, so the grid marks just what the pairs hold.
    if (grid) grid->AddSelectSlot(&data);
}

void UiTownCostumeMixWindow::RemoveSelectInveotorySlot(InventorySlotData& data) {
    const NetBagData* entry = FirstCostume(data);
    if (!entry) return;
    for (size_t i = 0; i < _mixPairDatas.size(); ++i) {
        const MixPairData* pair = _mixPairDatas[i];
        // Entries are compared by address, and either half matches. Deselecting one costume
        // therefore releases its partner as well.
        if (pair->MixTargetGrade == data.Grade && (pair->SourceSlot == entry || pair->TargetSlot == entry)) {
            RemovePair(i);
            return;
        }
    }
}

void UiTownCostumeMixWindow::RemovePair(size_t index) {
    if (index >= _mixPairDatas.size()) return;
    MixPairData* pair = _mixPairDatas[index];
    // Rows and pairs share their indexes, so both lists lose the same position, and the remaining
    // rows are renumbered from 1: taking the second of four leaves 1, 2, 3.
    if (index < _mixPairSlotInstances.size()) {
        if (UiItemPairMixSlot* line = _mixPairSlotInstances[index].Get()) {
            line->ResetMixSlot();
            GameObjectPoolManager::Instance().DespawnUiPrefab(&line->Owner().GetTransform());
        }
        _mixPairSlotInstances.erase(_mixPairSlotInstances.begin() + static_cast<std::ptrdiff_t>(index));
        for (size_t i = 0; i < _mixPairSlotInstances.size(); ++i)
            if (UiItemPairMixSlot* line = _mixPairSlotInstances[i].Get()) line->SetNumber(static_cast<int>(i) + 1);
    }
    if (engine::ScrollRect* scroll = _scrollRectPairList.Get()) scroll->SetNormalizedPosition({0, 0});
    // Both entries are read before the pair returns to the pool, after which its contents must not
    // be relied on.
    const NetBagData* first = pair->SourceSlot;
    const NetBagData* second = pair->TargetSlot;
    _mixPairDatas.erase(_mixPairDatas.begin() + static_cast<std::ptrdiff_t>(index));
    InstancePoolManager::Instance().RemoveInstance(pair);
    // With no costume left in any pair the grade is open again. A single empty pair counts as
    // none, since it can remain from a costume that was turned down.
    if (_mixPairDatas.empty() || (_mixPairDatas.size() == 1 && _mixPairDatas.front()->IsEmpty()))
        _sortHandler.SetGradeFilter(INVENTORY_GRADE_FILTER::GRADE_6);
    if (UiInventoryCostumeWindow* grid = _cachedInventory.Get()) {
        grid->RemoveSelectSlot(first);
        grid->RemoveSelectSlot(second);
    }
    RebuildCosts();
}

// Costs are summed again from the remaining pairs instead of subtracting the removed one's price.
void UiTownCostumeMixWindow::RebuildCosts() { _costList = MixCosts::OfPairs(_mixPairDatas); }

void UiTownCostumeMixWindow::OnClickAutoMix() {
    if (_isProcessMix) return;
    SelectLowGrade();
    RestartScroll();
}

// Fills pairs from the lowest grade upward and stays with one grade once a pair is complete. With
// three costumes of grade 1, two form a pair, the third is tried and removed again, and the search
// ends there.
void UiTownCostumeMixWindow::SelectLowGrade() {
    UiInventoryCostumeWindow* grid = _cachedInventory.Get();
    if (!grid) return;
    int filled = 0;
    for (const MixPairData* pair : _mixPairDatas) filled += pair->GetBagCount();
    if (filled == 2 * MAX_MIX_PAIR) {
        UiUtil::SetSimpleMessage(NO_ROOM);
        return;
    }
    const int room = 2 * MAX_MIX_PAIR - filled;
    // An existing pair fixes the grade; otherwise kTopGrade leaves it open until the first pair is
    // completed below.
    int top = _mixPairDatas.empty() || _mixPairDatas.front()->IsEmpty() ? kTopGrade : _mixPairDatas.front()->MixTargetGrade;
    int added = 0;
    int grade = 1;
    while (added <= room && grade <= 5 && grade <= top) {
        MixPairData* pair = GetMixPairInstance();
        // No pair to hand out means that all are complete at the limit, which ends the search.
        if (!pair) break;
        if (pair->IsEmptySource()) {
            InventorySlotData* found = grid->FindMixableGradeData(grade);
            // Nothing usable in this grade, so the next is tried. The empty pair stays in the list
            // and serves that grade.
            if (!found || InventoryUtil::IsFiltered(_sortHandler, *found)) {
                ++grade;
                continue;
            }
            AddMixSlot(*found);
            ++added;
            continue;
        }
        if (InventorySlotData* found = grid->FindMixableGradeData(pair->MixTargetGrade)) {
            // The first completed pair settles the grade: after a lone grade 1 costume is dropped
            // and two of grade 2 are paired, top becomes 2 and higher grades are not touched.
            if (top == kTopGrade) top = grade;
            AddMixSlot(*found);
            ++added;
            continue;
        }
        // A half pair is never left behind: it goes, and with no pair to keep to the next grade is tried.
        RemovePair(_mixPairDatas.size() - 1);
        --added;
        if (top != kTopGrade) break;
        ++grade;
    }
    if (added == 0) UiUtil::SetSimpleMessage(NOTHING_TO_MIX);
}

void UiTownCostumeMixWindow::OnClickMix() {
    // Looking at the first pair is enough: complete pairs come first, and an incomplete one at the
    // end is left out of the request.
    if (_isProcessMix || _mixPairDatas.empty() || !_mixPairDatas.front()->IsComleteSlot()) return;
    MainUiController* root = UiUtil::GetMainUiController();
    UiMixConfirmPopupWindow* popup = root ? root->UiMixConfirmPopupWindow() : nullptr;
    if (!popup) return;
    engine::Ref<UiTownCostumeMixWindow> self(this);
    popup->SetMixPairDataList(_mixPairDatas, [self] { if (self) self->Mix(); });
    popup->Open();
}

void UiTownCostumeMixWindow::Mix() {
    if (_isProcessMix) return;
    _isProcessMix = true;
    // Room for ten pairs, two neighbouring codes each, with unused places left at zero: two pairs
    // fill places 0 to 3. The writes are not bounds-checked, so MAX_MIX_PAIR must not exceed ten.
    std::array<int64_t, 20> codes{};
    size_t at = 0;
    for (const MixPairData* pair : _mixPairDatas) {
        if (!pair->IsComleteSlot()) break;
        codes[at++] = pair->SourceSlot->serial_code;
        codes[at++] = pair->TargetSlot->serial_code;
    }
    // What the popup showed and checked is what a success takes: the pairs sent, not a half pair after them.
    _sentCostList = MixCosts::OfSentPairs(_mixPairDatas);
    engine::Ref<UiTownCostumeMixWindow> self(this);
    OnlineManager::Instance().SendMixCostumeMultiple(std::span<const int64_t, 20>(codes), [self](RESULT_CODE code) {
        if (self) self->OnReceiveMixCostume(code);
    });
}

void UiTownCostumeMixWindow::OnReceiveMixCostume(RESULT_CODE code) {
    // The costs are taken only on success, from the list saved at sending. _costList would not do,
    // since closing the window empties it before the answer arrives.
    if (code == RESULT_CODE::OK) UserManager::Instance().ConsumeCosts(_sentCostList);
    _sentCostList.clear();
    _sortHandler.SetGradeFilter(INVENTORY_GRADE_FILTER::GRADE_6);
    // Runs for a refusal as well, so the player chooses afresh either way, and the cleared flag
    // lets the next mix start.
    ResetSlot();
    SetState(MIX_STATE::SELECTE);
    _costList.clear();
    if (UiInventoryCostumeWindow* grid = _cachedInventory.Get()) {
        // The pairs are gone by now, so the grid's marks are dropped to match before it is
        // redrawn.
        grid->ClearSelectSlot();
        grid->Refresh();
    }
}

// ---- UiTownCostumeWindow ----

void UiTownCostumeWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _tabCostumeMenu = BindNode<UiBaseMenuTab>("tabCostumeMenu");
    _uiTownCostumeMixWindow = BindNode<UiTownCostumeMixWindow>("uiTownCostumeMixWindow");
    engine::Ref<UiTownCostumeWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCostumeMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabMenu(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiTownCostumeWindow::Open() {
    UiBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::MIX);
}

// Quits the shown child before opening another, so no two are open together. Only the MIX tab has
// a child here; any other tab leaves the area empty.
void UiTownCostumeWindow::SetGroupWindowTab(TAB_TYPE tab) {
    if (UiBaseWindow* shown = _currentWindow.Get()) shown->Quit();
    _currentWindow.Reset();
    if (tab == TAB_TYPE::MIX) SwitchHostChild(_currentWindow, _uiTownCostumeMixWindow.Get(), nullptr, 0);
    _currentTabType = tab;
    if (UiBaseMenuTab* tabs = _tabCostumeMenu.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}

void UiTownCostumeWindow::Quit() {
    UiBaseWindow::Quit();
    // The child is opened by this window, so it has to be closed along with it; its own Quit
    // returns the pairs and undocks the inventory.
    QuitHostChild(_currentWindow);
}
