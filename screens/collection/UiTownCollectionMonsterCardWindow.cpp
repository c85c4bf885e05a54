// The monster card collection tab: the set rows and their card slots, card registration and the detail popup.
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"

#include <algorithm>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"
#include "screens/collection/UiMonsterCardListPopupWindow.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Null entries are skipped but still take up an index, so each list must follow the numbering of
// the enum passed in. Index 1 of three objects gives off, on, off; an index outside the list
// switches everything off.
void ShowOne(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (engine::SceneObject* o = objects[i].Get()) o->SetActive(static_cast<int>(i) == index);
}

/// The bonus of a set at a level: the level's stat list, none for other levels.
std::vector<Stat> LevelStats(const MonsterCardSetTable_MonsterCardSetData& row, int32_t level) {
    switch (level) {
    case 1: return row.level_1_stat_list;
    case 2: return row.level_2_stat_list;
    case 3: return row.level_3_stat_list;
    case 4: return row.level_4_stat_list;
    case 5: return row.level_5_stat_list;
    // SetSetData asks for the level after the current one, so a row at level 5 asks for level 6
    // and gets an empty list, meaning there is no next bonus.
    default: return {};
    }
}

// Null when there is no main UI controller, so callers must test the result before using it.
UiLobbyMonsterCardPopupWindow* CardPopup() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->UiLobbyMonsterCardPopupWindow() : nullptr;
}
} // namespace

// ---- UiMonsterCardSlot ----

void UiMonsterCardSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The quoted names are lookup keys and have to match the template's own spelling, odd as some
    // of them are.
    WidgetTemplate::Link(*this, p, "_imgaeIcon", _imgaeIcon, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
    WidgetTemplate::Link(*this, p, "_lbLevel", _lbLevel, ctx);
    WidgetTemplate::LinkList(*this, p, "_stateInstacens", _stateInstacens, ctx);
}

// Runs before a pooled slot is filled and again before it goes back. AddListener adds to what is
// there, so without the removal a reused slot would also answer for its previous card. The state
// is left alone; SpawnCardSlot sets it afterwards in each of its three ownership branches.
void UiMonsterCardSlot::Clear() {
    if (engine::Image* icon = _imgaeIcon.Get()) icon->SetSprite(std::string());
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
    if (engine::Label* level = _lbLevel.Get()) level->SetText(std::string());
    _cardId = 0;
}

void UiMonsterCardSlot::SetCardImage(std::string_view sprite) {
    if (engine::Image* icon = _imgaeIcon.Get()) icon->SetSprite(std::string(sprite));
}

void UiMonsterCardSlot::SetLevel(int32_t level) {
    if (engine::Label* label = _lbLevel.Get()) label->SetText(engine::Format("Lv. {0}", level));
}

void UiMonsterCardSlot::SetState(SLOT_STATE state) {
    _state = state;
    ShowOne(_stateInstacens, static_cast<int>(state));
}

std::string UiMonsterCardSlot::LevelText() const {
    const engine::Label* level = _lbLevel.Get();
    return level ? level->Text() : std::string();
}

std::string UiMonsterCardSlot::Icon() const {
    const engine::Image* icon = _imgaeIcon.Get();
    return icon ? icon->Sprite() : std::string();
}

// ---- UiCollectionSetCardData ----

UiCollectionSetCardData& UiCollectionSetCardData::SetGroupData(const std::vector<int32_t>* itemIds) {
    // A null list returns before anything is reset, so earlier members and counts survive.
    if (!itemIds) return *this;
    _hasGroupData = true;
    // The members and both totals start over, because the loop below only adds to them. Three
    // cards with two registered at levels 2 and 4 end with OwnCount 2 and Grade 4.
    CollectionGroupData.clear();
    OwnCount = 0;
    Grade = 0;
    const UserManager& user = UserManager::Instance();
    for (const int32_t id : *itemIds) {
        ::CollectionGroupData member;
        member.AttrId = id;
        member.SlotType = COLLECTION_SLOT_TYPE::MONSTERCARD;
        // Owned means registered here. A card that is only in the bag stays unowned in the row's
        // counts; SpawnCardSlot makes that distinction for the slot itself.
        if (const NetMonsterCardData* card = user.FindMonsterCardData(id)) {
            member.IsOwn = true;
            member.Grade = card->level;
            ++OwnCount;
            Grade = std::max(Grade, card->level);
        }
        CollectionGroupData.push_back(member);
    }
    return *this;
}

