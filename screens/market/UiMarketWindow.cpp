// The browse tab: the category buttons and strip, the category request, the rows grouped from its reply, and the
// level lines of an expanded equipment row, each opening the goods list.
#include "screens/market/UiMarketWindow.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetMarketRequests.h"
#include "player/extensions/ExtensionsText.h"
#include "player/market/MarketRules.h"
#include "screens/market/UiMarketGoods.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// A null reference is skipped, so a node that was not linked leaves the rest of the widget
// working.
void SetLabel(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) l->SetText(std::string(text));
}

// A missing sprite is passed on as an empty name rather than skipped, so a reused image is not
// left showing the previous goods.
void SetSprite(const engine::Ref<engine::Image>& image, const std::optional<engine::AtlasSprite>& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite ? sprite->ImageName() : std::string());
}

// Shared by a row's detail button and by the level lines. Level 0 stands for goods that are not
// split by level. The options are set before Open so that the popup already holds them when it
// opens.
void OpenGoodsList(int tableId, int level) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiMarketGoodsListPopupWindow* popup = root ? root->UiMarketGoodsListPopupWindow() : nullptr;
    if (!popup) return;
    // The chosen order stays with the rows; the list asks in the server's default order.
    popup->SetGetListOption(tableId, level, 0);
    popup->Open();
}

/// The goods type a row of `category` shows, or MAX when its id has no table row (an outdated client).
GOODS_TYPE KnownGoods(MARKET_CATEGORY category, int32_t id) {
    // The category's kind picks the one table that is searched, so an id counts as known only if
    // it exists in that table; a hit in another table does not help.
    switch (MarketRules::KindOf(category)) {
    case MarketRules::CATEGORY_KIND::EQUIPMENT:
        return TableUtil::FindEquipmentTableData(id) ? GOODS_TYPE::EQUIPMENT : GOODS_TYPE::MAX;
    case MarketRules::CATEGORY_KIND::COSTUME:
        return TableUtil::FindCostumeTableData(id) ? GOODS_TYPE::COSTUME : GOODS_TYPE::MAX;
    case MarketRules::CATEGORY_KIND::ITEM: return TableUtil::FindItemTableData(id) ? GOODS_TYPE::ITEM : GOODS_TYPE::MAX;
    }
    // Reached only when KindOf gives a kind without a case above; such goods are treated as
    // unknown.
    return GOODS_TYPE::MAX;
}

// GOODS_TYPE::MAX, the mark for unknown goods, falls to the default, so SetData asks for its icon
// with REWARD_TYPE::NONE.
REWARD_TYPE RewardOf(GOODS_TYPE type) {
    switch (type) {
    case GOODS_TYPE::EQUIPMENT: return REWARD_TYPE::EQUIPMENT;
    case GOODS_TYPE::COSTUME: return REWARD_TYPE::COSTUME;
    case GOODS_TYPE::ITEM: return REWARD_TYPE::ITEM;
    default: return REWARD_TYPE::NONE;
    }
}

} // namespace

// ---- small widgets ----

void UiMarketSubCategorySlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseDynamicMenuSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "label", _label, ctx);
}

// functionValue must be the integer form of a MARKET_CATEGORY, which is what
// OnClickEquipTypeButton hands to AddSubTab. It is cast back without a range check.
void UiMarketSubCategorySlot::SetData(std::string_view text, int functionValue) {
    SetLabel(_label, text);
    CachedMarketCategory = static_cast<MARKET_CATEGORY>(functionValue);
}

// MAX marks the slot as holding no category, so a reused slot does not keep the one it had before.
void UiMarketSubCategorySlot::ClearSlot() {
    SetLabel(_label, "");
    CachedMarketCategory = MARKET_CATEGORY::MAX;
}

void UiMarketSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_labelSubCategory", _labelSubCategory, ctx);
    WidgetTemplate::Link(*this, p, "_detailInstance", _detailInstance, ctx);
}

