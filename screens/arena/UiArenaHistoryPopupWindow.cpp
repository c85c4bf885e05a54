// The arena history popup: the request, its states, and the recycled cells of the fights.
#include "screens/arena/UiArenaHistoryPopupWindow.h"

#include <algorithm>

#include "core/atlas/AtlasManager.h"
#include "core/time/TimeManager.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetArenaRequests.h"
#include "player/UserManager.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Shows the player's past arena fights in a popup. Opening it sets the loading state and sends a
// request; the reply switches to the empty or normal state and hands the fights to the cell
// controller. The controller puts each fight into a data cell and reloads the scroll list, and
// SetCellView supplies a recycled view filled from the player's side of the fight. Quitting clears
// the cells again. States and arrows both work by activating one object of a linked list and
// deactivating the others.
void ShowOne(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (engine::SceneObject* o = objects[i].Get()) o->SetActive(static_cast<int>(i) == index);
}
// A sprite the lobby atlas doesn't have clears the image's name, so a recycled cell doesn't keep
// the icon of an earlier fight.
void SetIcon(const engine::Ref<engine::Image>& image, const char* sprite) {
    engine::Image* i = image.Get();
    if (!i) return;
    const auto found = AtlasManager::Instance().GetSprite(SPRITE_ATLAS_TYPE::Lobby, sprite);
    i->SetSprite(found ? found->ImageName() : std::string());
}
// Rich text is switched off before the text is set, so markup characters in a player's name show
// as typed.
void SetPlainText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get()) {
        l->SetSupportRichText(false);
        l->SetText(text);
    }
}
std::string TextOf(const engine::Ref<engine::Label>& label) {
    const engine::Label* l = label.Get();
    return l ? l->Text() : std::string();
}
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    const engine::Image* i = image.Get();
    return i ? i->Sprite() : std::string();
}
} // namespace

// ---- UiArenaHistoryCellView ----

void UiArenaHistoryCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "labelMyName", _labelMyName, ctx);
    WidgetTemplate::Link(*this, p, "labelOtherName", _labelOtherName, ctx);
    WidgetTemplate::Link(*this, p, "myWinIcon", _myWinIcon, ctx);
    WidgetTemplate::Link(*this, p, "otherWinIcon", _otherWinIcon, ctx);
    WidgetTemplate::Link(*this, p, "labelRegDate", _labelRegDate, ctx);
    // The order in the template must follow the numbering of ARROW_STATE, since the state's number
    // is used as the index into this list.
    WidgetTemplate::LinkList(*this, p, "arrowInstance", _arrowInstance, ctx);
}

void UiArenaHistoryCellView::SetArrowState(ARROW_STATE state) { ShowOne(_arrowInstance, static_cast<int>(state)); }

// Fills the view from the side of `pid`: its name and result go to the "my" widgets, the
// opponent's to the "other" ones. Null data, data of another type or a cell without HasData leaves
// the view as it was.
void UiArenaHistoryCellView::SetData(UiBaseCellData* data, int64_t pid) {
    auto* cell = dynamic_cast<UiArenaHistoryCellData*>(data);
    if (!cell || !cell->HasData) return;
    const NetArenaHistoryData& fight = cell->ArenaHistoryData;
    // With win_flag 1, an attacking `pid` gets img_pvp_win on its own side and a defending one
    // img_pvp_lose; any other flag value swaps the two.
    const bool won = fight.win_flag == 1;
    const bool attacker = fight.attacker_pid == pid;
    if (attacker) {
        SetArrowState(ARROW_STATE::RIGHT);
        SetIcon(_myWinIcon, won ? "img_pvp_win" : "img_pvp_lose");
        SetIcon(_otherWinIcon, won ? "img_pvp_lose" : "img_pvp_win");
    } else if (fight.defender_pid == pid) {
        // win_flag tells whether the attacker won.
        SetArrowState(ARROW_STATE::LEFT);
        SetIcon(_myWinIcon, won ? "img_pvp_lose" : "img_pvp_win");
        SetIcon(_otherWinIcon, won ? "img_pvp_win" : "img_pvp_lose");
    }
    SetPlainText(_labelMyName, attacker ? fight.attacker_name : fight.defender_name);
    SetPlainText(_labelOtherName, attacker ? fight.defender_name : fight.attacker_name);
    if (engine::Label* label = _labelRegDate.Get()) label->SetText(TimeManager::GetReceiveDateTimeText(fight.reg_date));
}