// Reads Grade and OwnCount, so SetGroupData has to run first on the same row. The pointers in the
// list must not be null. The list is only read during the call, which lets the caller pass a local
// one.
UiCollectionSetCardData& UiCollectionSetCardData::SetSetData(
    const std::vector<const MonsterCardSetTable_MonsterCardSetData*>* sets) {
    if (!sets) return *this;
    _hasSetData = true;
    CollectionSetData.clear();
    for (size_t j = 0; j < sets->size(); ++j) {
        const MonsterCardSetTable_MonsterCardSetData& row = *(*sets)[j];
        ::CollectionSetData bonus;
        bonus.SetIdx = static_cast<int32_t>(j);
        // The bonus needs every card the set lists. With four cards listed and three registered, 3
        // >= 4 fails and IsApply is false.
        bonus.TriggerCount = static_cast<int32_t>(row.set_list.size());
        // With nothing registered there is no current bonus, so only the level 1 list is offered
        // as the next one.
        if (Grade == 0) {
            bonus.NextStatList = row.level_1_stat_list;
        } else if (Grade >= 1 && Grade <= 5) {
            // The level comes from the best registered card even when the set is incomplete, so a
            // filled StatList does not mean the bonus is active; IsApply tells that. Grade 3 gives
            // the level 3 list now and the level 4 list next.
            bonus.StatList = LevelStats(row, Grade);
            bonus.NextStatList = LevelStats(row, Grade + 1);
        }
        bonus.IsApply = OwnCount >= bonus.TriggerCount;
        CollectionSetData.push_back(std::move(bonus));
    }
    return *this;
}

// ---- UiMonsterCardSetView ----

void UiMonsterCardSetView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::Link(*this, p, "_lbSetName", _lbSetName, ctx);
    WidgetTemplate::LinkList(*this, p, "_stateInstances", _stateInstances, ctx);
    WidgetTemplate::Link(*this, p, "_gridCardLayout", _gridCardLayout, ctx);
    WidgetTemplate::Link(*this, p, "_statLayoutGroup", _statLayoutGroup, ctx);
}

// The pointer is borrowed from the list controller's row data, not owned. With null,
// RefreshCellView returns early and the view keeps its previous look.
void UiMonsterCardSetView::SetData(UiCollectionSetCardData* data) {
    _cachedData = data;
    RefreshCellView();
}

void UiMonsterCardSetView::RefreshCellView() {
    const UiCollectionSetCardData* data = _cachedData;
    if (!data) return;
    // Completeness is tested first because a complete set normally has registered cards too and
    // would otherwise stop at the ENOUGH state.
    if (data->IsComplete) SetCompleteState();
    else if (data->OwnCount > 0) SetEnoughtState();
    else SetNoneState();
    // GroupKey holds the idx of the set, filled in by the controller's SetState. A missing table
    // row writes an empty name, so a reused view does not keep the name of the set it showed
    // before.
    const auto* row = TableManager::Instance().MonsterCardTableSetData()->TryFindData(data->GroupKey);
    if (engine::Label* name = _lbSetName.Get()) name->SetText(row ? row->name_idx : std::string());
}

void UiMonsterCardSetView::SetState(STATE_TYPE state) {
    _state = state;
    ShowOne(_stateInstances, static_cast<int>(state));
}

void UiMonsterCardSetView::AddStatSlot(engine::Transform* slot) {
    engine::VerticalLayoutGroup* layout = _statLayoutGroup.Get();
    if (!slot || !layout) return;
    // The slot was spawned under the controller; this moves it under the row's layout. Recording
    // it afterwards lets the controller find it and hand it back when the row is hidden.
    slot->Owner().SetParent(&layout->Owner(), false);
    slot->SetLocalPosition({0, 0, 0});
    _statSlotInstances.emplace_back(slot);
}

void UiMonsterCardSetView::AddCardSlot(engine::Transform* slot) {
    engine::GridLayoutGroup* grid = _gridCardLayout.Get();
    if (!slot || !grid) return;
    slot->Owner().SetParent(&grid->Owner(), false);
    slot->SetLocalPosition({0, 0, 0});
    _cardSlotInstances.emplace_back(slot);
}