// An empty text also hides the detail object; ResetCategorySlot relies on this to blank the slots.
void UiMarketSlot::SetSubCategory(std::string_view text) {
    SetLabel(_labelSubCategory, text);
    if (engine::SceneObject* detail = _detailInstance.Get()) detail->SetActive(!text.empty());
}

void UiMarketLevelGoodsSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "imageGrade", _imageGrade, ctx);
    WidgetTemplate::Link(*this, p, "labelName", _labelName, ctx);
    WidgetTemplate::Link(*this, p, "labelCount", _labelCount, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
}

void UiMarketLevelGoodsSlot::SetImageIcon(const std::string& sprite) {
    if (engine::Image* icon = _imageIcon.Get()) icon->SetSprite(sprite);
}

void UiMarketLevelGoodsSlot::SetImageGrade(int grade) { SetSprite(_imageGrade, UiUtil::GetEquipmentGradeSlot(grade)); }

// Level 0 means the goods have no level, so only the name is formatted; for any other level the
// level is the first format argument and the name the second.
void UiMarketLevelGoodsSlot::SetGoodsText(std::string_view name, int level) {
    SetLabel(_labelName, level == 0 ? engine::Format(TEXT_FORMAT, name) : engine::Format(HASLEVEL_TEXT_FORMAT, level, name));
}

void UiMarketLevelGoodsSlot::SetListCount(int count) {
    SetLabel(_labelCount, engine::Format(UiMarketInfoCellView::COUNT_FORMAT, count));
}

// The click listener carries the id and level of the line it was made for. Dropping it keeps a
// reused line from opening the goods list of its earlier entry.
void UiMarketLevelGoodsSlot::ClearSlot() {
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
}

// ---- row ----

void UiMarketInfoCellData::ClearData() {
    UiBaseExpandCellData::ClearData();
    // The reset matters because AddData adds to Count and appends to InfoList; a row used again
    // without it would carry over the old totals and level entries.
    AttrId = Level = Count = 0;
    LowPrice = 0;
    Category = MARKET_CATEGORY::MAX;
    InfoList.clear();
}

void UiMarketInfoCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    CellSize = p.GetFloat("CellSize", COLLAPSED_SIZE);
    WidgetTemplate::Link(*this, p, "_imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "_labelName", _labelName, ctx);
    WidgetTemplate::Link(*this, p, "_labelPrice", _labelPrice, ctx);
    WidgetTemplate::Link(*this, p, "_lableCount", _lableCount, ctx);
    WidgetTemplate::Link(*this, p, "_lableDetail", _lableDetail, ctx);
    WidgetTemplate::Link(*this, p, "_expandToggle", _expandToggle, ctx);
    WidgetTemplate::Link(*this, p, "_detailButton", _detailButton, ctx);
    WidgetTemplate::Link(*this, p, "_verticalLayout", _verticalLayout, ctx);
    WidgetTemplate::LinkList(*this, p, "_stateInstances", _stateInstances, ctx);
    engine::Ref<UiMarketInfoCellView> self(this);
    // The toggle is looked up inside the callback, once the build is done, rather than here where
    // its link may not be filled in yet. Both lambdas hold a checked reference, since the view can
    // be gone by the time they run.
    ctx.AfterBuild([self] {
        UiMarketInfoCellView* view = self.Get();
        if (engine::Toggle* toggle = view ? view->_expandToggle.Get() : nullptr)
            toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->OnChangeToggle(on); });
    });
}

// A collapsed row, or data of another type, has the fixed size. An expanded row adds one line per
// entry: with three levels it is COLLAPSED_SIZE + 3 * LEVEL_LINE_SIZE. SetData, AddData and
// UIMarketCellController::GetCellSize repeat this formula, so a change must be made in all of
// them.
float UiMarketInfoCellView::GetCaculateCellSize(UiBaseCellData* data, float) {
    auto* row = dynamic_cast<UiMarketInfoCellData*>(data);
    if (!row || !row->IsExpand) return COLLAPSED_SIZE;
    return COLLAPSED_SIZE + LEVEL_LINE_SIZE * static_cast<float>(row->InfoList.size());
}

