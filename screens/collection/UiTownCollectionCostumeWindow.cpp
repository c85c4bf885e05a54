// The costume collection tab: its grade tabs, the group rows with their measured heights and spawned slots, the
// progress bars and the stat grid.
#include "screens/collection/UiTownCollectionCostumeWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Does nothing for null or for an object without a RectTransform, so callers can pass a template
// reference straight from Get() without checking that it was linked.
void MarkRebuild(engine::Component* c) {
    if (!c) return;
    if (auto* rect = c->Owner().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
// Counts a missing component or RectTransform as height 0, so a template without a title label
// still yields a usable row height.
float HeightOf(const engine::Component* c) {
    const auto* rect = c ? c->Owner().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->RectSize().y : 0.f;
}
} // namespace

// ---- UiCollectionCostumeData ----

UiCollectionCostumeData& UiCollectionCostumeData::SetGroupData(const std::vector<int32_t>* costumeIds) {
    if (!costumeIds) return *this;
    _hasGroupData = true;
    CollectionGroupData.clear();
    // The count restarts with the member list and goes up only for ids with a collection record.
    // SetSetData compares against it, so this method has to run first.
    OwnCount = 0;
    const UserManager& user = UserManager::Instance();
    for (const int32_t id : *costumeIds) {
        ::CollectionGroupData member;
        member.AttrId = id;
        member.SlotType = COLLECTION_SLOT_TYPE::COSTUME;
        member.IsOwn = user.FindCollectionData(id) != nullptr;
        if (member.IsOwn) ++OwnCount;
        CollectionGroupData.push_back(member);
    }
    return *this;
}

// Needs OwnCount from SetGroupData. With 3 costumes owned, a bonus with set_count 2 is applied and
// one with set_count 4 is not. The result is stored, so collecting another costume shows only
// after the row is built again.
UiCollectionCostumeData& UiCollectionCostumeData::SetSetData(
    const std::vector<const CollectionSetTable_CollectionSetData*>* sets) {
    if (!sets) return *this;
    _hasSetData = true;
    CollectionSetData.clear();
    for (size_t j = 0; j < sets->size(); ++j) {
        const CollectionSetTable_CollectionSetData& row = *(*sets)[j];
        ::CollectionSetData bonus;
        // The bonus's position within this group's list, not an id from the table.
        bonus.SetIdx = static_cast<int32_t>(j);
        bonus.TriggerCount = row.set_count;
        bonus.StatList = row.stat_list;
        bonus.IsApply = OwnCount >= row.set_count;
        CollectionSetData.push_back(std::move(bonus));
    }
    return *this;
}

void UiCollectionCostumeData::ClearData() {
    UiCollectionRowData::ClearData();
    // Columns and heights depend on one group's member count and one list width, so they are
    // dropped together with the rest of the row.
    GridCount = 0;
    CellSize = ExpandedSize = 0;
}

// ---- UiCollectionCostumeSlot ----

void UiCollectionCostumeSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The current value is passed as the fallback, so a template without this property keeps the
    // default.
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::LinkList(*this, p, "_stateInstances", _stateInstances, ctx);
    WidgetTemplate::Link(*this, p, "_costumeSlotLayout", _costumeSlotLayout, ctx);
    WidgetTemplate::Link(*this, p, "_toggle", _toggle, ctx);
    WidgetTemplate::Link(*this, p, "_expandLayout", _expandLayout, ctx);
    WidgetTemplate::Link(*this, p, "_statSlotTransform", _statSlotTransform, ctx);
    WidgetTemplate::Link(*this, p, "_rootLayout", _rootLayout, ctx);
    WidgetTemplate::Link(*this, p, "_labelCostumeName", _labelCostumeName, ctx);
    // The callbacks hold a Ref and test it before use instead of capturing a bare this pointer,
    // because they can run after this call has returned.
    engine::Ref<UiCollectionCostumeSlot> self(this);
    // After the links above, so the toggle is known.
    ctx.AfterBuild([self] {
        UiCollectionCostumeSlot* view = self.Get();
        engine::Toggle* toggle = view ? view->_toggle.Get() : nullptr;
        if (toggle) toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->OnChangeToggle(on); });
    });
}