std::string UiArenaHistoryCellView::MyName() const { return TextOf(_labelMyName); }
std::string UiArenaHistoryCellView::OtherName() const { return TextOf(_labelOtherName); }
std::string UiArenaHistoryCellView::MyIcon() const { return SpriteOf(_myWinIcon); }
std::string UiArenaHistoryCellView::OtherIcon() const { return SpriteOf(_otherWinIcon); }
std::string UiArenaHistoryCellView::RegDate() const { return TextOf(_labelRegDate); }

// The reverse of SetArrowState: the index of the first active arrow object is the state, and no
// active object gives nullopt.
std::optional<UiArenaHistoryCellView::ARROW_STATE> UiArenaHistoryCellView::Arrow() const {
    for (size_t i = 0; i < _arrowInstance.size(); ++i)
        if (const engine::SceneObject* o = _arrowInstance[i].Get(); o && o->ActiveSelf()) return static_cast<ARROW_STATE>(i);
    return std::nullopt;
}

// ---- UiArenaHistoryCellController ----

void UiArenaHistoryCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
}

void UiArenaHistoryCellController::OnStart() {
    Initialized();
    if (engine::RecyclingScrollList* list = ScrollRectEx()) list->ReloadData();
}

// Routines are stopped and the data cells cleared before the base class tears down its own part.
void UiArenaHistoryCellController::OnDestroy() {
    StopAllRoutines();
    ClearDataInstance();
    BaseCellController::OnDestroy();
}

// Replaces all cells with the given fights and keeps the scroll position as far as it can. Without
// a scroll list the data is still stored, but nothing is reloaded.
void UiArenaHistoryCellController::SetDataList(const std::vector<NetArenaHistoryData>& list) {
    // The same setup call as in OnStart, made here when the scroll list is missing or not yet
    // initialized, so data may be set before OnStart has run.
    if (!ScrollRectEx() || !ScrollRectEx()->Initialized()) Initialized();
    ClearDataInstance();
    for (const NetArenaHistoryData& fight : list) {
        auto* cell = GetInstance<UiArenaHistoryCellData>();
        cell->ArenaHistoryData = fight;
        // SetData skips a cell whose HasData is not set, so the flag has to go with the fight.
        cell->HasData = true;
        cell->CellSize = UiArenaHistoryCellData::CELL_SIZE;
        AddData(cell);
    }
    engine::RecyclingScrollList* scroll = ScrollRectEx();
    if (!scroll) return;
    // Read before the reload below, while the index still describes the old cells; a negative
    // index counts as 0.
    const int end = std::max(0, scroll->EndCellViewIndex());
    _prevScrollValue = scroll->ScrollPosition();
    const int count = GetDataCount();
    // Kept where the list was before the new fights came, as far as the new list reaches.
    scroll->ReloadData(end == 0 || count == 0 ? 1.f : 1.f - static_cast<float>(end) / static_cast<float>(count));
    // With end 4 and 10 fights, the reload gets 1 - 4/10 = 0.6 and the jump goes to index 4. The
    // min keeps the index valid when the new list is shorter: with 3 fights it goes to 2, the
    // last.
    if (count > 0) scroll->JumpToDataIndex(std::min(end, count - 1));
}

// Supplies the view for one data index. Returns null when there is no scroll list, the cell
// template can't be loaded or the view is of another type.
engine::RecyclingCellView* UiArenaHistoryCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return nullptr;
    // The template is loaded on the first call and kept for later cells; a failed load is tried
    // again on the next call.
    if (!_cellTemplate) {
        UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(CELL_VIEW_NAME);
        if (!tmpl) return nullptr;
        _cellTemplate = engine::SpawnTemplate::FromTemplate(tmpl);
    }
    auto* view = dynamic_cast<UiArenaHistoryCellView*>(list->GetCellView(_cellTemplate));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    // Views are reused for different fights, so the data is set anew on each call.
    view->SetData(FindData(dataIndex), UserManager::Instance().Pid);
    return view;
}