// Returns a separate list of the transforms that still exist, so the caller can despawn them
// without walking the view's own record.
std::vector<engine::Transform*> UiMonsterCardSetView::GetCardSlotInstances() const {
    std::vector<engine::Transform*> out;
    for (const auto& ref : _cardSlotInstances)
        if (engine::Transform* t = ref.Get()) out.push_back(t);
    return out;
}

std::vector<engine::Transform*> UiMonsterCardSetView::GetSetSlotInstances() const {
    std::vector<engine::Transform*> out;
    for (const auto& ref : _statSlotInstances)
        if (engine::Transform* t = ref.Get()) out.push_back(t);
    return out;
}

std::vector<UiMonsterCardSlot*> UiMonsterCardSetView::CardSlots() const {
    std::vector<UiMonsterCardSlot*> out;
    for (engine::Transform* t : GetCardSlotInstances())
        if (auto* slot = t->Owner().GetComponent<UiMonsterCardSlot>()) out.push_back(slot);
    return out;
}

std::vector<UiCollectionSetSlot*> UiMonsterCardSetView::SetSlots() const {
    std::vector<UiCollectionSetSlot*> out;
    for (engine::Transform* t : GetSetSlotInstances())
        if (auto* slot = t->Owner().GetComponent<UiCollectionSetSlot>()) out.push_back(slot);
    return out;
}

std::string UiMonsterCardSetView::SetName() const {
    const engine::Label* name = _lbSetName.Get();
    return name ? name->Text() : std::string();
}

// Uses only the template's layout settings and the card count, so it can run on a view that shows
// no data. Without card data or a grid it falls back to the template's CellSize.
float UiMonsterCardSetView::GetCaculateCellSize(UiBaseCellData* data, float) {
    auto* cards = dynamic_cast<UiCollectionSetCardData*>(data);
    const engine::GridLayoutGroup* grid = _gridCardLayout.Get();
    if (!cards || !grid) return CellSize;
    // At least one column, since the count is a divisor below.
    const int columns = std::max(1, grid->ConstraintCount());
    const int count = static_cast<int>(cards->CollectionGroupData.size());
    // Rounds up so that a partly filled last row gets its full height: 9 cards in 4 columns give
    // (9 + 3) / 4 = 3 rows, and no cards give 0.
    const int rows = (count + columns - 1) / columns;
    const auto* name = _lbSetName ? _lbSetName->Owner().GetComponent<engine::RectTransform>() : nullptr;
    // Spacing is counted once per row, the last included. With a CellSize of 100, vertical padding
    // 20, cells 150 high, spacing 10, 3 rows and a name 40 high, the result is 100 + 20 + 160 * 3
    // + 40 = 640.
    const float size = CellSize + static_cast<float>(grid->Padding().Vertical()) +
                       (grid->CellSize().y + grid->Spacing().y) * static_cast<float>(rows) + (name ? name->RectSize().y : 0.f);
    cards->CellSize = size;
    return size;
}

// Dropping the pointer makes RefreshCellView do nothing until the next SetData, so an idle view
// cannot read row data that has since been cleared.
void UiMonsterCardSetView::ResetView() {
    BaseExpandCellView::ResetView();
    _cachedData = nullptr;
    if (engine::Label* name = _lbSetName.Get()) name->SetText(std::string());
}

// ---- UiCollectionCardSetController ----

void UiCollectionCardSetController::OnStart() {
    CollectionList::EnsureInitialized(*this);
}

void UiCollectionCardSetController::OnDestroy() {
    ClearDataInstance();
    BaseCellController::OnDestroy();
}

// Null when the template fails to load. GetCellSize then uses the base size and SetCellView
// returns no view.
UiCollectionCardSetController::ViewTemplate* UiCollectionCardSetController::Template(MONSTER_CARD_SET_TYPE type) {
    const bool single = type == MONSTER_CARD_SET_TYPE::SINGLE;
    ViewTemplate& view = single ? _uiMonsterCardSingleView : _uiMonsterCardMultipleView;
    return CollectionList::Load(view, single ? SINGLE_VIEW_NAME : MULTIPLE_VIEW_NAME, Owner()) ? &view : nullptr;
}