// Binds a recycled view to a row. Everything the previous row may have left behind is set again:
// state, level lines, toggle, icon, texts and button listener. The callback is kept for SetExtand,
// which calls it with the data and cell index. Null data only stores the arguments and returns,
// leaving the visuals untouched.
void UiMarketInfoCellView::SetData(UiMarketInfoCellData* data, TweenCallback tween, int sortOrder) {
    _data = data;
    _tween = std::move(tween);
    CellSize = COLLAPSED_SIZE;
    _sortOption = sortOrder;
    if (!data) return;
    data->CellSize = COLLAPSED_SIZE;
    data->ExpandedSize = COLLAPSED_SIZE + LEVEL_LINE_SIZE * static_cast<float>(data->InfoList.size());
    // The view may still hold level lines of the row it showed before. A collapsed row removes
    // them here; an expanded one has them replaced by Expand at the end.
    if (!data->IsExpand) {
        SetState(static_cast<int>(State::Normal));
        ClearSlot();
    }
    // Set without notifying, because a normal change would fire the toggle's listener and treat
    // the binding as a click by the player.
    if (engine::Toggle* toggle = _expandToggle.Get()) toggle->SetIsOnWithoutNotify(data->IsExpand);

    // MAX here means the id has no table row; the name is then left empty instead of being looked
    // up.
    const GOODS_TYPE goods = KnownGoods(data->Category, data->AttrId);
    SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(RewardOf(goods), data->AttrId));
    SetLabel(_labelName, goods == GOODS_TYPE::MAX ? std::string() : UiUtil::ToText(goods, data->AttrId));
    const std::string count = engine::Format(COUNT_FORMAT, data->Count);
    const bool equipment = goods == GOODS_TYPE::EQUIPMENT;
    // Exactly one of the two controls is shown. Equipment gets the toggle, since it unfolds into
    // level lines; everything else gets the button that opens the goods list directly. Each has
    // its own count label, which is why the count is written to a different one below.
    if (engine::Button* detail = _detailButton.Get()) detail->Owner().SetActive(!equipment);
    if (engine::Toggle* toggle = _expandToggle.Get()) toggle->Owner().SetActive(equipment);
    if (equipment) {
        SetLabel(_lableCount, count);
    } else {
        SetLabel(_lableDetail, count);
        if (engine::Button* detail = _detailButton.Get()) {
            // Without this, each time the view is recycled another listener would be added, and
            // one click would open the lists of earlier rows too.
            detail->OnClick().RemoveAllListeners();
            // The id is copied so that the listener does not depend on the row data, which can be
            // cleared while the button still exists.
            const int32_t id = data->AttrId;
            detail->OnClick().AddListener([id] { OpenGoodsList(id, 0); });
        }
    }
    SetLabel(_labelPrice, std::to_string(data->LowPrice));
    // A row that was expanded before it scrolled away gets its lines back here. Expand is called
    // directly rather than through SetExtand, so no size animation is started while binding.
    if (data->IsExpand) {
        SetState(static_cast<int>(State::Selceted));
        Expand();
    }
}

// The lines are spawned or removed first, then the callback given to SetData is told which row and
// cell changed. A negative dataIndex means the view is not tied to a row, and no callback is made.
void UiMarketInfoCellView::SetExtand(bool expand) {
    if (expand) {
        SetState(static_cast<int>(State::Selceted));
        Expand();
    } else {
        SetState(static_cast<int>(State::Normal));
        ClearSlot();
    }
    if (_tween && dataIndex >= 0) _tween(dataIndex, cellIndex);
}

void UiMarketInfoCellView::Expand() {
    // Clearing first makes repeated calls harmless: the view ends up with one set of lines, not
    // two.
    ClearSlot();
    if (!_data) return;
    for (const NetMarketCategoryInfo& entry : _data->InfoList)
        AddLevelsGoodSlot(_data->AttrId, entry.level, entry.count, _data->Category);
}