// The look and the toggle are set from the expand flag before the row type is checked. The title
// and _currentData change only for a costume row.
void UiCollectionCostumeSlot::SetData(UiBaseExpandCellData* data, std::function<void(int, int)> expandCallback) {
    InitializeTween = std::move(expandCallback);
    const bool expanded = data && data->IsExpand;
    SetState(expanded ? STATE_TYPE::EXPAND : STATE_TYPE::NORMAL);
    // Set silently: a notification would reach OnChangeToggle and run the whole expand step while
    // the cell is only being bound.
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(expanded);
    auto* costume = dynamic_cast<UiCollectionCostumeData*>(data);
    if (!costume) return;
    _currentData = costume;
    // A group key that is not in the table gives an empty title, so a reused view does not keep
    // the previous group's name.
    const auto* group = TableManager::Instance().CollectionGroupTableData()->TryFindData(costume->GroupKey);
    if (engine::Label* title = _labelCostumeName.Get())
        title->SetText(group ? Extensions::ToGradeText(group->title, static_cast<ITEM_GRADE_TYPE>(group->grade)) : std::string());
}

std::string UiCollectionCostumeSlot::Title() const {
    const engine::Label* title = _labelCostumeName.Get();
    return title ? title->Text() : std::string();
}

// An entry's position in _stateInstances must equal its enum value, because the index is compared
// with the state. For EXPAND (1), entry 0 is switched off and entry 1 on. Null entries are
// skipped.
void UiCollectionCostumeSlot::SetState(STATE_TYPE state) {
    _state = state;
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* o = _stateInstances[i].Get()) o->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
    // The bonus area is switched separately from the state objects, so it follows the state even
    // if the template lists none.
    if (engine::VerticalLayoutGroup* expand = _expandLayout.Get()) expand->Owner().SetActive(state == STATE_TYPE::EXPAND);
}

// Expects a row that GetCaculateCellSize has measured, since that is where GridCount comes from.
// _currentData is set before the routine starts because SpawnSlots reads its row from there.
void UiCollectionCostumeSlot::StartSpawnSlot(UiCollectionCostumeData& data) {
    _currentData = &data;
    if (engine::GridLayoutGroup* grid = _costumeSlotLayout.Get()) {
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
        // An unmeasured row has GridCount 0; the grid is then given one column.
        grid->SetConstraintCount(std::max(1, data.GridCount));
    }
    // Once per use of the view: a reload that shows it again does not spawn a second set of slots.
    if (!_cachedSpawnCoroutine)
        _cachedSpawnCoroutine = CoroutineManager::Instance().StartRoutine(SpawnSlots(engine::Ref<UiCollectionCostumeSlot>(this)));
    // Marked even when no new routine was started, because the column count may have changed for
    // slots that are already there.
    MarkRebuild(_costumeSlotLayout.Get());
    MarkRebuild(_rootLayout.Get());
}

// Static and handed a Ref, so the routine does not depend on a bare this pointer. The view and its
// row are checked once at the top; that is enough because nothing suspends until every slot has
// been spawned. Keep any new wait after the loops, or check both again.
engine::Routine UiCollectionCostumeSlot::SpawnSlots(engine::Ref<UiCollectionCostumeSlot> self) {
    UiCollectionCostumeSlot* view = self.Get();
    UiCollectionCostumeData* data = view ? view->_currentData : nullptr;
    if (!data) co_return;
    MarkRebuild(view->_expandLayout.Get());
    MarkRebuild(view->_costumeSlotLayout.Get());
    MarkRebuild(view->_statSlotTransform.Get());
    if (engine::GridLayoutGroup* grid = view->_costumeSlotLayout.Get())
        for (const ::CollectionGroupData& member : data->CollectionGroupData)
            view->AddCosmtumeSlot(view->SpawnCostumeSlot(member, grid->Owner().GetTransform()));
    // The flag is read when the routine runs: a collapsed row gets its costume slots but no bonus
    // slots.
    if (data->IsExpand)
        if (engine::VerticalLayoutGroup* bonuses = view->_statSlotTransform.Get())
            for (const ::CollectionSetData& bonus : data->CollectionSetData)
                view->AddStatSlot(view->SpawnSetSlot(bonus, bonuses->Owner().GetTransform()));
    co_await engine::NextFrame{};
}

