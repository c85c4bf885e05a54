// The registered card list: its cells, their measured heights, and the detail popup they open.
#include "screens/collection/UiMonsterCardListPopupWindow.h"

#include <algorithm>

#include "data/enums/MonsterCardSetLevel.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Lists the single-card sets the player has completed, with each card's level and stats, and opens
// a detail popup on a click. Opening the window fills the controller with one pooled cell per set
// and reloads the list, which asks the controller for a height and a view per index; heights are
// measured on a hidden copy of the template the views spawn from. Views keep plain pointers to
// cells, so they are cleared when hidden or recycled, while the click and quit callbacks go by
// table id. When the popup quits, the new level is copied into the cell and the visible views are
// redrawn.
constexpr int32_t MAX_CARD_LEVEL = static_cast<int32_t>(MONSTERCARD_SET_LEVEL::LEVEL_5);

int32_t RegisteredLevel(int32_t tableId) {
    const NetMonsterCardData* card = UserManager::Instance().FindMonsterCardData(tableId);
    // A card without a record counts as level 0, which leaves its bar empty.
    return card ? card->level : 0;
}
} // namespace

// ---- UiMonsterCardSingleView ----

void UiMonsterCardSingleView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Keeps its present value when the template gives none; it is the fallback height when the
    // mastery group is not linked.
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::Link(*this, p, "_imageCard", _imageCard, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
    WidgetTemplate::Link(*this, p, "_masterySlider", _masterySlider, ctx);
    WidgetTemplate::Link(*this, p, "_textMasteryLevel", _textMasteryLevel, ctx);
    WidgetTemplate::Link(*this, p, "_acquireText", _acquireText, ctx);
    WidgetTemplate::Link(*this, p, "_masteryGroupTrasnform", _masteryGroupTrasnform, ctx);
}

// Only stores the pointer, and the cell stays the controller's; RefreshCellView does the drawing
// and ClearSlot drops the pointer.
void UiMonsterCardSingleView::SetData(UiMonsterCardSingleCellData* data) { _currentData = data; }

void UiMonsterCardSingleView::RefreshCellView() {
    const UiMonsterCardSingleCellData* data = _currentData;
    if (!data) return;
    const auto sprite = UiUtil::GetRewardSprtie(Reward(REWARD_TYPE::ITEM, data->TableId, 1));
    SetCardImage(sprite ? sprite->ImageName() : std::string());
    SetCardLevel(data->MonsterCardLevel);
    SetAquireStat(data->IsAquired, CollectionUtil::GetCardSingleSetId(data->TableId), data->MonsterCardLevel);
}

void UiMonsterCardSingleView::SetCardImage(std::string_view sprite) {
    if (engine::Image* image = _imageCard.Get()) image->SetSprite(std::string(sprite));
}

void UiMonsterCardSingleView::SetCardLevel(int32_t level) {
    if (engine::Label* text = _textMasteryLevel.Get()) text->SetText(engine::Format("{0}", level));
    // Divided as floats, since integer division would give 0 for every level below the maximum.
    // Half the maximum gives 0.5, and a level above it leaves the bar full while the label shows
    // the real number. No change listeners run.
    if (engine::Slider* bar = _masterySlider.Get())
        bar->SetValueWithoutNotify(std::clamp(static_cast<float>(level) / static_cast<float>(MAX_CARD_LEVEL), 0.f, 1.f));
}

void UiMonsterCardSingleView::SetAquireStat(bool isAcquired, int32_t groupId, int32_t level) {
    if (engine::Label* text = _acquireText.Get())
        text->SetText(engine::Format(isAcquired ? ACQUIRCE_TEXT_FORMAT : NORAML_TEXT_FORMAT, GetAcquieText(groupId, level)));
}

// The level is used directly as the set level to look up; a pair without stats gives an empty
// string.
std::string UiMonsterCardSingleView::GetAcquieText(int32_t groupId, int32_t level) {
    const auto stats = Extensions::FindMonsterCardLevelStats(static_cast<MONSTERCARD_SET_LEVEL>(level), groupId);
    return stats ? UiUtil::CollectionStatText(*stats, "{0} + {1}\n") : std::string();
}

void UiMonsterCardSingleView::ClearSlot() {
    SetCardImage({});
    _currentData = nullptr;
    // Views are reused, so a listener left here would open the card the view showed before.
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
}

