// The tower window: the floor list built from the tower table, the jump to the current floor, the rewards and
// the try.
#include "screens/tower/UiInfinityTowerWindow.h"

#include <algorithm>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/anim/Ease.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/quest/QuestUtil.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Shows the tower's floors as a scrolling list, with the name and rewards of the player's floor
// beside it, and starts the battle for that floor. Open first fills the controller with one entry
// per table row, then Refresh scrolls to the player's floor and updates the details. The list asks
// the controller for row views, and each row compares its own floor with the player's current one
// to choose its look. Reward slots come from a pool and go back to it before new ones are shown.
constexpr float kJumpSeconds = 2.0f;
} // namespace

// ---- row ----

void UiInfinityTowerCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The present value serves as the default, so a template without this setting keeps the row's
    // size.
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::Link(*this, p, "_textFloor", _textFloor, ctx);
    WidgetTemplate::LinkList(*this, p, "_stateInetances", _stateInetances, ctx);
}

void UiInfinityTowerCellView::SetState(int state) {
    _state = static_cast<STATE_TYPE>(state);
    // The position in the list is the state's number, so the order of the objects in the template
    // must match STATE_TYPE. A number without an object switches them all off.
    for (size_t i = 0; i < _stateInetances.size(); ++i)
        if (engine::SceneObject* object = _stateInetances[i].Get()) object->SetActive(static_cast<int>(i) == state);
}

void UiInfinityTowerCellView::RefreshCellView() {
    BaseCellView::RefreshCellView();
    // A row without data keeps the text and state it had.
    if (!_cachedTowerCellData || !_cachedTowerCellData->TowerData) return;
    const int32_t idx = _cachedTowerCellData->TowerData->idx;
    if (engine::Label* label = _textFloor.Get()) label->SetText(engine::Format(FLOOR_FORMAT, idx));
    const int32_t current = UserManager::Instance().GetCurrentInfiniteTowerIndex();
    STATE_TYPE state = STATE_TYPE::HIGH;
    // With the current floor at 40, row 41 is HIGH, row 40 CURRENT and row 39 LOWER.
    if (idx == current) state = STATE_TYPE::CURRENT;
    else if (idx < current) state = STATE_TYPE::LOWER;
    SetState(static_cast<int>(state));
}

// ---- controller ----

void UiInfinityTowerCellController::ApplyTemplateSettings(const engine::TemplateValue& p,
                                                          engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    if (const std::string row = p.GetString("_uiInfinityCellView"); !row.empty()) {
        // An unknown name is reported and leaves the row template as it was; if none was set,
        // SetCellView has nothing to build rows from and returns null.
        if (auto tmpl = ctx.FindTemplate(row)) _uiInfinityCellView = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("UiInfinityTowerCellController: no template node \"" + row + "\"");
    }
}

void UiInfinityTowerCellController::AddCellData(const InfiniteTowerTable::InfiniteTowerData* data) {
    auto* entry = GetInstance<UiInfinityTowerCellData>();
    // Passes the address of the table's row rather than a copy, so the table must stay in place
    // while the list uses the entry.
    entry->SetTowerData(data);
    AddData(entry);
}

void UiInfinityTowerCellController::JumpToIndex(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    // The empty list must be ruled out first, since the clamp below would otherwise get an upper
    // bound of -1, below its lower bound.
    if (!list || GetDataCount() == 0) return;
    // The index is computed from the floor number; a new player's floor 1 lands one past the list's end.
    const int index = std::clamp(dataIndex, 0, GetDataCount() - 1);
    list->JumpToDataIndex(index, 0.5f, 0.0f, true, engine::Ease::IN_OUT_SINE, kJumpSeconds);
}

engine::RecyclingCellView* UiInfinityTowerCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_uiInfinityCellView) return nullptr;
    auto* view = dynamic_cast<UiInfinityTowerCellView*>(list->GetCellView(_uiInfinityCellView));
    if (!view) return nullptr;
    // The data must be set before the refresh, which reads the floor from it.
    view->SetData(dynamic_cast<UiInfinityTowerCellData*>(FindData(dataIndex)));
    view->RefreshCellView();
    return view;
}

// ---- window ----

void UiInfinityTowerWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _controller = BindNode<UiInfinityTowerCellController>("controller");
    _textFloor = BindNode<engine::Label>("textFloor");
    _textBattlePoint = BindNode<engine::Label>("textBattlePoint", true);
    _itemSlotLayout = BindNode<engine::LayoutGroup>("itemSlotLayout");
    engine::Ref<UiInfinityTowerWindow> self(this);
    if (auto* button = BindNode<engine::Button>("buttonTry", true))
        button->OnClick().AddListener([self] { if (self) self->OnClickTryInfinity(); });
    if (UiInfinityTowerCellController* controller = _controller.Get()) controller->Initialized();
}

void UiInfinityTowerWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, TITLE);
    // The list must be filled before Refresh, which limits its jump to the number of entries.
    InitializeCellData();
    Refresh();
}

void UiInfinityTowerWindow::InitializeCellData() {
    UiInfinityTowerCellController* controller = _controller.Get();
    if (!controller) return;
    // Without this, opening the window again would add the floors a second time.
    controller->ClearDataInstance();
    const auto& rows = TableManager::Instance().InfiniteTowerTableData()->Infos;
    // Added from the last table row to the first, so the table's last row stands at the top of the
    // list.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) controller->AddCellData(&*it);
    controller->ReloadData(false);
    // Starts at the bottom end of the list, from where the jump in Refresh then scrolls to the
    // player's floor.
    if (engine::RecyclingScrollList* list = controller->ScrollRectEx())
        list->SetScrollPositionImmediately(list->ScrollSize());
}

void UiInfinityTowerWindow::Refresh() {
    const int count = static_cast<int>(TableManager::Instance().InfiniteTowerTableData()->Infos.size());
    int floor = UserManager::Instance().GetCurrentInfiniteTowerIndex();
    // A floor at or past the row count is held at the last but one: with 100 rows, floor 100 is
    // treated as 99.
    if (floor >= count) floor = count - 1;
    if (UiInfinityTowerCellController* controller = _controller.Get()) {
        // Repeats the clamp of JumpToIndex to record where the list really goes, or -1 when it is
        // empty. With 100 rows, floor 40 gives 61, while floor 1 gives 100, which is cut to 99.
        _lastJumpIndex = controller->GetDataCount() == 0 ? -1 : std::clamp(count + 1 - floor, 0, controller->GetDataCount() - 1);
        controller->JumpToIndex(count + 1 - floor);
        // Rows already on show don't follow the current floor by themselves, so they choose their
        // state again here.
        if (engine::RecyclingScrollList* list = controller->ScrollRectEx()) list->RefreshActiveCellViews();
    }
    SetTowerFloor(floor);
}

void UiInfinityTowerWindow::SetTowerFloor(int floor) {
    const InfiniteTowerTable::InfiniteTowerData* row = TableUtil::FindInfinityTowerData(floor);
    // A floor without a table row leaves the previous name and rewards in place.
    if (!row) return;
    if (engine::Label* label = _textFloor.Get()) label->SetText(row->name);
    if (engine::Label* label = _textBattlePoint.Get()) label->SetText({});
    SetRewards(row->reward_list);
}

void UiInfinityTowerWindow::SetRewards(const std::vector<Reward>& rewards) {
    // The old slots go back to the pool first, so calling this again replaces the rewards instead
    // of adding to them.
    ClearSlotInstance();
    for (const Reward& reward : rewards) AddItemSlot(reward);
}

void UiInfinityTowerWindow::AddItemSlot(const Reward& reward) {
    engine::LayoutGroup* layout = _itemSlotLayout.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiItemSlot>(std::string(ITEM_SLOT_NAME), layout->GetTransform());
    // A reward whose slot can't be spawned is left out, and the others are still shown.
    if (!slot) return;
    UiUtil::ApplyItemSlotIcon(*slot, reward);
    _slotInstances.emplace_back(slot);
}

void UiInfinityTowerWindow::ClearSlotInstance() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : _slotInstances)
        if (UiItemSlot* slot = ref.Get()) {
            // Emptied before it returns to the pool, so its next user doesn't get this reward's
            // content.
            slot->ClearSlot();
            pools.DespawnUiPrefab(&slot->Owner().GetTransform());
        }
    _slotInstances.clear();
}

void UiInfinityTowerWindow::OnClickTryInfinity() {
    UserManager& user = UserManager::Instance();
    const int floor = user.GetCurrentInfiniteTowerIndex();
    // When the player's floor equals the row count, only the message appears: no try is counted
    // and the window stays open.
    if (static_cast<int>(TableManager::Instance().InfiniteTowerTableData()->Infos.size()) == floor) {
        UiUtil::SetSimpleMessage(TOP_FLOOR_TEXT);
        return;
    }
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::INFINITY_TOWER_TRY, 1);
    // The battle's type and floor are set before the battle UI opens, so they are in place by
    // then.
    user.SetBattleInfo(BATTLE_TYPE::INFINITE_TOWER, floor);
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenBattleUi();
    // The window closes even when there is no main UI controller to open the battle UI.
    Quit();
}
