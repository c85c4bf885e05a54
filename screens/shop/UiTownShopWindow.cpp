// The shop window's tabs and bought counts, the tab windows' stock and grids, and the product slots.
#include "screens/shop/UiTownShopWindow.h"

#include <algorithm>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/enums/ResultCode.h"
#include "data/tables/Tables.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGetSoldCount.h"
#include "player/UserManager.h"
#include "player/shop/ShopData.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/shop/UiPurchaseDiamondWindow.h"
#include "screens/shop/UiShopBuyPopupWindow.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCellGridGroup.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiShopCellData and UiShopItemSlot ----

void UiShopCellData::ClearData() {
    // TableId is left as it is here; AddCellData writes it together with all of these fields when
    // it fills a cell.
    Reward = {};
    Cost = {};
    SalePercent = 0;
    BuyCount = 0;
    isAvailable = false;
}

void UiShopItemSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "saleInstance", _saleInstance, ctx);
    WidgetTemplate::Link(*this, p, "lbSalePercent", _lbSalePercent, ctx);
    WidgetTemplate::Link(*this, p, "costSlot", _costSlot, ctx);
    // The order of this list carries meaning: position i is the object for the STATE_TYPE with
    // value i, which SetState and CurrentState both rely on.
    WidgetTemplate::LinkList(*this, p, "stateInstances", _stateInstances, ctx);
}

// A discount of 0 hides the badge and leaves its text untouched; 30 shows it with "30 %".
void UiShopItemSlot::SetSalePercent(int32_t percent) {
    if (engine::SceneObject* badge = _saleInstance.Get()) badge->SetActive(percent != 0);
    if (percent == 0) return;
    if (engine::Label* label = _lbSalePercent.Get()) label->SetText(engine::Format("{0} %", percent));
}

void UiShopItemSlot::SetCost(const ::Cost& cost) {
    if (UiCostSlot* slot = _costSlot.Get()) slot->SetCost(cost, false);
}

// Switches on the object at the type's position and switches off the others, so one state replaces
// another in a single pass. A type past the end of the list turns them all off.
void UiShopItemSlot::SetState(STATE_TYPE type) {
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get())
            object->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(type));
}

// Reads the state back from the objects instead of storing it: the first active one gives the
// type, and MAX means none is active.
UiShopItemSlot::STATE_TYPE UiShopItemSlot::CurrentState() const {
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get(); object && object->ActiveSelf())
            return static_cast<STATE_TYPE>(i);
    return STATE_TYPE::MAX;
}

// ---- UiShopGridController ----

int UiShopGridController::AddBuyEvent(BuyProduct callback) {
    // Callbacks are stored with a running id, because std::function objects cannot be compared;
    // the id returned here is what RemoveBuyEvent needs. Removing an id that is not in the list
    // changes nothing.
    _buyCB.emplace_back(_nextBuyId, std::move(callback));
    return _nextBuyId++;
}

void UiShopGridController::RemoveBuyEvent(int id) {
    std::erase_if(_buyCB, [id](const auto& entry) { return entry.first == id; });
}

void UiShopGridController::AddCellData(const ShopData& data) {
    const ShopProductTable::ShopProductData* row = TableUtil::FindShopProductTableData(data.Id);
    // A product missing from the table is logged and left out, and the rest of the shop still
    // fills.
    if (!row) {
        engine::Log::Error("shop: no product " + std::to_string(data.Id));
        return;
    }
    auto* cell = GetInstance<UiShopCellData>();
    cell->TableId = data.Id;
    // Only the first reward and first cost reach the cell; an empty list gives a default value, so
    // the slot code can read both without a check.
    cell->Reward = row->reward_list.empty() ? ::Reward{} : row->reward_list.front();
    cell->Cost = row->cost_list.empty() ? ::Cost{} : row->cost_list.front();
    cell->SalePercent = row->sale_percent;
    cell->BuyCount = data.BuyCount;
    cell->isAvailable = data.IsAvailable;
    AddData(cell);
}

float UiShopGridController::GetCellSize(int) { return CellHeight(); }