// The height is the fixed part plus the stat text: 80 and a text of 30 give 110, and 80 alone
// without stats. It resizes this view and overwrites its text, so it is meant for the hidden
// measuring copy, not for a row on screen.
float UiMonsterCardSingleView::GetCaculateCellSize(UiBaseCellData* data, float contentSize) {
    const auto* cell = dynamic_cast<const UiMonsterCardSingleCellData*>(data);
    const engine::RectTransform* fixed = _masteryGroupTrasnform.Get();
    const float fixedHeight = fixed ? fixed->RectSize().y : CellSize;
    engine::Label* text = _acquireText.Get();
    if (!cell || !text) return fixedHeight;
    // Measured at the width the stat text gets in a cell of the list's width.
    if (engine::RectTransform* rect = CachedRectTransform()) rect->SetSizeDelta({contentSize, rect->SizeDelta().y});
    const std::string stats = GetAcquieText(CollectionUtil::GetCardSingleSetId(cell->TableId), cell->MonsterCardLevel);
    text->SetText(stats);
    return (stats.empty() ? 0.f : text->PreferredHeight()) + fixedHeight;
}

std::string UiMonsterCardSingleView::LevelText() const {
    const engine::Label* text = _textMasteryLevel.Get();
    return text ? text->Text() : std::string();
}

float UiMonsterCardSingleView::LevelBar() const {
    const engine::Slider* bar = _masterySlider.Get();
    return bar ? bar->Value() : 0.f;
}

std::string UiMonsterCardSingleView::StatText() const {
    const engine::Label* text = _acquireText.Get();
    return text ? text->Text() : std::string();
}

std::string UiMonsterCardSingleView::CardImage() const {
    const engine::Image* image = _imageCard.Get();
    return image ? image->Sprite() : std::string();
}

// ---- UiMonsterCardSingleConstroller ----

void UiMonsterCardSingleConstroller::OnStart() {
    CollectionList::EnsureInitialized(*this);
}

void UiMonsterCardSingleConstroller::OnDestroy() {
    ClearDataInstance();
    BaseCellController::OnDestroy();
}

UiMonsterCardSingleView* UiMonsterCardSingleConstroller::Template() {
    return CollectionList::Load(_monsterCardView, UiMonsterCardSingleView::TEMPLATE_NAME, Owner());
}

float UiMonsterCardSingleConstroller::GetCellSize(int dataIndex) {
    UiMonsterCardSingleView* tmpl = Template();
    engine::RecyclingScrollList* list = ScrollRectEx();
    // Without the template or the list nothing can be measured, so the base class decides the
    // size.
    if (!tmpl || !list) return BaseCellController::GetCellSize(dataIndex);
    return tmpl->GetCaculateCellSize(FindData(dataIndex), CollectionList::ContentWidth(*list));
}

engine::RecyclingCellView* UiMonsterCardSingleConstroller::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    // Template() is also called for its effect: it fills _monsterCardView.spawn, which the next
    // line spawns from.
    if (!list || !Template()) return nullptr;
    auto* view = dynamic_cast<UiMonsterCardSingleView*>(list->GetCellView(_monsterCardView.spawn));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    view->SetData(Cell(dataIndex));
    view->RefreshCellView();
    return view;
}

// Hiding a view clears its data pointer and listeners, so showing it has to bind both again, even
// though SetCellView has already set the data once.
void UiMonsterCardSingleConstroller::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    auto* cell = dynamic_cast<UiMonsterCardSingleView*>(&view);
    if (!cell) return;
    if (!view.active) {
        cell->ClearSlot();
        return;
    }
    UiMonsterCardSingleCellData* data = Cell(view.dataIndex);
    cell->SetData(data);
    cell->RefreshCellView();
    engine::Button* button = cell->GetButton();
    if (!data || !button) return;
    // A view can become visible more than once; without this, listeners would add up and one click
    // would open the popup several times.
    button->OnClick().RemoveAllListeners();
    engine::Ref<UiMonsterCardSingleConstroller> self(this);
    const int32_t tableId = data->TableId;
    // The cell is looked up by id at click time, because a captured pointer could by then refer to
    // a cell that was returned to the pool or reused.
    button->OnClick().AddListener([self, tableId] {
        if (!self) return;
        for (int i = 0; i < self->GetDataCount(); ++i)
            if (const UiMonsterCardSingleCellData* c = self->Cell(i); c && c->TableId == tableId) {
                self->OnClickCard(*c);
                return;
            }
    });
}

void UiMonsterCardSingleConstroller::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseCellController::OnCellViewWillRecycle(view);
    // Drops the pointer and listeners before the view serves another row.
    if (auto* cell = dynamic_cast<UiMonsterCardSingleView*>(&view)) cell->ClearSlot();
}