void UiMarketInfoCellView::AddLevelsGoodSlot(int tableId, int level, int count, MARKET_CATEGORY category) {
    engine::LayoutGroup* layout = _verticalLayout.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiMarketLevelGoodsSlot>(std::string(_instanceName), layout->GetTransform());
    if (!slot) return;
    // Reward and goods type come from the category alone, so the icon is requested even when the
    // id has no table row.
    const REWARD_TYPE reward = MarketRules::RewardTypeOf(category);
    const GOODS_TYPE goods = MarketRules::GoodsTypeOf(reward);
    const auto sprite = UiUtil::GetRewardTypeSprite(reward, tableId);
    slot->SetImageIcon(sprite ? sprite->ImageName() : std::string());
    // The name is only looked up when the table search confirms the type that the category
    // implies; otherwise the line gets an empty name but keeps its count and button.
    const bool known = goods != GOODS_TYPE::MAX && KnownGoods(category, tableId) == goods;
    slot->SetGoodsText(known ? UiUtil::ToText(goods, tableId) : std::string(), level);
    slot->SetListCount(count);
    if (engine::Button* button = slot->GetButton()) {
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([tableId, level] { OpenGoodsList(tableId, level); });
    }
    // ClearSlot despawns only what is recorded here, so a line left out of this list would stay
    // under the layout.
    _slotInstances.emplace_back(slot);
}

void UiMarketInfoCellView::ClearSlot() { UiUtil::DespawnUiSlots(_slotInstances); }

void UiMarketInfoCellView::OnChangeSort(int option) {
    _sortOption = option;
    // An expanded row is folded when the order changes. A collapsed or unbound view only remembers
    // the option.
    if (_data && _data->IsExpand) SetExtand(false);
}

// The state is used as an index into _stateInstances, so the order of that list in the template
// must match the State values.
void UiMarketInfoCellView::SetState(int state) {
    _state = static_cast<State>(state);
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(i) == state);
}

// Drops the pointer to the row and the callback. Expand and SetExtand check both for null, so a
// view that has been reset does not reach into old data.
void UiMarketInfoCellView::ResetView() {
    ClearSlot();
    _data = nullptr;
    _tween = nullptr;
}

// ---- list ----

void UIMarketCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseExpandableCellController::ApplyTemplateSettings(p, ctx);
    // An unknown template name is reported as a build error and leaves the row template unset;
    // SetCellView then returns null for every row.
    if (const std::string row = p.GetString("_uiMarketInfoCellView"); !row.empty()) {
        if (auto tmpl = ctx.FindTemplate(row)) _uiMarketInfoCellView = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("UIMarketCellController: no template node \"" + row + "\"");
    }
}

// Turns one group of entries into one row. The counts are summed, so entries with counts 3 and 4
// give a row count of 7 and two level lines. The group is expected to share one id: AttrId is
// overwritten by each entry and the last one stays.
void UIMarketCellController::AddData(const std::vector<NetMarketCategoryInfo>& group, int category) {
    auto* row = GetInstance<UiMarketInfoCellData>();
    row->CellSize = UiMarketInfoCellView::COLLAPSED_SIZE;
    row->LowPrice = MarketRules::LowPrice(group);
    for (const NetMarketCategoryInfo& entry : group) {
        row->Count += entry.count;
        row->AttrId = entry.attrIdx;
        row->InfoList.push_back(entry);
    }
    row->ExpandedSize = UiMarketInfoCellView::COLLAPSED_SIZE +
                        UiMarketInfoCellView::LEVEL_LINE_SIZE * static_cast<float>(row->InfoList.size());
    row->Category = static_cast<MARKET_CATEGORY>(category);
    BaseCellController::AddData(row);
}

float UIMarketCellController::GetCellSize(int dataIndex) {
    auto* row = dynamic_cast<UiMarketInfoCellData*>(FindData(dataIndex));
    // Data that is not a market row is left to the base class to measure.
    if (!row) return BaseExpandableCellController::GetCellSize(dataIndex);
    return row->IsExpand ? UiMarketInfoCellView::COLLAPSED_SIZE +
                               UiMarketInfoCellView::LEVEL_LINE_SIZE * static_cast<float>(row->InfoList.size())
                         : UiMarketInfoCellView::COLLAPSED_SIZE;
}