// Emptying the handle is what lets the next StartSpawnSlot spawn again, so it happens even when
// the manager is already gone and there is nothing to stop. Slots already spawned stay until the
// two Clear methods return them.
void UiCollectionCostumeSlot::StopSpawnSlot() {
    if (_cachedSpawnCoroutine && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_cachedSpawnCoroutine);
    _cachedSpawnCoroutine = {};
}

// Returns null only when no slot could be spawned. A member of another type or with an unknown
// costume id still returns its slot, without an icon, so that the caller records it and it can be
// given back later.
engine::Transform* UiCollectionCostumeSlot::SpawnCostumeSlot(const ::CollectionGroupData& member, engine::Transform& parent) {
    auto* slot = UiUtil::SpawnUiSlot<UiItemSlot>(std::string(COSTUME_SLOT_NAME), parent);
    if (!slot) return nullptr;
    MarkRebuild(slot);
    if (member.SlotType != COLLECTION_SLOT_TYPE::COSTUME) return &slot->Owner().GetTransform();
    if (!TableManager::Instance().CostumeTableData()->TryFindData(member.AttrId)) {
        engine::Log::Error("costume collection: no costume " + std::to_string(member.AttrId));
        return &slot->Owner().GetTransform();
    }
    // Each collected costume goes to the front, so collected ones show first.
    if (member.IsOwn) {
        // Moving each owned slot to the front reverses the owned ones. Members A (owned), B (not
        // owned), C (owned) end up as C, A, B.
        slot->Owner().SetAsFirstSibling();
        slot->SetNormalState();
    } else {
        slot->Owner().SetAsLastSibling();
        slot->SetBannedState();
    }
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::COSTUME, member.AttrId, 1));
    return &slot->Owner().GetTransform();
}

engine::Transform* UiCollectionCostumeSlot::SpawnSetSlot(const ::CollectionSetData& bonus, engine::Transform& parent) {
    auto* slot = UiUtil::SpawnUiSlot<UiCollectionSetSlot>(std::string(UiCollectionSetSlot::TEMPLATE_NAME), parent);
    if (!slot) return nullptr;
    slot->SetStat(bonus.StatList);
    // The number handed to the slot is how many costumes the bonus requires, not its SetIdx.
    slot->SetSetIndex(bonus.TriggerCount);
    // Appending each slot keeps the bonuses in the order of CollectionSetData, which
    // GetSetSlotInstances relies on for its own order.
    slot->Owner().SetAsLastSibling();
    if (bonus.IsApply) slot->SetComleteState();
    else slot->SetNoneState();
    return &slot->Owner().GetTransform();
}

// Changes the look first, then settles the row's expanded height, and calls FinishExpand last so
// that it runs with both in place. Slots are not spawned here.
void UiCollectionCostumeSlot::SetExtand(bool isExpand) {
    MarkRebuild(_expandLayout.Get());
    SetState(isExpand ? STATE_TYPE::EXPAND : STATE_TYPE::NORMAL);
    // The larger height wins, so the view's own value can raise the measured one but never shrink
    // it: a row measured at 550 stays at 550 if the view holds 0.
    if (isExpand && _currentData) _currentData->ExpandedSize = std::max(_currentData->ExpandedSize, ExpandedSize);
    FinishExpand();
}

void UiCollectionCostumeSlot::OnChangeToggle(bool isOn) { SetExtand(isOn); }

// Records the slot so that ClearCostumeSlotInstance can give it back. Null, the result of a failed
// spawn, and objects without a UiItemSlot are ignored.
void UiCollectionCostumeSlot::AddCosmtumeSlot(engine::Transform* slot) {
    auto* item = slot ? slot->Owner().GetComponent<UiItemSlot>() : nullptr;
    if (item) _itemSlotInstances.emplace_back(item);
}

// The counterpart for bonus slots, with the same tolerance for null. A slot that is not recorded
// here is not returned by ClearSetSlotInstance.
void UiCollectionCostumeSlot::AddStatSlot(engine::Transform* slot) {
    auto* bonus = slot ? slot->Owner().GetComponent<UiCollectionSetSlot>() : nullptr;
    if (bonus) _setSlotInstances.emplace_back(bonus);
}

// Works from the recorded list and not from the grid's children, so a slot has to have passed
// through AddCosmtumeSlot to be given back.
void UiCollectionCostumeSlot::ClearCostumeSlotInstance() { UiUtil::DespawnUiSlots(_itemSlotInstances); }
void UiCollectionCostumeSlot::ClearSetSlotInstance() { UiUtil::DespawnUiSlots(_setSlotInstances); }