// Builds one visible row. The base supplies the row view, which is emptied and then filled
// position by position with product slots, or with fillers where the data runs out. With 4 per row
// and 6 products, row 1 covers indices 4 to 7: two products, then two fillers.
engine::RecyclingCellView* UiShopGridController::SetCellView(int dataIndex) {
    auto* row = static_cast<UiCellGridGroup*>(BaseGridCellController::SetCellView(dataIndex));
    if (!row) return nullptr;
    // A row view may come back from scrolling with its former children, and without this the new
    // slots would be added beside them.
    ClearGroupInstance(row);
    // Keeps at least one position per row; with 0 the loop would not run and every row would map
    // to index 0.
    const int perRow = std::max(1, PerCellCount());
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (int position = 0; position < perRow; ++position) {
        const int index = dataIndex * perRow + position;
        // The index is compared with the data count before FindData is called, so positions past
        // the last product go to the filler branch. A cell of another type ends up there too.
        if (const auto* cell = index < GetDataCount() ? dynamic_cast<const UiShopCellData*>(FindData(index)) : nullptr) {
            SpawnGridSlot(*cell, row->GetTransform(), *row);
            continue;
        }
        if (engine::Transform* filler = pools.SpawnUiPrefab(std::string(EMPTY_SLOT_NAME), &row->GetTransform())) {
            // Moved behind the children already in the row, so the fillers stay to the right of
            // the products in the layout order.
            filler->Owner().SetAsLastSibling();
            row->SlotInstnaces.emplace_back(filler);
        }
    }
    // Row views are reused, so each is registered once; a second entry would make ShownSlots and
    // ShownFillers count its children twice.
    if (std::find(_rows.begin(), _rows.end(), engine::Ref<UiCellGridGroup>(row)) == _rows.end()) _rows.emplace_back(row);
    return row;
}

void UiShopGridController::SpawnGridSlot(const UiShopCellData& data, engine::Transform& parent, UiCellGridGroup& row) {
    auto* slot = UiUtil::SpawnUiSlot<UiShopItemSlot>(std::string(UiShopItemSlot::TEMPLATE_NAME), parent);
    if (!slot) return;
    // Recorded in the row as soon as it is spawned, because SlotInstnaces is the list ShownSlots
    // and ShownFillers walk to find a row's contents.
    row.SlotInstnaces.emplace_back(&slot->Owner().GetTransform());
    UiUtil::ApplyItemSlotIcon(*slot, data.Reward);
    slot->SetSalePercent(data.SalePercent);
    slot->SetAvailable(data.isAvailable);
    slot->SetCost(data.Cost);
    // Removes the click action of the product this slot showed before; otherwise one click would
    // also report that product.
    slot->RemoveAllClickEvent();
    engine::Ref<UiShopGridController> self(this);
    // The click action gets copies of the cell's values, since the cells are cleared on every
    // refresh while a slot's action may still be around. A refresh that changes the count or
    // availability must therefore spawn the slots again, as SetCellView does.
    const int32_t id = data.TableId;
    const int32_t bought = data.BuyCount;
    const bool available = data.isAvailable;
    slot->AddClickEvent([self, id, bought, available] {
        if (!self) return;
        // A sold-out product still takes clicks, but answers with a message and does not reach the
        // buy callbacks.
        if (!available) {
            UiUtil::SetSimpleMessage(SOLD_OUT_TEXT);
            return;
        }
        // A copy: a buy action may change the list of actions.
        const auto callbacks = self->_buyCB;
        for (const auto& [key, callback] : callbacks) callback(id, bought);
    });
}

// Empties the row when it scrolls out of view, so its slots are not held by a row nobody sees.
void UiShopGridController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseGridCellController::OnCellViewWillRecycle(view);
    ClearGroupInstance(dynamic_cast<UiCellGridGroup*>(&view));
}

std::vector<UiShopItemSlot*> UiShopGridController::ShownSlots() const {
    std::vector<UiShopItemSlot*> slots;
    for (const auto& ref : _rows) {
        const UiCellGridGroup* row = ref.Get();
        // _rows keeps entries for views that are recycled or gone, so rows that are null or
        // inactive are passed over here.
        if (!row || !row->Owner().ActiveInHierarchy()) continue;
        // Fillers share this list with the products; having a UiShopItemSlot component is what
        // tells them apart, and ShownFillers uses the opposite test.
        for (const auto& slot : row->SlotInstnaces)
            if (auto* item = slot ? slot->Owner().GetComponent<UiShopItemSlot>() : nullptr) slots.push_back(item);
    }
    return slots;
}