engine::RecyclingCellView* UIMarketCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_uiMarketInfoCellView) return nullptr;
    auto* view = dynamic_cast<UiMarketInfoCellView*>(list->GetCellView(_uiMarketInfoCellView));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    // SetExtand passes this index to the animation callback and skips the call while it is
    // negative, so it has to follow the row the view now shows.
    view->dataIndex = dataIndex;
    engine::Ref<UIMarketCellController> self(this);
    view->SetData(dynamic_cast<UiMarketInfoCellData*>(FindData(dataIndex)),
                  [self](int data, int cell) { if (self) self->InitializeTween(data, cell); },
                  static_cast<int>(_currentSortOrder));
    engine::Ref<UiMarketInfoCellView> bound(view);
    SortChangeAction = [bound](int option) { if (bound) bound->OnChangeSort(option); };
    return view;
}

// ---- window ----

void UiMarketWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiMarketCellController = BindNode<UIMarketCellController>("_uiMarketCellController");
    _uiMarketMainCategoryTab = BindNode<UiBaseMenuTab>("_uiMarketMainCategoryTab");
    _uiMarketSubCategoryTab = BindNode<UiBaseDynamicMenuTab>("_uiMarketSubCategoryTab");
    // SetState shows the object whose index equals the state, so these names must stay in the
    // order of MARKET_SELECT_STATE. A null result is still added, which keeps the later entries at
    // their index.
    for (const char* name : {"stateNoneSelect", "stateLoading", "stateEmpty", "stateShowList"})
        _stateInstances.emplace_back(BindObject(name, true));
    // These slots are only ever looped over, never picked by index, so a missing one can simply be
    // left out.
    for (const char* name : {"marketSlot0", "marketSlot1", "marketSlot2", "marketSlot3", "marketSlot4"})
        if (auto* slot = BindNode<UiMarketSlot>(name, true)) _uiMarketSlotInstances.emplace_back(slot);
    engine::Ref<UiMarketWindow> self(this);
    if (UiBaseMenuTab* main = _uiMarketMainCategoryTab.Get())
        main->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickEquipTypeButton(index); });
    if (UiBaseDynamicMenuTab* sub = _uiMarketSubCategoryTab.Get())
        sub->EventOnClickTab.AddListener([self](int value) { if (self) self->OnClickEquipCategoryButton(value); });
    // The order buttons send 0 for lower and 1 for higher, the values OnChangeDropDownList tells
    // apart.
    if (auto* lower = BindNode<engine::Button>("buttonOrderLower", true))
        lower->OnClick().AddListener([self] { if (self) self->OnChangeDropDownList(0); });
    if (auto* higher = BindNode<engine::Button>("buttonOrderHigher", true))
        higher->OnClick().AddListener([self] { if (self) self->OnChangeDropDownList(1); });
}

void UiMarketWindow::Open() {
    UiBaseWindow::Open();
    UIMarketCellController* list = _uiMarketCellController.Get();
    // The list is set up on the first Open only; later openings keep it and just empty its rows
    // below.
    if (list && !_listInitialized) {
        list->Initialized();
        _listInitialized = true;
    }
    SetState(static_cast<int>(MARKET_SELECT_STATE::NoneSelect));
    ResetCategorySlot();
    if (list) {
        list->ClearDataInstance();
        list->ResizeScroller();
    }
}

void UiMarketWindow::OnClickEquipTypeButton(int index) {
    UiBaseDynamicMenuTab* strip = _uiMarketSubCategoryTab.Get();
    const auto categories = MarketRules::SubCategories(index);
    // With no categories for this index the strip keeps its present tabs, because the check comes
    // before the clearing.
    if (!strip || categories.empty()) return;
    strip->ClearSubTabIsntances();
    // Each tab carries its category as an integer, and the strip's click event passes an integer
    // on to OnClickEquipCategoryButton, which sends it as the category to request.
    for (MARKET_CATEGORY category : categories)
        strip->AddSubTab(SUB_CATEGORY_SLOT, Extensions::ToMarketCategoryText(category), static_cast<int>(category));
    strip->SetCurrentTab();
}