std::vector<UiItemSlot*> UiCollectionCostumeSlot::GetCostumeSlotInstances() const {
    // In the order shown: the grid's children.
    std::vector<UiItemSlot*> slots;
    const engine::GridLayoutGroup* grid = _costumeSlotLayout.Get();
    if (!grid) return slots;
    // _itemSlotInstances holds spawn order, which differs from the shown order once owned slots
    // have moved to the front. Inactive children are left out.
    for (const auto& child : grid->Owner().Children())
        if (auto* slot = child->GetComponent<UiItemSlot>(); slot && child->ActiveSelf()) slots.push_back(slot);
    return slots;
}

std::vector<UiCollectionSetSlot*> UiCollectionCostumeSlot::GetSetSlotInstances() const {
    std::vector<UiCollectionSetSlot*> slots;
    for (const auto& ref : _setSlotInstances)
        if (UiCollectionSetSlot* slot = ref.Get()) slots.push_back(slot);
    return slots;
}

// The controller calls this on the template, so a row can be measured before it has a view.
// Besides returning a height it writes GridCount, CellSize and ExpandedSize into the row, and
// StartSpawnSlot later uses that GridCount.
float UiCollectionCostumeSlot::GetCaculateCellSize(UiBaseCellData* data, float contentSize) {
    auto* costume = dynamic_cast<UiCollectionCostumeData*>(data);
    const engine::GridLayoutGroup* grid = _costumeSlotLayout.Get();
    if (!costume || !grid) return 0;
    const engine::Vector2 cell = grid->CellSize();
    const engine::Vector2 spacing = grid->Spacing();
    const engine::RectOffset pad = grid->Padding();
    // The first estimate ignores the gaps between cells; the next check takes one column off if
    // the gaps do not fit. With cells 100 wide, spacing 10 and padding 20, a width of 500 gives 4
    // columns (430 needed). A width of 420 also gives 4 at first, but 430 is too wide, so 3
    // remain.
    int columns = cell.x > 0 ? static_cast<int>(std::floor((contentSize - static_cast<float>(pad.Horizontal())) / cell.x)) : 1;
    if (contentSize < cell.x * static_cast<float>(columns) + spacing.x * static_cast<float>(columns - 1)) --columns;
    // However narrow the list, a row shows at least one column.
    columns = std::max(1, columns);
    costume->GridCount = columns;
    const int members = static_cast<int>(costume->CollectionGroupData.size());
    // Rounds up: 10 members in 4 columns give (10 + 3) / 4 = 3 rows, and no members give 0.
    const int rows = (members + columns - 1) / columns;
    const engine::RectOffset root = _rootLayout ? _rootLayout->Padding() : engine::RectOffset{};
    // Gaps count only between rows, and the max keeps an empty group from subtracting one. With 3
    // rows of height 100, spacing 10, a title of 40 and padding 20, the result is 300 + 20 + 40 +
    // 20 = 380.
    const float collapsed = cell.y * static_cast<float>(rows) + spacing.y * static_cast<float>(std::max(0, rows - 1)) +
                            HeightOf(_labelCostumeName.Get()) + static_cast<float>(root.Vertical());
    const engine::RectOffset expand = _expandLayout ? _expandLayout->Padding() : engine::RectOffset{};
    const engine::RectOffset bonus = _statSlotTransform ? _statSlotTransform->Padding() : engine::RectOffset{};
    const float bonusSpacing = _statSlotTransform ? _statSlotTransform->Spacing() : 0.f;
    // Each bonus adds its spacing plus the fixed SET_SLOT_HEIGHT. For a collapsed height of 380,
    // two bonuses with spacing 5 and 20 of padding in total, that is 380 + 150 + 20 = 550.
    const float expanded = collapsed + (bonusSpacing + SET_SLOT_HEIGHT) * static_cast<float>(costume->CollectionSetData.size()) +
                           static_cast<float>(expand.Vertical() + bonus.Vertical());
    costume->CellSize = collapsed;
    costume->ExpandedSize = expanded;
    ExpandedSize = expanded;
    // Both heights are stored whichever is returned; the row's current expand flag picks the one
    // the list gets.
    return costume->IsExpand ? expanded : collapsed;
}

