// The listing line, the goods list with its pages and purchase, the listing detail popup, and the sales
// collection with its gold.
#include "screens/market/UiMarketGoods.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/enums/BagType.h"
#include "data/enums/ResultCode.h"
#include "data/enums/StatType.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/market/MarketRules.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Copies the view into a string of its own and skips an empty reference, so callers can write a
// label without first testing whether the template supplied it.
void SetLabel(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) l->SetText(std::string(text));
}

// A sprite that was not found sets an empty image name instead of leaving the image alone;
// otherwise a reused line would go on showing the icon of its former listing.
void SetSprite(const engine::Ref<engine::Image>& image, const std::optional<engine::AtlasSprite>& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite ? sprite->ImageName() : std::string());
}

// A template because the goods list and the sales collection keep maps of different slot types.
// Slots that still exist go back to the pool through their owner's transform; entries whose slot
// is already gone are passed over.
template <class Map>
void DespawnMap(Map& slots) {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& [serial, ref] : slots)
        if (auto* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    // Cleared after the loop that reads the references. Entries left behind would point at pooled
    // lines that may since show something else.
    slots.clear();
}

// Does the same for one serial code. An unknown code is ignored, so a reply about a line that a
// page change has already taken away does no harm.
template <class Map>
void DespawnOne(Map& slots, int64_t serialCode) {
    auto found = slots.find(serialCode);
    if (found == slots.end()) return;
    if (auto* slot = found->second.Get()) GameObjectPoolManager::Instance().DespawnUiPrefab(&slot->Owner().GetTransform());
    // The entry is erased even when its slot no longer exists, so the map does not keep a serial
    // code without a line.
    slots.erase(found);
}

// Books a purchase without needing the goods list window, so that SendBuyMarketGoods can use it
// after the window is gone. The caller must have checked Failed() and the result code first, as
// nothing is checked here.
void ApplyBuyReply(NetBuyMarketGoods& reply) {
    const Reward reward = Extensions::ToReward(reply.goods);
    UserManager& user = UserManager::Instance();
    user.UpdatedObjects(reply.updatedObjects);
    user.InsertedObjects(reply.insertedObjects);
    // The reply carries the resulting gold, so it is set as it stands; subtracting the price here
    // as well would count the purchase twice.
    user.SetQuorelGold(reply.updatedGold);
    MainUiController* root = UiUtil::GetMainUiController();
    // The user's data is already updated at this point, so an absent main controller or reward
    // popup costs the display and not the goods.
    if (UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr) {
        popup->SetItemReward(reward);
        popup->AddOpenEvent();
    }
}

} // namespace

// ---- listing line ----

void UiMarketGoodSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Links the widgets that FillGoods, SetInfo and GetButton work through; a screen binds its own
    // click handler to the button afterwards.
    WidgetTemplate::Link(*this, p, "imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "labelName", _labelName, ctx);
    WidgetTemplate::Link(*this, p, "labelPrice", _labelPrice, ctx);
    WidgetTemplate::Link(*this, p, "labelOption", _labelOption, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
}

// Looks up the table row first and writes the widgets after the switch, so a false result leaves
// icon, name and price untouched.
bool UiMarketGoodSlot::FillGoods(const NetMarketData& listing) {
    const int32_t id = listing.goods_attr_idx;
    std::string name;
    REWARD_TYPE reward = REWARD_TYPE::NONE;
    switch (static_cast<GOODS_TYPE>(listing.goods_type)) {
    case GOODS_TYPE::COSTUME:
        if (const auto* row = TableUtil::FindCostumeTableData(id)) name = engine::Format(" {0}", row->name_idx);
        else return false;
        reward = REWARD_TYPE::COSTUME;
        break;
    case GOODS_TYPE::EQUIPMENT:
        // Equipment puts the enhancement level before the name: goods_level 5 gives " +5 "
        // followed by the row's name.
        if (const auto* row = TableUtil::FindEquipmentTableData(id))
            name = engine::Format(" +{0} {1}", listing.goods_level, row->name_idx);
        else return false;
        reward = REWARD_TYPE::EQUIPMENT;
        break;
    case GOODS_TYPE::ITEM:
        // Items put the amount after the name, so a stack of 30 ends in "x 30".
        if (const auto* row = TableUtil::FindItemTableData(id)) name = engine::Format("{0} x {1}", row->item_name, listing.goods_amount);
        else return false;
        reward = REWARD_TYPE::ITEM;
        break;
    // An unhandled goods type gives the same false as an unknown id; SetInfo tells the two apart
    // by looking at the type again.
    default: return false;
    }
    // The sprite lookup takes a reward type and not a goods type, which is why the switch
    // translates one into the other.
    SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(reward, id));
    SetLabel(_labelName, name);
    SetLabel(_labelPrice, Extensions::ToPrice(listing.price));
    return true;
}