size_t UiShopGridController::ShownFillers() const {
    size_t fillers = 0;
    for (const auto& ref : _rows) {
        const UiCellGridGroup* row = ref.Get();
        if (!row || !row->Owner().ActiveInHierarchy()) continue;
        for (const auto& slot : row->SlotInstnaces)
            if (slot && !slot->Owner().GetComponent<UiShopItemSlot>()) ++fillers;
    }
    return fillers;
}

// ---- UiShopTabWindow ----

void UiShopTabWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _shopGridController = BindNode<UiShopGridController>("shopGridController");
    _shopHandler->InitilizeShopData(_def.shopType, UserManager::Instance().JobType);
}

void UiShopTabWindow::Open() {
    UiBaseWindow::Open();
    UiBaseWindow::Initialize();
    if (_def.header) UiUtil::OpenHeaderResource(this, *_def.header, TITLE);
    UiShopGridController* grid = _shopGridController.Get();
    if (!grid) return;
    // The list is set up on first use only; later openings find it initialized and go straight to
    // the reload.
    if (!grid->ScrollRectEx() || !grid->ScrollRectEx()->Initialized()) grid->Initialized();
    // The tab opens with an empty grid. The products arrive through SetItemCount, so filling the
    // tab before it is opened would be undone here.
    grid->ClearDataInstance();
    grid->ReloadData(false);
    engine::Ref<UiShopTabWindow> self(this);
    // Removing the former callback first keeps a single one registered even when Open runs twice
    // without Quit; two would open the buy popup twice for one click.
    grid->RemoveBuyEvent(_buyEvent);
    _buyEvent = grid->AddBuyEvent([self](int32_t id, int32_t bought) { if (self) self->SendButProduct(id, bought); });
}

void UiShopTabWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiShopGridController* grid = _shopGridController.Get()) {
        grid->RemoveBuyEvent(_buyEvent);
        grid->ClearDataInstance();
    }
    _buyEvent = 0;
}

// Takes the bought counts of the whole shop. The handler's products are refreshed, or set up if
// that has not happened yet, and only then are the counts applied, so they land on the entries the
// grid is about to show.
void UiShopTabWindow::SetItemCount(const std::vector<NetIntPairInfo>& soldCountList) {
    if (_shopHandler->IsInitilze) _shopHandler->RefreshData();
    else _shopHandler->InitilizeShopData(_def.shopType, UserManager::Instance().JobType);
    _shopHandler->RefreshBuyCount(soldCountList);
    RefreshItem();
}

void UiShopTabWindow::RefreshItem() {
    UiShopGridController* grid = _shopGridController.Get();
    if (!grid) return;
    // The grid is rebuilt from the handler's dictionary, in its order, with old cells dropped
    // first so that products are not listed twice. Null entries are skipped.
    grid->ClearDataInstance();
    for (const auto& [id, data] : _shopHandler->GetDictionary())
        if (data) grid->AddCellData(*data);
    grid->ReloadData(false);
}

// The whole grid is rebuilt after a purchase because the slots' click actions hold the old count
// and availability.
void UiShopTabWindow::SetBuyProduct(int32_t index) {
    _shopHandler->BuyProduct(index);
    RefreshItem();
}

void UiShopTabWindow::SendButProduct(int32_t tableId, int32_t buyCount) {
    UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance();
    if (!popup) return;
    // Filled before it opens, so the popup does not appear with the previous product.
    popup->SetShopProductId(tableId, buyCount);
    popup->Open();
}

// ---- UiTownShopWindow ----

void UiTownShopWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiShopGoldWindow = BindNode<UiShopGoldWindow>("uiShopGoldWindow");
    _uiShopDiamondWindow = BindNode<UiShopDiamondWindow>("uiShopDiamondWindow");
    _uiShopItemWindow = BindNode<UiShopItemWindow>("uiShopItemWindow");
    _uiShopPackageWindow = BindNode<UiShopPackageWindow>("uiShopPackageWindow");
    _uiBaseMenuTab = BindNode<UiBaseMenuTab>("uiBaseMenuTab");
    engine::Ref<UiTownShopWindow> self(this);
    if (UiBaseMenuTab* tabs = _uiBaseMenuTab.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
    if (auto* free = BindNode<engine::Button>("buttonFreeDiamond", true))
        free->OnClick().AddListener([self] { if (self) self->OnClickFreeDiamond(); });
}