void UiMonsterCardSingleConstroller::OnClickCard(const UiMonsterCardSingleCellData& data) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiLobbyMonsterCardPopupWindow* popup = root ? root->UiLobbyMonsterCardPopupWindow() : nullptr;
    if (!popup) return;
    engine::Ref<UiMonsterCardSingleConstroller> self(this);
    // By id, not by the cell: the cells go back to the pool when the list closes first.
    const int32_t tableId = data.TableId;
    popup->SetQuitCallBack([self, tableId] { if (self) self->RefreshCardView(tableId); });
    // The record is fetched anew, so the popup gets the user's current data and not the level
    // copied into the cell.
    popup->SetMosterCardData(UserManager::Instance().FindMonsterCardData(tableId));
    popup->SetMonsterCardData(tableId);
    // Over the window that opened it, which may share its layer.
    popup->Owner().SetAsLastSibling();
    popup->Open();
}

// Brings the cells in line with the user's record after the detail popup quits. A cell at level 2
// with a record at 3 becomes 3 and the visible views are redrawn; if both are 3, nothing is
// redrawn. With the list already closed and cleared there is no cell to match, and the call does
// nothing.
void UiMonsterCardSingleConstroller::RefreshCardView(int32_t tableId) {
    const NetMonsterCardData* card = UserManager::Instance().FindMonsterCardData(tableId);
    if (!card) return;
    bool changed = false;
    for (UiBaseCellData* entry : DataList())
        if (auto* cell = dynamic_cast<UiMonsterCardSingleCellData*>(entry); cell && cell->TableId == tableId &&
                                                                             cell->MonsterCardLevel != card->level) {
            cell->MonsterCardLevel = card->level;
            changed = true;
        }
    if (!changed) return;
    // Views off screen need no redraw, since SetCellView reads the cell when they are next bound.
    if (engine::RecyclingScrollList* list = ScrollRectEx()) list->RefreshActiveCellViews();
}

void UiMonsterCardSingleConstroller::Clear() {
    CollectionList::ClearList(*this);
}

std::vector<UiMonsterCardSingleView*> UiMonsterCardSingleConstroller::Views() const {
    return CollectionList::ViewsInOrder<UiMonsterCardSingleView>(_scrollRectEx.Get());
}

// ---- UiMonsterCardListPopupWindow ----

void UiMonsterCardListPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _controller = BindNode<UiMonsterCardSingleConstroller>("_controller");
    // The listener holds a Ref and tests it, so a click after the window is destroyed does
    // nothing.
    engine::Ref<UiMonsterCardListPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiMonsterCardListPopupWindow::Open() {
    UiPopupWindow::Open();
    Owner().SetAsLastSibling();
    // Filled on every opening, because Quit empties the list and levels may have changed since.
    InitilzeCardData();
}

void UiMonsterCardListPopupWindow::InitilzeCardData() {
    UiMonsterCardSingleConstroller* list = _controller.Get();
    if (!list) return;
    CollectionList::EnsureInitialized(*list);
    // Returns the cells of an earlier fill first; otherwise filling twice would list every card
    // twice.
    list->ClearDataInstance();
    const auto* sets = TableManager::Instance().MonsterCardTableSetData();
    for (const int groupId : UserManager::Instance().CardCollectionHandler->GetCompleteGroupIds()) {
        const auto* row = sets->TryFindData(groupId);
        // Passes over groups the table does not know, sets of several cards, and empty sets, which
        // also makes the front() below valid.
        if (!row || row->set_type == MONSTER_CARD_SET_TYPE::MULTIPLE || row->set_list.empty()) continue;
        auto* cell = list->GetInstance<UiMonsterCardSingleCellData>();
        // A pooled cell can still carry the values of its previous use.
        cell->ClearData();
        // Selects the NORAML_TEXT_FORMAT wording for the stat text in this list.
        cell->IsAquired = false;
        cell->TableId = row->set_list.front();
        cell->MonsterCardLevel = RegisteredLevel(cell->TableId);
        list->AddCellData(cell);
    }
    // Reloaded once, after all cells are in, so the list sizes itself from the full set.
    list->ReloadData(false);
}

void UiMonsterCardListPopupWindow::Quit() {
    UiPopupWindow::Quit();
    // Returns the cells to the pool; a detail popup still open can quit later, and its callback
    // then finds no matching cell.
    if (UiMonsterCardSingleConstroller* list = _controller.Get()) list->Clear();
}