// The routine is stopped before the slots are returned, so it cannot add slots to a view that has
// just been emptied. The row pointer goes last; the row data belongs to the list, not to the view.
void UiCollectionCostumeSlot::ResetView() {
    BaseExpandCellView::ResetView();
    StopSpawnSlot();
    ClearCostumeSlotInstance();
    ClearSetSlotInstance();
    _currentData = nullptr;
}

// ---- UiCollectionCostumeController ----

void UiCollectionCostumeController::OnStart() {
    BaseExpandableCellController::OnStart();
    // AddData and InitialzeData make the same call, because rows can be added before OnStart has
    // run.
    CollectionList::EnsureInitialized(*this);
}

void UiCollectionCostumeController::OnDestroy() {
    // Row data is released while the base controller is still intact.
    ClearDataInstance();
    BaseExpandableCellController::OnDestroy();
}

// This view serves for measuring; the cells on screen come from the spawn member of the same
// holder. Callers handle a null result.
UiCollectionCostumeSlot* UiCollectionCostumeController::Template() {
    return CollectionList::Load(_uiCollectionCostumeSlot, UiCollectionCostumeSlot::TEMPLATE_NAME, Owner());
}

// Builds the row completely before appending it, so the list does not see a half-filled one. The
// caller reloads the list once all rows are in.
void UiCollectionCostumeController::AddData(const CollectionGroupTable_CollectionGroupData& groupData) {
    CollectionList::EnsureInitialized(*this);
    auto* row = GetInstance<UiCollectionCostumeData>();
    // A provisional height from the template, replaced when GetCellSize measures the row.
    if (UiCollectionCostumeSlot* tmpl = Template()) row->CellSize = tmpl->CellSize;
    // Scratch space shared by successive calls. It holds pointers into the table, and SetSetData
    // copies what it needs, so the next group can overwrite it.
    _collectionSetDatas.clear();
    for (const auto& set : TableManager::Instance().CollectionSetTableData()->Infos)
        if (set.group == groupData.group) _collectionSetDatas.push_back(&set);
    row->GroupKey = groupData.group;
    // The order of the chain matters: the members give OwnCount, the bonuses are tested against
    // it, and the completion is calculated last.
    row->SetGroupData(&groupData.set_list).SetSetData(&_collectionSetDatas).CalculateCompelteCount();
    // Qualified because this class's own AddData hides the base method of that name.
    BaseCellController::AddData(row);
}

// Counts flags stored when the rows were built, so it covers only the groups now in the list,
// which are those of one grade.
int UiCollectionCostumeController::GetSetCompleteCount() const {
    int complete = 0;
    for (const UiBaseCellData* entry : DataList())
        if (const auto* row = dynamic_cast<const UiCollectionCostumeData*>(entry); row && row->IsComplete) ++complete;
    return complete;
}

UiCollectionCostumeData* UiCollectionCostumeController::Row(int index) const {
    return dynamic_cast<UiCollectionCostumeData*>(FindData(index));
}

void UiCollectionCostumeController::DespawnSlot(engine::Transform* slot) {
    if (slot) GameObjectPoolManager::Instance().DespawnUiPrefab(slot);
}

void UiCollectionCostumeController::Clear() {
    CollectionList::ClearList(*this);
}

// Measuring also stores the column count the row needs when its slots are spawned. Without a
// costume row, template or list, the base class's size is used.
float UiCollectionCostumeController::GetCellSize(int dataIndex) {
    UiCollectionCostumeData* row = Row(dataIndex);
    UiCollectionCostumeSlot* tmpl = Template();
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!row || !tmpl || !list) return BaseExpandableCellController::GetCellSize(dataIndex);
    return tmpl->GetCaculateCellSize(row, CollectionList::ContentWidth(*list));
}

// Binds the data only; the slots follow when OnCellViewVisibilityChanged reports the view as
// active. Null is returned when there is no list, no template or no view of the right type.
engine::RecyclingCellView* UiCollectionCostumeController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !Template()) return nullptr;
    auto* view = dynamic_cast<UiCollectionCostumeSlot*>(list->GetCellView(_uiCollectionCostumeSlot.spawn));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    engine::Ref<UiCollectionCostumeController> self(this);
    // Passes the view's expand request on to the controller, and drops it if the controller is
    // gone.
    view->SetData(dynamic_cast<UiBaseExpandCellData*>(FindData(dataIndex)), [self](int data, int cell) {
        if (self) self->InitializeTween(data, cell);
    });
    return view;
}