void UiCollectionCardSetController::SetState(MONSTER_CARD_SET_TYPE type) {
    // Also called from OnStart, so the list is set up whichever of the two runs first.
    CollectionList::EnsureInitialized(*this);
    // Set before the reload, because GetCellSize and SetCellView pick their template by this type.
    _currentType = type;
    ClearDataInstance();
    // For any other type no rows are added, and the reload below shows an empty list.
    if (type == MONSTER_CARD_SET_TYPE::SINGLE || type == MONSTER_CARD_SET_TYPE::MULTIPLE) {
        const auto& sets = type == MONSTER_CARD_SET_TYPE::MULTIPLE ? _multipleSetDatas : _singleSetDatas;
        for (const MonsterCardSetTable_MonsterCardSetData* set : sets) {
            auto* row = GetInstance<UiCollectionSetCardData>();
            row->GroupKey = set->idx;
            // Each row carries exactly one set, so its single bonus gets SetIdx 0.
            const std::vector<const MonsterCardSetTable_MonsterCardSetData*> alone{set};
            // The order matters: the group data yields the level and the registered count, the set
            // data turns them into the bonus, and the completion step comes last.
            row->SetGroupData(&set->set_list).SetSetData(&alone).CalculateCompelteCount();
            AddData(row);
        }
    }
    ReloadData(false);
}

// Does not rebuild the rows: the level, counts and bonuses stay as the last SetState computed
// them. Slots spawned again read the store afresh, so a newly registered card shows as registered.
void UiCollectionCardSetController::Refresh() { ReloadData(true); }

void UiCollectionCardSetController::Clear() {
    CollectionList::ClearList(*this);
}

UiCollectionSetCardData* UiCollectionCardSetController::Row(int index) const {
    return dynamic_cast<UiCollectionSetCardData*>(FindData(index));
}

float UiCollectionCardSetController::GetCellSize(int dataIndex) {
    // No list has been chosen before the first SetState, as the type starts at MAX.
    if (_currentType != MONSTER_CARD_SET_TYPE::SINGLE && _currentType != MONSTER_CARD_SET_TYPE::MULTIPLE) return 0;
    ViewTemplate* view = Template(_currentType);
    if (!view) return BaseCellController::GetCellSize(dataIndex);
    // Measured on a separate view kept for that purpose, not on the spawned row.
    return view->measure->GetCaculateCellSize(FindData(dataIndex), 0);
}

engine::RecyclingCellView* UiCollectionCardSetController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    ViewTemplate* view = list ? Template(_currentType) : nullptr;
    if (!view) return nullptr;
    auto* row = dynamic_cast<UiMonsterCardSetView*>(list->GetCellView(view->spawn));
    if (!row) return nullptr;
    row->Owner().SetActive(true);
    // Sets only the state and the name. The card and bonus slots follow in
    // OnCellViewVisibilityChanged, when the row becomes active.
    row->SetData(Row(dataIndex));
    return row;
}

// A row holds pooled slots only while it is visible: they are spawned when it turns active and
// handed back when it turns inactive. The add calls append, so a row must have been emptied before
// it is shown again.
void UiCollectionCardSetController::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    auto* row = dynamic_cast<UiMonsterCardSetView*>(&view);
    if (!row) return;
    if (view.active) {
        const UiCollectionSetCardData* data = Row(view.dataIndex);
        if (!data) return;
        for (const ::CollectionSetData& bonus : data->CollectionSetData) row->AddStatSlot(SpawnSetSlot(bonus));
        for (const ::CollectionGroupData& card : data->CollectionGroupData) row->AddCardSlot(SpawnCardSlot(card));
        return;
    }
    // Despawn first, clear the record second. The other way round the lookup would come back empty
    // and the slots would never return to the pool.
    for (engine::Transform* slot : row->GetCardSlotInstances()) DespawnSlot(slot);
    row->ClearCardSlotInstance();
    for (engine::Transform* slot : row->GetSetSlotInstances()) DespawnSlot(slot);
    row->ClearSetSlotInstance();
}

engine::Transform* UiCollectionCardSetController::SpawnSetSlot(const ::CollectionSetData& bonus) {
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(UiCollectionSetSlot::TEMPLATE_NAME), &Owner().GetTransform());
    auto* slot = spawned ? spawned->Owner().GetComponent<UiCollectionSetSlot>() : nullptr;
    // An instance without the expected component is still returned, so the row can record it and
    // give it back later.
    if (!slot) return spawned;
    slot->SetStat(bonus.StatList);
    // The number passed is how many cards the set needs, not its position: a set of four cards
    // passes 4.
    slot->SetSetIndex(bonus.TriggerCount);
    if (bonus.IsApply) slot->SetComleteState();
    else slot->SetNoneState();
    return spawned;
}