// The old rows are removed and the loading state shown before the request goes out, so the
// previous category's goods are not on screen while the reply is awaited.
void UiMarketWindow::OnClickEquipCategoryButton(int category) {
    ClearSubCategory();
    ResetCategorySlot();
    if (UIMarketCellController* list = _uiMarketCellController.Get()) {
        list->ClearDataInstance();
        list->ResizeScroller();
    }
    SetState(static_cast<int>(MARKET_SELECT_STATE::Loading));
    // The reply arrives later, when the window may no longer exist; the reference is checked
    // before it is used.
    engine::Ref<UiMarketWindow> self(this);
    NetGetMarketCategoryInfoList::Take()->Send(category, [self](NetGetMarketCategoryInfoList& reply) {
        if (self) self->OnGetMarketCategoryListInfo(reply);
    });
}

void UiMarketWindow::OnGetMarketCategoryListInfo(NetGetMarketCategoryInfoList& reply) {
    if (reply.Failed()) {
        // Nothing came back: the category shows as empty rather than loading for ever.
        SetState(static_cast<int>(MARKET_SELECT_STATE::Empty));
        return;
    }
    UIMarketCellController* list = _uiMarketCellController.Get();
    // AddData appends, so the list is emptied again here; otherwise two replies in a row would
    // pile up their rows.
    if (list) list->ClearDataInstance();
    int rows = 0;
    // The category is read from the reply, not from the last click, so the ids are checked against
    // the table they belong to.
    const auto category = static_cast<MARKET_CATEGORY>(reply.marketCategory);
    // Each group becomes one row. Only groups with a known id are counted: three groups of which
    // one is unknown give two rows and the list state, while a single unknown group gives the
    // empty state.
    for (const std::vector<NetMarketCategoryInfo>& group : MarketRules::GroupRows(reply.infoList)) {
        // Uses the last entry's id, the same one AddData keeps as AttrId. It needs a group with at
        // least one entry.
        const int32_t id = group.back().attrIdx;
        if (KnownGoods(category, id) == GOODS_TYPE::MAX) {
            // An outdated client skips goods it has no table row for; the rest still show.
            engine::Log::Warning("market: goods " + std::to_string(id) + " of category " +
                                 std::to_string(reply.marketCategory) + " is not in this client's tables");
            continue;
        }
        if (list) list->AddData(group, reply.marketCategory);
        ++rows;
    }
    SetState(static_cast<int>(rows > 0 ? MARKET_SELECT_STATE::ShowList : MARKET_SELECT_STATE::Empty));
    // Reloaded once after all rows are in, and also when there are none, so that the view matches
    // the emptied data.
    if (list) list->ReloadData(false);
}

void UiMarketWindow::OnChangeDropDownList(int index) {
    UIMarketCellController* list = _uiMarketCellController.Get();
    if (!list) return;
    // Any index other than 1 is taken as the lower order.
    if (index == 1) list->SetHigherOreder();
    else list->SetLowerOreder();
    // The action is set in SetCellView, so it is still empty when no row has been shown yet.
    if (list->SortChangeAction) list->SortChangeAction(index);
}

// Shows the one object whose index equals the state and hides the others; a missing object is
// skipped.
void UiMarketWindow::SetState(int state) {
    _selectState = static_cast<MARKET_SELECT_STATE>(state);
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(i) == state);
}

void UiMarketWindow::ResetCategorySlot() {
    for (const auto& slot : _uiMarketSlotInstances)
        if (UiMarketSlot* s = slot.Get()) s->SetSubCategory("");
}

void UiMarketWindow::ClearSubCategory() {
    if (UiBaseDynamicMenuTab* strip = _uiMarketSubCategoryTab.Get()) strip->ClearSubTabIsntances();
}

void UiMarketWindow::Quit() {
    UiBaseWindow::Quit();
}