// Rows that leave the screen hand back their slots, so the number of slots in use follows the
// visible rows and not the length of the list.
void UiCollectionCostumeController::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    auto* row = dynamic_cast<UiCollectionCostumeSlot*>(&view);
    if (!row) return;
    if (view.active) {
        if (UiCollectionCostumeData* data = Row(view.dataIndex)) row->StartSpawnSlot(*data);
        return;
    }
    row->ClearCostumeSlotInstance();
    row->ClearSetSlotInstance();
}

std::vector<UiCollectionCostumeSlot*> UiCollectionCostumeController::Views() const {
    return CollectionList::ViewsInOrder<UiCollectionCostumeSlot>(_scrollRectEx.Get());
}

// ---- UiTownCollectionCostumeWindow ----

void UiTownCollectionCostumeWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _statusScollRect = BindNode<engine::ScrollRect>("_statusScollRect");
    _statusGridLayout = BindNode<engine::GridLayoutGroup>("_statusGridLayout");
    _uiCollecetionContoller = BindNode<UiCollectionCostumeController>("_uiCollecetionContoller");
    _uiCollectionProgressSlot = BindNode<UiCollectionProgressSlot>("_uiCollectionProgressSlot");
    _uiCollectionCostumeProgressSlot = BindNode<UiCollectionProgressSlot>("_uiCollectionCostumeProgressSlot");
    _uiBaseMenuTab = BindNode<UiBaseMenuTab>("_uiBaseMenuTab");
    engine::Ref<UiTownCollectionCostumeWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabIndex(index); });
}

void UiTownCollectionCostumeWindow::Open() {
    UiBaseWindow::Open();
    _currentSelectedGrade = ITEM_GRADE_TYPE::MYTHIC;
    // Tab indexes start one below the grade values; OnClickTabIndex adds the 1 back.
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get()) tabs->SetMenuTab(static_cast<int>(ITEM_GRADE_TYPE::MYTHIC) - 1);
    InitialzeData();
    // A negative id means no listener is registered, so opening again without a Quit in between
    // does not add a second one.
    if (_orientationEvent < 0 && !OrientationManager::IsNull()) {
        engine::Ref<UiTownCollectionCostumeWindow> self(this);
        _orientationEvent = OrientationManager::Instance().AddEvent([self] { if (self) self->OnChangeOrientaion(); });
    }
    StartRoutine(LayoutStatGrid(engine::Ref<UiTownCollectionCostumeWindow>(this)));
}

// Undoes what Open set up: pending routines, rows and the orientation listener. The manager may
// already be gone, but the id is reset anyway so that the next Open registers again.
void UiTownCollectionCostumeWindow::Quit() {
    UiBaseWindow::Quit();
    StopAllRoutines();
    if (UiCollectionCostumeController* list = _uiCollecetionContoller.Get()) list->Clear();
    if (_orientationEvent >= 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = -1;
}

void UiTownCollectionCostumeWindow::OnDisplay(bool isActive) {
    UiBaseWindow::OnDisplay(isActive);
    // Hiding the window also cancels a stat grid layout that is still waiting for the end of the
    // frame.
    if (!isActive) StopAllRoutines();
}

void UiTownCollectionCostumeWindow::OnClickTabIndex(int index) {
    // Set before InitialzeData, which filters the groups by this grade.
    _currentSelectedGrade = static_cast<ITEM_GRADE_TYPE>(index + 1);
    InitialzeData();
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get()) tabs->SetMenuTab(index);
}