void UiArenaHistoryCellController::RemoveCellIndex(int index) {
    // With 3 cells, indices 0 to 2 are accepted; others are ignored.
    if (index < 0 || index >= GetDataCount()) return;
    RemoveAt(index);
    ResizeScroller();
}

void UiArenaHistoryCellController::Clear() {
    StopAllRoutines();
    ClearDataInstance();
    // The reload is skipped for a list that isn't initialized, as the popup may quit before its
    // list was ever set up.
    if (engine::RecyclingScrollList* list = ScrollRectEx(); list && list->Initialized()) list->ReloadData();
}

std::vector<UiArenaHistoryCellView*> UiArenaHistoryCellController::Views() const {
    std::vector<UiArenaHistoryCellView*> views;
    const engine::RecyclingScrollList* list = _scrollRectEx.Get();
    if (!list) return views;
    for (engine::RecyclingCellView* view : list->ActiveCellViews())
        if (auto* cell = dynamic_cast<UiArenaHistoryCellView*>(view)) views.push_back(cell);
    return views;
}

// ---- UiArenaHistoryPopupWindow ----

void UiArenaHistoryPopupWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiPopupWindow::ApplyTemplateSettings(p, ctx);
    // Must be listed in the order of STATE_TYPE, because SetState uses the state's number as the
    // index.
    WidgetTemplate::LinkList(*this, p, "stateInstances", _stateInstances, ctx);
}

void UiArenaHistoryPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _uiArenaHistoryCellController = BindNode<UiArenaHistoryCellController>("uiArenaHistoryCellController");
    // The listener holds a Ref and tests it before the call, so a click after the window is gone
    // does nothing.
    engine::Ref<UiArenaHistoryPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiArenaHistoryPopupWindow::Open() {
    UiPopupWindow::Open();
    // Opened over the arena screen, which shares its canvas.
    Owner().SetAsLastSibling();
    Initialize();
}

void UiArenaHistoryPopupWindow::Initialize() {
    UiPopupWindow::Initialize();
    // Set before the request goes out, so that the state chosen by the reply can't be overwritten
    // by LOADING.
    SetState(STATE_TYPE::LOADING);
    engine::Ref<UiArenaHistoryPopupWindow> self(this);
    // The popup may be destroyed while the request is under way; the Ref then gives null and the
    // reply is dropped.
    NetGetArenaHistoryList::Take()->Send([self](NetGetArenaHistoryList& reply) {
        if (UiArenaHistoryPopupWindow* popup = self.Get()) popup->OnGetArenaHistoryList(reply);
    });
}

// Ends the loading phase on either outcome, then picks the state. Only a reply with fights reaches
// the cell controller.
void UiArenaHistoryPopupWindow::OnGetArenaHistoryList(NetGetArenaHistoryList& reply) {
    InitializeFinish();
    // A request without a reply shows as no fights rather than loading for ever.
    if (reply.Failed() || reply.list.empty()) {
        SetState(STATE_TYPE::EMPTY);
        return;
    }
    SetState(STATE_TYPE::NORMAL);
    if (UiArenaHistoryCellController* list = _uiArenaHistoryCellController.Get()) list->SetDataList(reply.list);
}

void UiArenaHistoryPopupWindow::Quit() {
    UiPopupWindow::Quit();
    // The empty state doesn't touch the cells, so fights left here would still be in the list
    // after a later opening with no results.
    if (UiArenaHistoryCellController* list = _uiArenaHistoryCellController.Get()) list->Clear();
}

// Keeps the stored state and the visible object in step; a number outside the linked list would
// hide every state object.
void UiArenaHistoryPopupWindow::SetState(STATE_TYPE state) {
    _state = state;
    ShowOne(_stateInstances, static_cast<int>(state));
}