// Stores the listing before filling the widgets, so CurrentMarketData() returns it even when the
// goods have no table row.
void UiMarketGoodSlot::SetInfo(const NetMarketData& listing, RemoveAction removeAction) {
    _currentMarketData = listing;
    _removeAction = std::move(removeAction);
    if (!FillGoods(listing)) {
        // A type of MAX ends quietly; other goods that cannot be shown are logged with serial code
        // and goods id, to help find a table that lags behind the server.
        if (static_cast<GOODS_TYPE>(listing.goods_type) != GOODS_TYPE::MAX)
            engine::Log::Warning("market: listing " + std::to_string(listing.serial_code) + " names goods " +
                                 std::to_string(listing.goods_attr_idx) + " this client has no table row for");
        return;
    }
    // Items show the unlimited text in place of a number. Equipment and costumes show the trades
    // left, so tradeable 3 puts "3" after the prefix.
    const bool item = static_cast<GOODS_TYPE>(listing.goods_type) == GOODS_TYPE::ITEM;
    SetLabel(_labelOption, std::string(TRADE_COUNT_TEXT) + (item ? std::string(TRADE_UNLIMITED_TEXT) : std::to_string(listing.tradeable)));
}

void UiMarketGoodSlot::ClearSlot() {
    // The click handlers were added by a screen and hold its window and a listing. Left on the
    // button, they would act on the former listing once the line is reused.
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
    // Dropping the callback also releases whatever it captured while the slot waits in the pool.
    _removeAction = nullptr;
}

// Static, so the question can be asked without a spawned line; the rule itself is kept in
// MarketRules.
bool UiMarketPaymentGoodSlot::IsEnchantable(const NetMarketData& listing) { return MarketRules::IsEnchantable(listing); }

// Replaces the base method instead of calling it, because the base would write the trade count
// into the option label. The result of FillGoods is not used here, so goods without a table row
// still get their enchant text and no warning is logged.
void UiMarketPaymentGoodSlot::SetInfo(const NetMarketData& listing, RemoveAction removeAction) {
    _currentMarketData = listing;
    _removeAction = std::move(removeAction);
    SetLabel(_labelOption, IsEnchantable(listing) ? std::string(ENCHANTABLE_TEXT)
                                                  : Extensions::ToColor(NOT_ENCHANTABLE_TEXT, "red"));
    FillGoods(listing);
}

// ---- goods list ----

void UiMarketGoodsListPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _pageHandler = BindNode<UiPage>("_pageHandler");
    _scrollRect = BindNode<engine::ScrollRect>("_scrollRect");
    // Callbacks capture this reference and test it before use, so a click or page change that
    // arrives after the window is gone does nothing.
    engine::Ref<UiMarketGoodsListPopupWindow> self(this);
    if (UiPage* page = _pageHandler.Get())
        page->SetEventOnPageChange([self](int32_t next) { if (self) self->OnChnagePage(next); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Sends nothing itself. SendMarketGoodList reads these fields when it sends, so a change made
// while the window is open takes effect with the next page request.
void UiMarketGoodsListPopupWindow::SetGetListOption(int tableId, int level, int sortType) {
    _currentTableId = tableId;
    _currentLevel = level;
    _currentSortType = sortType;
}

void UiMarketGoodsListPopupWindow::Open() {
    UiBaseWindow::Open();
    // The list has to be emptied before the request, because OnReceiveMarketGoodList adds lines
    // without removing the old ones.
    ClearSlotList();
    // Pages count from 1, the same lower bound that the reply handler gives to the page widget.
    SendMarketGoodList(1);
}

void UiMarketGoodsListPopupWindow::SendMarketGoodList(int page) {
    engine::Ref<UiMarketGoodsListPopupWindow> self(this);
    NetGetMarketGoodsList::Take()->Send(_currentTableId, _currentLevel, page, PER_PAGE_COUNT, _currentSortType,
                                        [self](NetGetMarketGoodsList& reply) {
                                            if (self) self->OnReceiveMarketGoodList(reply);
                                        });
}

void UiMarketGoodsListPopupWindow::OnReceiveMarketGoodList(NetGetMarketGoodsList& reply) {
    // An unsent or unanswered request says nothing about the listings: the page stays as it was.
    if (reply.Failed()) return;
    for (const NetMarketData& listing : reply.marketObjectList) AddMarketGoodSlot(listing);
    // Page number and page total come from the reply and not from the request, so the page widget
    // shows what the server actually delivered.
    if (UiPage* page = _pageHandler.Get()) page->Init(reply.page, 1, reply.totalPage, UiPage::_defalutPageFormat);
}

// The old lines go at once and not when the reply comes, so a line of the former page cannot be
// clicked while the next page is on its way.
void UiMarketGoodsListPopupWindow::OnChnagePage(int page) {
    ClearSlotList();
    SendMarketGoodList(page);
}

void UiMarketGoodsListPopupWindow::AddMarketGoodSlot(const NetMarketData& listing) {
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    // Without a scroll content there is no parent to spawn under, so the listing is skipped.
    if (!content) return;
    auto* slot = UiUtil::SpawnUiSlot<UiMarketGoodSlot>(std::string(SLOT_NAME), *content);
    if (!slot) return;
    // No remove action is passed, because this window takes lines away itself by serial code in
    // RemoveSlot.
    slot->SetInfo(listing, nullptr);
    if (engine::Button* button = slot->GetButton()) {
        // A line can come from the pool, so its listeners are removed before the new one is added;
        // one click then asks one question.
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiMarketGoodsListPopupWindow> self(this);
        // Serial code and ownership are copied into the handler, because the listing belongs to a
        // reply that will not outlive this call chain. Ownership is therefore settled when the
        // line is built.
        const int64_t serial = listing.serial_code;
        const bool own = listing.pid == UserManager::Instance().Pid;
        button->OnClick().AddListener([self, serial, own] {
            // The player's own goods end in a notice with one button, and no purchase request is
            // sent.
            if (own) {
                UiUtil::SetMessage(OWN_GOODS_TEXT, "", [](bool) {}, MessageWindowType::OneButton);
                return;
            }
            // The window may close while the question is still up, so the reference is tested
            // again when the answer arrives.
            UiUtil::SetMessage(BUY_QUESTION_TEXT, "", [self, serial](bool ok) {
                if (ok && self) self->SendBuyMarketGoods(serial);
            }, MessageWindowType::TwoButton);
        });
    }
    // Keyed by serial code, which the purchase reply names again, so that RemoveSlot can find the
    // line.
    _slotInstances[listing.serial_code] = slot;
}

void UiMarketGoodsListPopupWindow::RemoveSlot(int64_t serialCode) { DespawnOne(_slotInstances, serialCode); }

void UiMarketGoodsListPopupWindow::ClearSlotList() { DespawnMap(_slotInstances); }

// Once sent, the purchase can succeed whether or not this window still exists. With the window,
// OnReceiveBuyGoodsList checks and books the reply; without it, a successful reply is booked
// directly, or the player's goods and gold would stay out of date.
void UiMarketGoodsListPopupWindow::SendBuyMarketGoods(int64_t serialCode) {
    engine::Ref<UiMarketGoodsListPopupWindow> self(this);
    NetBuyMarketGoods::Take()->Send(serialCode, [self](NetBuyMarketGoods& reply) {
        if (self) self->OnReceiveBuyGoodsList(reply);
        else if (IsOk(reply.resultCode) && !reply.Failed()) ApplyBuyReply(reply);
    });
}

void UiMarketGoodsListPopupWindow::OnReceiveBuyGoodsList(NetBuyMarketGoods& reply) {
    // Failed() covers a request without a usable answer and the result code a refusal by the
    // server. In both cases the line, the gold and the bag stay as they were, and the log gets
    // both values since either may hold the cause.
    if (reply.Failed() || !IsOk(reply.resultCode)) {
        engine::Log::Info("buyMarketGoods refused: " + std::to_string(reply.resultCode) + " " + reply.netError);
        return;
    }
    ApplyBuyReply(reply);
    // Takes the serial code from the reply; if the player has turned the page meanwhile, there is
    // no such line and nothing happens.
    RemoveSlot(reply.marketSerialCode);
}

void UiMarketGoodsListPopupWindow::Quit() {
    UiBaseWindow::Quit();
    // Returns the lines to the pool on closing, so they are free for other screens.
    ClearSlotList();
}

// ---- listing detail ----

void UiMarketGoodPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("textName", true);
    _textBattlePoint = BindNode<engine::Label>("textBattlePoint", true);
    _textEquipType = BindNode<engine::Label>("textType", true);
    _textGrade = BindNode<engine::Label>("textGrade", true);
    _textPrice = BindNode<engine::Label>("textPrice", true);
    // The layouts are kept as transforms because SpawnUiPrefab takes the parent transform for a
    // new line.
    if (engine::SceneObject* stats = BindObject("layoutStat", true)) _statLayout = &stats->GetTransform();
    if (engine::SceneObject* enchants = BindObject("layoutEnchant", true)) _enchantLayout = &enchants->GetTransform();
    _imageGrade = BindNode<engine::Image>("imageGrade", true);
    _imageIcon = BindNode<engine::Image>("imageIcon", true);
    _buttonBuy = BindNode<engine::Button>("buttonBuy", true);
    _buttonSell = BindNode<engine::Button>("buttonSell", true);
    engine::Ref<UiMarketGoodPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Collects base and enhancement stats into two arrays, spawns a line per stat and enchant option
// in use, then lets the two Refresh methods write the texts. It expects arrays and line lists as
// Quit leaves them; a second call without Quit would add its lines to the first listing's.
void UiMarketGoodPopupWindow::SetEquipment(const NetMarketData& listing, UiMarketGoodSlot::RemoveAction removeAction) {
    _currentEquipmentData = listing;
    _removeAction = std::move(removeAction);
    const auto* row = TableUtil::FindEquipmentTableData(listing.goods_attr_idx);
    // Leaves before a widget is touched, so an unknown equipment id spawns no lines.
    if (!row) {
        engine::Log::Warning("market: no equipment row " + std::to_string(listing.goods_attr_idx));
        return;
    }
    SetSprite(_imageGrade, UiUtil::GetEquipmentGradeSlot(row->grade));
    SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(REWARD_TYPE::EQUIPMENT, listing.goods_attr_idx));
    SetLabel(_textEquipType, Extensions::ToEquipTypeText(static_cast<EQUIP_TYPE>(row->equip_type)));
    SetLabel(_textName, row->name_idx);
    const std::string price = Extensions::ToPrice(listing.price);
    // The price turns red only when the gold is lower than the price; with 500 gold, a price of
    // 500 stays plain and 501 is red.
    SetLabel(_textPrice, UserManager::Instance().QuorelGold() < listing.price ? Extensions::ToColor(price, "red") : price);
    // The bound check keeps a stat type of STAT_COUNT or above from writing past the array. Values
    // are assigned and not added, so if a type occurs twice the later one counts.
    for (const StatParam& stat : row->stat_list)
        if (const auto type = static_cast<size_t>(stat.StatType); type < STAT_COUNT) _statusParam[type] = stat.ParamValue;
    // Level 0 means no enhancement, so no lookup is made. If the table has no row for the level,
    // the enhancement array simply stays at zero.
    if (listing.goods_level != 0)
        if (const auto* enhance = TableManager::Instance().EquipEnhanceTableData()->TryFindData(row->enhance_idx, listing.goods_level))
            for (const StatParam& stat : enhance->stat_list)
                if (const auto type = static_cast<size_t>(stat.StatType); type < STAT_COUNT) _statusEnhanceParam[type] = stat.ParamValue;
    const size_t atk = static_cast<size_t>(STAT_TYPE::ATK);
    // The battle point shown is attack alone: base 120 with enhancement 30 reads 150.
    SetLabel(_textBattlePoint, std::to_string(_statusParam[atk] + _statusEnhanceParam[atk]));
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (size_t type = 0; type < STAT_COUNT; ++type) {
        // A stat gets a line as soon as one of its two parts is not zero, so a stat that comes
        // from enhancement alone is listed too.
        if (_statusParam[type] == 0 && _statusEnhanceParam[type] == 0) continue;
        engine::Transform* layout = _statLayout.Get();
        engine::Transform* line = layout ? pools.SpawnUiPrefab(std::string(TEXT_ABILITY_INSTANCE), layout) : nullptr;
        if (!line) continue;
        // Made the first child, so the lines read from the highest stat type down.
        line->Owner().SetAsFirstSibling();
        // Index list and label list grow together, and only after a successful spawn;
        // RefreshEquipmentStatus relies on entry i of one belonging to entry i of the other.
        _currentStaus.push_back(static_cast<int32_t>(type));
        _textAbilities.emplace_back(line->Owner().GetComponent<engine::Label>());
    }
    // The option's position is remembered, not its value: options 0, 12, 0, 7 give two lines that
    // hold positions 1 and 3.
    _enchantParam = {listing.option_idx_0, listing.option_idx_1, listing.option_idx_2, listing.option_idx_3};
    for (size_t i = 0; i < _enchantParam.size(); ++i) {
        if (_enchantParam[i] == 0) continue;
        engine::Transform* layout = _enchantLayout.Get();
        engine::Transform* line = layout ? pools.SpawnUiPrefab(std::string(TEXT_ENCHANT_INSTANCE), layout) : nullptr;
        if (!line) continue;
        _currentEnhacntStaus.push_back(static_cast<int32_t>(i));
        _enchantOptionTexts.emplace_back(line->Owner().GetComponent<UiEnchantOptionText>());
    }
    RefreshEquipmentStatus();
    RefreshEquipmentEnchant();
    // The lines were added just now, so the layout is rebuilt at once instead of showing the old
    // size until the next layout pass.
    if (auto* rect = Owner().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void UiMarketGoodPopupWindow::RefreshEquipmentStatus() {
    for (size_t i = 0; i < _currentStaus.size() && i < _textAbilities.size(); ++i) {
        const auto type = static_cast<STAT_TYPE>(_currentStaus[i]);
        // Base and enhancement are summed here, so the line shows one total: 40 and 10 appear as
        // 50.
        const int32_t value = _statusParam[static_cast<size_t>(type)] + _statusEnhanceParam[static_cast<size_t>(type)];
        SetLabel(_textAbilities[i], engine::Format("{0} +{1}", Extensions::ToText(type), Extensions::ToText(type, value)));
    }
}

void UiMarketGoodPopupWindow::RefreshEquipmentEnchant() {
    for (size_t i = 0; i < _currentEnhacntStaus.size() && i < _enchantOptionTexts.size(); ++i)
        if (UiEnchantOptionText* line = _enchantOptionTexts[i].Get())
            line->SetEnchantOptionText(std::to_string(_enchantParam[static_cast<size_t>(_currentEnhacntStaus[i])]));
}

// Touches the buy button alone; the sell button keeps the state that SetSellState or SetBuyState
// gave it.
void UiMarketGoodPopupWindow::SetEquipState(bool equipped) {
    if (engine::Button* buy = _buttonBuy.Get()) buy->Owner().SetActive(!equipped);
}

// Sets both buttons, as SetBuyState does, so the last of the two calls decides what is visible
// whatever came before.
void UiMarketGoodPopupWindow::SetSellState() {
    if (engine::Button* buy = _buttonBuy.Get()) buy->Owner().SetActive(false);
    if (engine::Button* sell = _buttonSell.Get()) sell->Owner().SetActive(true);
}

void UiMarketGoodPopupWindow::SetBuyState() {
    if (engine::Button* buy = _buttonBuy.Get()) buy->Owner().SetActive(true);
    if (engine::Button* sell = _buttonSell.Get()) sell->Owner().SetActive(false);
}

void UiMarketGoodPopupWindow::Open() {
    UiPopupWindow::Open();
    // Open drops the parent window, so SetParent has to be called after Open to last.
    _parentWindow.Reset();
}

void UiMarketGoodPopupWindow::Quit() {
    UiPopupWindow::Quit();
    _currentStaus.clear();
    _currentEnhacntStaus.clear();
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& line : _textAbilities)
        if (engine::Label* label = line.Get()) pools.DespawnUiPrefab(&label->Owner().GetTransform());
    for (auto& line : _enchantOptionTexts)
        if (UiEnchantOptionText* text = line.Get()) pools.DespawnUiPrefab(&text->Owner().GetTransform());
    _textAbilities.clear();
    _enchantOptionTexts.clear();
    // Both arrays must return to zero because SetEquipment writes just the stats its listing has;
    // old values would otherwise appear as extra lines. The enchant array needs no reset, since
    // its four entries are overwritten as a whole.
    _statusParam.fill(0);
    _statusEnhanceParam.fill(0);
}

// ---- sales collection ----

void UiMarketPaymentWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _layoutGroup = BindNode<engine::LayoutGroup>("_layoutGroup");
    _dockPannel = BindNode<UiDockPannel>("_dockPannel", true);
}

void UiMarketPaymentWindow::Open() {
    UiBaseWindow::Open();
    RequestMarketPage();
}

void UiMarketPaymentWindow::RequestMarketPage() {
    engine::Ref<UiMarketPaymentWindow> self(this);
    NetGetMyMarketGoodsSoldList::Take()->Send([self](NetGetMyMarketGoodsSoldList& reply) {
        if (self) self->OnReceiveMyGetMakretSoldList(reply);
    });
}

void UiMarketPaymentWindow::OnReceiveMyGetMakretSoldList(NetGetMyMarketGoodsSoldList& reply) {
    if (reply.Failed()) return;
    // The old lines go only after a usable reply, so a failed refresh keeps them on screen, and a
    // repeated request replaces lines instead of adding to them.
    DespawnAll();
    for (const NetMarketData& listing : reply.marketObjectList) SpawnMarketSold(listing);
}

void UiMarketPaymentWindow::SpawnMarketSold(const NetMarketData& listing) {
    engine::LayoutGroup* layout = _layoutGroup.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiMarketPaymentGoodSlot>(std::string(SLOT_NAME), layout->GetTransform());
    if (!slot) return;
    slot->SetInfo(listing, nullptr);
    if (engine::Button* button = slot->GetButton()) {
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiMarketPaymentWindow> self(this);
        // Captures a copy of the whole listing, since the question needs the price as well as the
        // serial code and the reply that held it is gone by then.
        button->OnClick().AddListener([self, listing] { if (self) self->OnClickBringSaleGold(listing); });
    }
    _slotInstances[listing.serial_code] = slot;
}

void UiMarketPaymentWindow::OnClickBringSaleGold(const NetMarketData& listing) {
    engine::Ref<UiMarketPaymentWindow> self(this);
    const int64_t serial = listing.serial_code;
    // The listing's price is used for the question alone; the gold credited later comes from the
    // server's reply.
    UiUtil::SetMessage(engine::Format(COLLECT_QUESTION_FORMAT, listing.price), "", [self, serial](bool ok) {
        if (ok && self) self->SendBringSaleGold(serial);
    }, MessageWindowType::TwoButton);
}

// As with a purchase, the gold is booked even if the window has gone before the reply, because the
// server has already paid it out.
void UiMarketPaymentWindow::SendBringSaleGold(int64_t serialCode) {
    engine::Ref<UiMarketPaymentWindow> self(this);
    NetBringSaleGold::Take()->Send(serialCode, [self](NetBringSaleGold& reply) {
        if (self) self->OnBringSaleGold(reply);
        else if (IsOk(reply.resultCode) && !reply.Failed()) UserManager::Instance().SetQuorelGold(reply.updatedGold);
    });
}

void UiMarketPaymentWindow::OnBringSaleGold(NetBringSaleGold& reply) {
    if (!reply.Failed() && IsOk(reply.resultCode)) {
        UserManager::Instance().SetQuorelGold(reply.updatedGold);
        // The line goes away only on success, so a refused collection can be tried again from the
        // same line.
        Despawn(reply.marketSerialCode);
    } else {
        engine::Log::Info("bringSaleGold refused: " + std::to_string(reply.resultCode) + " " + reply.netError);
    }
    // Runs after success and refusal alike, so the dock is refreshed whatever the outcome.
    if (UiDockPannel* dock = _dockPannel.Get()) dock->Refresh();
}

void UiMarketPaymentWindow::Despawn(int64_t serialCode) { DespawnOne(_slotInstances, serialCode); }

void UiMarketPaymentWindow::DespawnAll() { DespawnMap(_slotInstances); }

void UiMarketPaymentWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiDockPannel* dock = _dockPannel.Get()) dock->ClearAttachWindows();
}