void UiTownCollectionCostumeWindow::InitialzeData() {
    UiCollectionCostumeController* list = _uiCollecetionContoller.Get();
    if (!list) return;
    CollectionList::EnsureInitialized(*list);
    // AddData only appends, so the previous grade's rows must go first.
    list->ClearDataInstance();
    const TableManager& tables = TableManager::Instance();
    const auto& groups = tables.CollectionGroupTableData()->Infos;
    // Holds pointers into the group table, not copies.
    _collectionDatas.clear();
    _collectionDatas.reserve(groups.size());
    for (const auto& group : groups)
        if (group.grade == static_cast<int32_t>(_currentSelectedGrade)) _collectionDatas.push_back(&group);
    const CollectionHandler& handler = *UserManager::Instance().CostumeCollectionHandler;
    // Complete first, then by completion; equal groups keep the group order so the list never reshuffles.
    std::stable_sort(_collectionDatas.begin(), _collectionDatas.end(), [&](const auto* a, const auto* b) {
        // A negative result puts the first group ahead; 0 falls through to the lower group key.
        const int order = CollectionUtil::CollectionSorter(handler, *a, *b);
        return order != 0 ? order < 0 : a->group < b->group;
    });
    // Rows are added in sorted order, so index i in Groups() and row i of the list mean the same
    // group.
    for (const auto* group : _collectionDatas) list->AddData(*group);
    list->ReloadData(false);
    // These two counts take in all grades, so the first bar reads the same on every tab.
    const int32_t collected = static_cast<int32_t>(UserManager::Instance().CollectionDatas.size());
    const int32_t costumes = static_cast<int32_t>(tables.CostumeTableData()->Infos.size());
    if (UiCollectionProgressSlot* bar = _uiCollectionProgressSlot.Get()) bar->SetProgress(collected, costumes, PROGRESS_FORMAT);
    // This bar reads the rows just added, so it must come after the AddData loop. It covers the
    // selected grade only.
    if (UiCollectionProgressSlot* bar = _uiCollectionCostumeProgressSlot.Get())
        bar->SetProgress(list->GetSetCompleteCount(), list->GetSetCount(), PROGRESS_FORMAT);
    RefreshStats();
}

// Rebuilds the grid from nothing: old slots go back before new ones are spawned. The totals come
// from the whole costume collection, not from the selected grade. A failed spawn ends the loop
// with the slots made so far.
void UiTownCollectionCostumeWindow::RefreshStats() {
    UiUtil::DespawnUiSlots(_statSlotInstances);
    engine::ScrollRect* scroll = _statusScollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    for (const Stat& stat : CollectionUtil::GetCostumeSetAddStats(*UserManager::Instance().CostumeCollectionHandler)) {
        auto* slot = UiUtil::SpawnUiSlot<UiStatSlot>(std::string(STAT_SLOT_NAME), content->Owner().GetTransform());
        if (!slot) return;
        // Each new slot goes in front, so the stats appear in reverse: A, B, C are shown as C, B,
        // A.
        slot->Owner().SetAsFirstSibling();
        slot->SetStats(stat.StatType, stat.Amount);
        _statSlotInstances.emplace_back(slot);
    }
}

std::vector<UiStatSlot*> UiTownCollectionCostumeWindow::StatSlots() const {
    std::vector<UiStatSlot*> slots;
    const engine::ScrollRect* scroll = _statusScollRect.Get();
    const engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return slots;
    // Reads the children and not _statSlotInstances, whose order is the opposite of the one shown.
    for (const auto& child : content->Owner().Children())
        if (auto* slot = child->GetComponent<UiStatSlot>(); slot && child->ActiveSelf()) slots.push_back(slot);
    return slots;
}

// Waits for the end of the frame before reading the grid's width. The Ref is tested after the
// wait, since the window may have gone in the meantime.
engine::Routine UiTownCollectionCostumeWindow::LayoutStatGrid(engine::Ref<UiTownCollectionCostumeWindow> self) {
    co_await CoroutineManager::Waitforendofframe;
    engine::GridLayoutGroup* grid = self ? self->_statusGridLayout.Get() : nullptr;
    const auto* rect = grid ? grid->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) co_return;
    const float width = rect->RectSize().x - static_cast<float>(grid->Padding().Horizontal());
    // Each cell takes half the inner width, rounded up, and keeps its height. A grid 620 wide with
    // 20 of padding gives cells of 300; an inner width of 601 gives 301.
    grid->SetCellSize({std::ceil(width * 0.5f), grid->CellSize().y});
}

// Cancels a layout still waiting before starting another, so that a quick series of turns leaves a
// single one pending.
void UiTownCollectionCostumeWindow::OnChangeOrientaion() {
    StopAllRoutines();
    StartRoutine(LayoutStatGrid(engine::Ref<UiTownCollectionCostumeWindow>(this)));
}