engine::Transform* UiCollectionCardSetController::SpawnCardSlot(const ::CollectionGroupData& card) {
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(UiMonsterCardSlot::TEMPLATE_NAME), &Owner().GetTransform());
    auto* slot = spawned ? spawned->Owner().GetComponent<UiMonsterCardSlot>() : nullptr;
    if (!slot) return spawned;
    slot->Clear();
    if (card.SlotType != COLLECTION_SLOT_TYPE::MONSTERCARD) return spawned;
    const int32_t id = card.AttrId;
    slot->SetCardId(id);
    // A missing item only costs the picture: the icon stays as Clear left it, the id is logged,
    // and the slot still gets its state and tap handler.
    if (const auto* item = TableManager::Instance().ItemTableData()->TryFindData(id)) {
        const auto sprite = AtlasManager::Instance().GetSprite(item->atlas_name, item->icon_name);
        slot->SetCardImage(sprite ? sprite->ImageName() : std::string());
    } else {
        engine::Log::Error("monster card collection: no item " + std::to_string(id));
    }
    UserManager& user = UserManager::Instance();
    engine::Ref<UiCollectionCardSetController> self(this);
    engine::Button* button = slot->GetButton();
    // Registration is tested before the bag, so a registered card with another copy in the bag
    // opens its details instead of offering to register again.
    if (user.CardCollectionHandler->IsHasCollectionData(id)) {
        slot->SetAcquiredState();
        const NetMonsterCardData* registered = user.FindMonsterCardData(id);
        // Level 1 is shown when the card counts as registered but the store has no record for it.
        slot->SetLevel(registered ? registered->level : 1);
        if (button) button->OnClick().AddListener([self, id] { if (self) self->OnClickMonsterCard(id); });
    } else if (user.FindItemData(id)) {
        slot->SetNormalState();
        if (button) button->OnClick().AddListener([self, id] { if (self) self->OnClickAcquireMonsterCard(id); });
    } else {
        // No handler is added here, so tapping a card that is neither registered nor held does
        // nothing.
        slot->SetNoneState();
    }
    _monsterCardSlotInstances.emplace_back(slot);
    return spawned;
}

void UiCollectionCardSetController::DespawnSlot(engine::Transform* slot) {
    if (!slot) return;
    // Bonus slots lack this component and go straight to the pool. Card slots are cleared first,
    // so that no handler for the old card stays on the pooled object.
    if (auto* card = slot->Owner().GetComponent<UiMonsterCardSlot>()) {
        card->Clear();
        // The same pass also drops entries whose slot no longer exists.
        std::erase_if(_monsterCardSlotInstances, [card](const auto& ref) { return ref.Get() == card || !ref; });
    }
    GameObjectPoolManager::Instance().DespawnUiPrefab(slot);
}

void UiCollectionCardSetController::OnClickMonsterCard(int32_t itemId) {
    UiLobbyMonsterCardPopupWindow* popup = CardPopup();
    if (!popup) return;
    engine::Ref<UiCollectionCardSetController> self(this);
    // The popup may close after this list is gone, so the handle is tested before the refresh.
    popup->SetQuitCallBack([self] { if (self) self->Refresh(); });
    popup->SetMosterCardData(UserManager::Instance().FindMonsterCardData(itemId));
    popup->SetMonsterCardData(itemId);
    // Over the window that opened it, which may share its layer.
    popup->Owner().SetAsLastSibling();
    popup->Open();
}

void UiCollectionCardSetController::OnClickAcquireMonsterCard(int32_t itemId) {
    engine::Ref<UiCollectionCardSetController> self(this);
    UiUtil::SetMessage(REGISTER_TEXT, "", [self, itemId](bool ok) {
        if (!ok) return;
        UserManager& user = UserManager::Instance();
        // Looked up again at the answer: the card may have left the bag, or been registered, meanwhile.
        NetBagData* item = user.FindItemData(itemId);
        if (!item || user.CardCollectionHandler->IsHasCollectionData(itemId)) {
            engine::Log::Warning("monster card " + std::to_string(itemId) + " is no longer held unregistered");
            return;
        }
        // The registration goes through even if the list has been closed while the question was
        // open; only the refresh at the end depends on it.
        RecordUtil::SetAcquireMonsterCard(itemId);
        user.AddMonsterCardData(itemId);
        // The whole stack goes, as the server takes it.
        user.RemoveItem(*item);
        if (self) self->Refresh();
    }, MessageWindowType::TwoButton);
}