// The cover stays up until the sold counts arrive; no tab is chosen here, as the first one is
// selected by the reply.
void UiTownShopWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::SetNetworkLoading(true);
    SendGetBuyCount();
}

void UiTownShopWindow::SendGetBuyCount() {
    engine::Ref<UiTownShopWindow> self(this);
    NetGetSoldCount* request = NetGetSoldCount::Take();
    request->Send([self](NetGetSoldCount& reply) {
        if (self) self->OnReceiveGetSoldCount(reply);
        // A shop closed or gone before the answer still takes the cover down.
        else UiUtil::SetNetworkLoading(false);
    });
}

void UiTownShopWindow::OnReceiveGetSoldCount(NetGetSoldCount& handler) {
    // Comes before the result check, so a failed request does not leave the screen covered. On
    // failure the sold counts and the current tab stay as they were.
    UiUtil::SetNetworkLoading(false);
    if (!IsOk(handler.resultCode)) return;
    _soldCountList = handler.soldCountList;
    SetGroupWindowTab(TAB_TYPE::ITEM);
}

// The tab names and window names do not match: ARENA leads to the gold window and MAILEAGE to the
// diamond window. MAX, the value for no tab, gives null.
UiShopTabWindow* UiTownShopWindow::TabWindow(TAB_TYPE tab) const {
    switch (tab) {
    case TAB_TYPE::ARENA: return _uiShopGoldWindow.Get();
    case TAB_TYPE::MAILEAGE: return _uiShopDiamondWindow.Get();
    case TAB_TYPE::ITEM: return _uiShopItemWindow.Get();
    case TAB_TYPE::PACKAGE: return _uiShopPackageWindow.Get();
    default: return nullptr;
    }
}

UiShopTabWindow* UiTownShopWindow::CurrentWindow() const { return dynamic_cast<UiShopTabWindow*>(_currentWindow.Get()); }

void UiTownShopWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiShopTabWindow* next = TabWindow(tab);
    SwitchHostChild(_currentWindow, next, _uiBaseMenuTab.Get(), static_cast<int>(tab));
    // Has to follow the switch, because UiShopTabWindow::Open empties its grid. Each switch passes
    // the shared sold counts again, so a tab picks up purchases made while another was showing.
    if (next) next->SetItemCount(_soldCountList);
    _currentTabType = tab;
}

void UiTownShopWindow::Quit() {
    UiBaseWindow::Quit();
    QuitHostChild(_currentWindow);
    // Marks that no tab is selected; TabWindow answers null for this value.
    _currentTabType = TAB_TYPE::MAX;
}

// Brings the counts up to date locally after a purchase, without asking the server again. A
// product not yet in the list is added with a count of 1; one bought twice before goes to 3. The
// same number is passed to the buy popup.
void UiTownShopWindow::OnReceiveBuy(int32_t productIndex) {
    auto it = std::find_if(_soldCountList.begin(), _soldCountList.end(),
                           [productIndex](const NetIntPairInfo& pair) { return pair.first == productIndex; });
    int32_t bought = 1;
    if (it == _soldCountList.end()) {
        NetIntPairInfo pair;
        pair.first = productIndex;
        pair.second = 1;
        _soldCountList.push_back(pair);
    } else {
        bought = ++it->second;
    }
    if (UiShopBuyPopupWindow::IsInstance())
        if (UiShopBuyPopupWindow* popup = UiShopBuyPopupWindow::Instance()) popup->RefreshRemainCount(bought);
    // The tab's handler books the purchase itself, while _soldCountList holds it for the next tab
    // switch. Both must be updated, or the count would jump back when the player returns to this
    // tab.
    if (UiShopTabWindow* tab = CurrentWindow()) tab->SetBuyProduct(productIndex);
}

void UiTownShopWindow::OnClickFreeDiamond() {
    if (UiPurchaseDiamondWindow* window = UiPurchaseDiamondWindow::Instance()) window->Open();
}