std::vector<UiMonsterCardSetView*> UiCollectionCardSetController::Views() const {
    return CollectionList::ViewsInOrder<UiMonsterCardSetView>(_scrollRectEx.Get());
}

// ---- UiTownCollectionMonsterCardWindow ----

void UiTownCollectionMonsterCardWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _cardSetController = BindNode<UiCollectionCardSetController>("_cardSetController");
    _baseMenuTab = BindNode<UiBaseMenuTab>("_baseMenuTab");
    engine::Ref<UiTownCollectionMonsterCardWindow> self(this);
    if (UiBaseMenuTab* tabs = _baseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickBaseTab(index); });
    // The tab buttons also choose the list: the multi-card sets first, then the single cards.
    if (auto* set = BindNode<engine::Button>("buttonSetState", true))
        set->OnClick().AddListener([self] { if (self) self->SetSetState(); });
    if (auto* card = BindNode<engine::Button>("buttonCardState", true))
        card->OnClick().AddListener([self] { if (self) self->SetCardState(); });
    if (auto* list = BindNode<engine::Button>("buttonCardList", true))
        list->OnClick().AddListener([self] { if (self) self->OnClickChnageState(); });
}

void UiTownCollectionMonsterCardWindow::Open() {
    UiBaseWindow::Open();
    if (UiBaseMenuTab* tabs = _baseMenuTab.Get()) tabs->SetMenuTab(0);
    // The sets must reach the list before SetSetState builds rows from them. That call runs on
    // each opening, so the counts and levels are read from the store again.
    InitilaizeData();
    SetSetState();
}

void UiTownCollectionMonsterCardWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiCollectionCardSetController* list = _cardSetController.Get()) list->Clear();
}

void UiTownCollectionMonsterCardWindow::InitilaizeData() {
    UiCollectionCardSetController* list = _cardSetController.Get();
    // Without the flag each opening would add every set again and the rows would double. It stays
    // false while the controller is missing, so a later call can still do the work.
    if (isInitilaized || !list) return;
    // The list stores the address of each row, so the loop must bind by reference and the table's
    // rows must stay in place for as long as the list uses them.
    for (const auto& row : TableManager::Instance().MonsterCardTableSetData()->Infos) {
        // Any type other than SINGLE lands in the multi-card list.
        if (row.set_type == MONSTER_CARD_SET_TYPE::SINGLE) list->AddCardData(row);
        else list->AddSetData(row);
    }
    isInitilaized = true;
}

// The state is recorded even without a controller. MAX is recorded too but leaves the list as it
// is.
void UiTownCollectionMonsterCardWindow::SetState(STATE_TYPE type) {
    _currentState = type;
    UiCollectionCardSetController* list = _cardSetController.Get();
    if (!list) return;
    if (type == STATE_TYPE::SET) list->SetMultipleSetState();
    else if (type == STATE_TYPE::CARD) list->SetSingleSetState();
}

void UiTownCollectionMonsterCardWindow::SetCardState() { SetState(STATE_TYPE::CARD); }
void UiTownCollectionMonsterCardWindow::SetSetState() { SetState(STATE_TYPE::SET); }

void UiTownCollectionMonsterCardWindow::OnClickBaseTab(int index) {
    if (UiBaseMenuTab* tabs = _baseMenuTab.Get()) tabs->SetMenuTab(index);
}

void UiTownCollectionMonsterCardWindow::OnClickChnageState() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiMonsterCardListPopupWindow* popup = root ? root->UiMonsterCardListPopupWindow() : nullptr;
    if (!popup) return;
    engine::Ref<UiTownCollectionMonsterCardWindow> self(this);
    popup->SetQuitCallBack([self] { if (self) self->RefreshList(); });
    popup->Open();
}

void UiTownCollectionMonsterCardWindow::RefreshList() {
    // Redraws only the state and name of the rows on screen. Their card slots are not spawned
    // again, unlike in the controller's Refresh.
    if (UiCollectionCardSetController* list = _cardSetController.Get())
        for (UiMonsterCardSetView* row : list->Views()) row->RefreshCellView();
}
