// The sell tab: the listings on sale and their recall, the docked tradeable inventory, the sell popup with an
// entry's details, and the registration with its count and price rules.
#include "screens/market/UiMarketSell.h"

#include <algorithm>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/enums/BagType.h"
#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/market/MarketRules.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/market/UiMarketGoods.h"
#include "screens/town/UiTownMarketWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"

namespace {

// An empty reference is skipped, so the refresh methods below can write their labels without
// testing which ones the template supplied.
void SetLabel(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) l->SetText(std::string(text));
}

// Clears the image name when no sprite is found, so the popup does not keep the picture of the
// entry shown before.
void SetSprite(const engine::Ref<engine::Image>& image, const std::optional<engine::AtlasSprite>& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite ? sprite->ImageName() : std::string());
}

// Looked up at each use and not stored, because several callers are callbacks that run much later.
// It can be null, and callers test for that.
MainUiController* Root() { return UiUtil::GetMainUiController(); }

/// "{0} + {1}": a mastery stat's name and value; empty for none.
std::string MasteryText(const Stat& stat) {
    // A stat type of MAX stands for no stat; RefreshEquipmentMasteryLevel hides the label on the
    // same condition.
    if (stat.StatType == STAT_TYPE::MAX) return {};
    return engine::Format("{0} + {1}", Extensions::ToText(stat.StatType), Extensions::ToText(stat.StatType, stat.Amount));
}

} // namespace

// ---- sell tab ----

UiMarketSellWindow::UiMarketSellWindow() : _sortHandler(std::make_unique<InventorySortHandler>()) {}
// Defined here and not in the class, because destroying the handler needs the full
// InventorySortHandler type, which this file includes.
UiMarketSellWindow::~UiMarketSellWindow() = default;

void UiMarketSellWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _layoutGroup = BindNode<engine::LayoutGroup>("_layoutGroup");
    _dockPannel = BindNode<UiDockPannel>("_dockPannel");
    _lableCount = BindNode<engine::Label>("_lableCount");
}

// Narrows the docked inventory to tradeable entries. It runs at every Open, so a filter or sort
// order changed during an earlier visit does not carry over.
void UiMarketSellWindow::InitializeHandler() {
    _sortHandler->SetFilterOption(INVENTORY_FILTER_FLAG::TRADEABLE);
    _sortHandler->SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    _sortHandler->SetSortType(static_cast<INVENTORY_SORT_FLAG>(SORT_FLAGS));
}

void UiMarketSellWindow::Open() {
    UiBaseWindow::Open();
    // The handler must be set up before docking, since the inventory is given it in the next call.
    InitializeHandler();
    engine::Ref<UiMarketSellWindow> self(this);
    // The inventory receives a plain pointer to the sort handler, which this window goes on
    // owning; the handler must therefore live as long as the inventory uses it. Selections come
    // back through OnSelectInventory.
    _inventoryWindow = UiUtil::SetDockUniteInventory(this, _dockPannel.Get(), _sortHandler.get(), [self](InventorySlotData* slot) {
        if (self) self->OnSelectInventory(slot);
    });
    RequestMarketPage();
}

// Refreshes both halves of the tab: the inventory at once from the player's own data, the listings
// when the server replies.
void UiMarketSellWindow::RequestMarketPage() {
    if (UiInventoryUniteWindow* inventory = _inventoryWindow.Get()) inventory->Refresh();
    engine::Ref<UiMarketSellWindow> self(this);
    NetGetMyMarketGoodsList::Take()->Send([self](NetGetMyMarketGoodsList& reply) {
        if (self) self->OnReceiveMyGetMakretList(reply);
    });
}

void UiMarketSellWindow::OnReceiveMyGetMakretList(NetGetMyMarketGoodsList& reply) {
    // An unsent or unanswered request says nothing about the listings: the lines stay as they were.
    if (reply.Failed()) return;
    // Clearing comes after the failure check and before the spawning, so a good reply replaces the
    // lines as a whole and repeated requests do not pile them up.
    DespawnAll();
    for (const NetMarketData& listing : reply.marketObjectList) SpawnMarketSell(listing);
    // Counts the listings in the reply and not the spawned lines, so a listing whose line could
    // not be spawned is still included.
    SetLabel(_lableCount, engine::Format(COUNT_FORMAT, reply.marketObjectList.size()));
}

void UiMarketSellWindow::SpawnMarketSell(const NetMarketData& listing) {
    engine::LayoutGroup* layout = _layoutGroup.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiMarketGoodSlot>(std::string(SLOT_NAME), layout->GetTransform());
    if (!slot) return;
    // No remove action is needed, as a recalled line is taken away by serial code in Despawn.
    slot->SetInfo(listing, nullptr);
    if (engine::Button* button = slot->GetButton()) {
        // The line may have been used before; a leftover handler would ask to recall another
        // listing along with this one.
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiMarketSellWindow> self(this);
        const int64_t serial = listing.serial_code;
        button->OnClick().AddListener([self, serial] { if (self) self->SendUnregisterMarket(serial); });
    }
    _slotInstances[listing.serial_code] = slot;
}

// Asks first and sends only after a yes, and only while the window still exists.
void UiMarketSellWindow::SendUnregisterMarket(int64_t serialCode) {
    engine::Ref<UiMarketSellWindow> self(this);
    UiUtil::SetMessage(RECALL_QUESTION_TEXT, "", [self, serialCode](bool ok) {
        if (!ok || !self) return;
        NetUnregisterGoodsFromMarket::Take()->Send(serialCode, [self](NetUnregisterGoodsFromMarket& reply) {
            // Once the request is out, the server may return the goods even if the window is gone.
            // The result is then booked straight into the user's data, without the line and dock
            // updates that need the window.
            if (self) self->OnUnregisterFormMarket(reply);
            else if (!reply.Failed() && IsOk(reply.resultCode)) {
                UserManager::Instance().InsertedObjects(reply.insertedObjects);
                UserManager::Instance().UpdatedObjects(reply.updatedObjects);
            }
        });
    }, MessageWindowType::TwoButton);
}

// Books the returned goods first and refreshes the inventory last, because the inventory shows the
// user's data and would otherwise be drawn without the recalled entry.
void UiMarketSellWindow::OnUnregisterFormMarket(NetUnregisterGoodsFromMarket& reply) {
    if (!reply.Failed() && IsOk(reply.resultCode)) {
        UserManager::Instance().InsertedObjects(reply.insertedObjects);
        UserManager::Instance().UpdatedObjects(reply.updatedObjects);
        Despawn(reply.serialCode);
        if (UiInventoryUniteWindow* inventory = _inventoryWindow.Get()) inventory->Refresh();
    } else {
        // On a refusal the line stays, since the listing is still on sale as far as this client
        // knows.
        engine::Log::Info("unregisterGoodsFromMarket refused: " + std::to_string(reply.resultCode) + " " + reply.netError);
    }
    // The dock is refreshed after success and refusal alike.
    if (UiDockPannel* dock = _dockPannel.Get()) dock->Refresh();
}

// Leads from a selected inventory slot to the sell popup. It turns down what cannot be sold, picks
// one bag entry, hangs the step to registration on the sell button, then fills and opens the
// popup.
void UiMarketSellWindow::OnSelectInventory(InventorySlotData* slot) {
    // A dynamic_cast of a null pointer gives null, so an empty selection and a slot kind that
    // cannot be traded both end at the next line.
    auto* tradable = dynamic_cast<ITradableSlot*>(slot);
    if (!slot || !tradable) return;
    if (!tradable->IsTradable()) {
        UiUtil::SetSimpleMessage(NOT_TRADEABLE_TEXT);
        return;
    }
    // Stays null when the slot holds no bag entry, and the check after the switch then ends the
    // call without opening the popup.
    const NetBagData* entry = nullptr;
    switch (slot->SlotType) {
    case INVENTORY_SLOT_TYPE::EQUIPMENT: {
        auto* equipment = static_cast<EquipmentInventorySlotData*>(slot);
        // Worn equipment has to be taken off first; the player is told so and the popup stays
        // closed.
        if (equipment->IsEquiped) {
            UiUtil::SetMessage(WORN_EQUIPMENT_TEXT, "", [](bool) {}, MessageWindowType::OneButton);
            return;
        }
        // A slot can stand for several bag entries, and the first one is offered for sale.
        if (!equipment->EquipmentDatas.empty()) entry = equipment->EquipmentDatas.front();
        break;
    }
    case INVENTORY_SLOT_TYPE::COSTUME: {
        auto* costume = static_cast<CostumeInventorySlotData*>(slot);
        if (costume->IsEquip) {
            UiUtil::SetMessage(WORN_COSTUME_TEXT, "", [](bool) {}, MessageWindowType::OneButton);
            return;
        }
        if (!costume->CostumeDatas.empty()) entry = costume->CostumeDatas.front();
        break;
    }
    case INVENTORY_SLOT_TYPE::ITEM: {
        auto* item = static_cast<ItemInventorySlotData*>(slot);
        // Items cannot be worn, so unlike the two cases above there is no such check.
        if (!item->ItemDatas.empty()) entry = item->ItemDatas.front();
        break;
    }
    default: return;
    }
    MainUiController* root = Root();
    UiMarketSellPopupWindow* popup = root ? root->UiMarketSellPopupWindow() : nullptr;
    if (!entry || !popup) return;
    // Copied because the pointer leads into the inventory's own data, which may be rebuilt before
    // the sell button is pressed.
    const NetBagData chosen = *entry;
    if (engine::Button* sell = popup->GetSellButton()) {
        // The popup is shared by successive selections. Without this, a click would also run the
        // handlers of entries chosen earlier and open the registration for them.
        sell->OnClick().RemoveAllListeners();
        engine::Ref<UiMarketSellPopupWindow> seller(popup);
        sell->OnClick().AddListener([seller, chosen] {
            MainUiController* r = Root();
            if (UiMarketRegisterPopupWindow* register_ = r ? r->UiMarketRegisterPopupWindow() : nullptr) {
                // SetBagInfo must come before Open, because Open sets the count to 1 and SetCount
                // limits it by the amount of the stored entry.
                register_->SetBagInfo(chosen);
                register_->Open();
            }
            if (seller) seller->OnClickSell();
        });
    }
    // Filled before it is opened, so the popup does not appear with the texts of the former entry.
    popup->SetBagData(chosen, false);
    popup->Open();
}

// An unknown serial code is ignored, so a reply for a line that a refresh has already removed
// changes nothing.
void UiMarketSellWindow::Despawn(int64_t serialCode) {
    auto found = _slotInstances.find(serialCode);
    if (found == _slotInstances.end()) return;
    if (UiMarketGoodSlot* slot = found->second.Get())
        GameObjectPoolManager::Instance().DespawnUiPrefab(&slot->Owner().GetTransform());
    _slotInstances.erase(found);
}

// Gives the lines back to the pool for reuse, then empties the map so that no entry refers to a
// pooled line.
void UiMarketSellWindow::DespawnAll() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& [serial, ref] : _slotInstances)
        if (UiMarketGoodSlot* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    _slotInstances.clear();
}

void UiMarketSellWindow::Quit() {
    UiBaseWindow::Quit();
    // The selection is reset while the inventory can still be reached; the next line drops the
    // reference.
    if (UiInventoryUniteWindow* inventory = _inventoryWindow.Get()) inventory->ResetSelecetedSlot();
    // With the reference empty, a recall reply that arrives after closing skips the inventory
    // refresh instead of redrawing a window that is no longer docked here.
    _inventoryWindow.Reset();
    if (UiDockPannel* dock = _dockPannel.Get()) dock->ClearAttachWindows();
}

// ---- sell popup ----

void UiMarketSellPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("textName");
    _textJob = BindNode<engine::Label>("textJob");
    _textType = BindNode<engine::Label>("textType");
    _textGrade = BindNode<engine::Label>("textGrade");
    _textLevel = BindNode<engine::Label>("textLevel", true);
    _textMasteryLevel = BindNode<engine::Label>("textMasteryLevel", true);
    _textMastery_1 = BindNode<engine::Label>("textMastery_1", true);
    _textMastery_2 = BindNode<engine::Label>("textMastery_2", true);
    _slider = BindNode<engine::Slider>("sliderMastery", true);
    _imageGrade = BindNode<engine::Image>("imageGrade", true);
    _imageIcon = BindNode<engine::Image>("imageIcon", true);
    // The layouts are kept as transforms, the form the pool and the layout rebuild start from.
    if (engine::SceneObject* detail = BindObject("layoutDetail", true)) _detailLayout = &detail->GetTransform();
    if (engine::SceneObject* stats = BindObject("layoutStat", true)) _statLayout = &stats->GetTransform();
    if (engine::SceneObject* enchants = BindObject("layoutEnchant", true)) _enchantLayout = &enchants->GetTransform();
    _sellButton = BindNode<engine::Button>("_sellButton");
    engine::Ref<UiMarketSellPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Shows one bag entry by its kind; the second parameter has no name and no effect. Unlike the
// listing detail popup, it gives back its own old lines first, so it can be called again without
// Quit in between.
void UiMarketSellPopupWindow::SetBagData(const NetBagData& entry, bool) {
    DespawnLines();
    // Stored before the switch, because the Refresh methods take the entry from this field and not
    // from a parameter.
    _currentBagData = entry;
    // The mastery slider belongs to equipment: items and costumes hide it here, and
    // RefreshEquipmentMasteryLevel shows it again.
    const auto showSlider = [this](bool on) { if (engine::Slider* s = _slider.Get()) s->Owner().SetActive(on); };
    switch (static_cast<BAG_TYPE>(entry.type)) {
    case BAG_TYPE::ITEM: {
        const auto* row = TableUtil::FindItemTableData(entry.attr_idx);
        // An unknown id leaves the switch with the widgets unchanged; the layout rebuild at the
        // end still runs.
        if (!row) break;
        SetSprite(_imageGrade, UiUtil::GetEquipmentGradeSlot(row->grade));
        SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(REWARD_TYPE::ITEM, entry.attr_idx));
        SetLabel(_textName, row->item_name);
        showSlider(false);
        RefreshItemInfo();
        break;
    }
    case BAG_TYPE::COSTUME: {
        const auto* row = TableUtil::FindCostumeTableData(entry.attr_idx);
        if (!row) break;
        SetSprite(_imageGrade, UiUtil::GetEquipmentGradeSlot(row->grade));
        SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(REWARD_TYPE::COSTUME, entry.attr_idx));
        SetLabel(_textName, row->name_idx);
        showSlider(false);
        RefreshCostumeInfo();
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const auto* row = TableUtil::FindEquipmentTableData(entry.attr_idx);
        if (!row) break;
        SetSprite(_imageGrade, UiUtil::GetEquipmentGradeSlot(row->grade));
        SetSprite(_imageIcon, UiUtil::GetRewardTypeSprite(REWARD_TYPE::EQUIPMENT, entry.attr_idx));
        SetLabel(_textName, row->name_idx);
        UserManager& user = UserManager::Instance();
        const NetMasteryData* mastery = nullptr;
        // Mastery is found by equipment id and not by bag entry, so two pieces with the same id
        // show the same level. Null entries in the list are passed over.
        for (const auto& m : user.MasteryDatas)
            if (m && m->attr_idx == entry.attr_idx) {
                mastery = m.get();
                break;
            }
        if (!mastery) engine::Log::Error(std::string(NO_MASTERY_LOG) + std::to_string(entry.attr_idx));
        // Without a mastery record the popup goes on with level 1, after logging the id, so the
        // stat lines still have a level to work with.
        _masteryLevel = mastery ? mastery->level : 1;
        // Job 0 is used while there is no player data.
        const auto job = static_cast<JOB_TYPE>(user.PlayerData ? user.PlayerData->job : 0);
        // An empty job list means that the equipment is open to every job; otherwise the player's
        // job must be in the list.
        _isEquipable = row->require_job.empty() ||
                       std::find(row->require_job.begin(), row->require_job.end(), job) != row->require_job.end();
        GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
        // Spawns one label per stat and writes no text yet. RefreshEquipmentMasteryLevel reads the
        // same stat list and fills the labels by index.
        for (size_t i = 0, n = Extensions::FindEquipmentStats(entry).size(); i < n; ++i) {
            engine::Transform* layout = _statLayout.Get();
            engine::Transform* line = layout ? pools.SpawnUiPrefab(std::string(TEXT_ABILITY_INSTANCE), layout) : nullptr;
            if (line) _textAbilities.emplace_back(line->Owner().GetComponent<engine::Label>());
        }
        // Must follow the lines above: this call reads _isEquipable, and the next one reads
        // _masteryLevel and the spawned labels.
        RefreshEquipmentInfo();
        RefreshEquipmentMasteryLevel();
        break;
    }
    default: break;
    }
    // Stat lines may have been added or removed, so the detail area is laid out again at once and
    // not with the next layout pass.
    if (engine::Transform* detail = _detailLayout.Get())
        if (auto* rect = detail->Owner().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void UiMarketSellPopupWindow::RefreshItemInfo() {
    const auto* row = _currentBagData ? TableUtil::FindItemTableData(_currentBagData->attr_idx) : nullptr;
    // Items have no job or equipment type to show, so a dash overwrites what an earlier equipment
    // entry left in these labels.
    SetLabel(_textJob, "-");
    SetLabel(_textType, "-");
    SetLabel(_textGrade, row ? Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(row->grade)) : std::string());
}

void UiMarketSellPopupWindow::RefreshCostumeInfo() {
    const auto* row = _currentBagData ? TableUtil::FindCostumeTableData(_currentBagData->attr_idx) : nullptr;
    // Costumes show a dash for the job but take type and grade from their row.
    SetLabel(_textJob, "-");
    SetLabel(_textType, row ? Extensions::ToEquipTypeText(row->equip_type) : std::string());
    SetLabel(_textGrade, row ? Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(row->grade)) : std::string());
}

void UiMarketSellPopupWindow::RefreshEquipmentInfo() {
    const auto* row = _currentBagData ? TableUtil::FindEquipmentTableData(_currentBagData->attr_idx) : nullptr;
    if (!row) return;
    const std::string jobs = Extensions::ToText(row->require_job);
    // Red marks equipment that the player's job cannot wear. This is a hint only and does not stop
    // the sale.
    SetLabel(_textJob, _isEquipable ? jobs : Extensions::ToColor(jobs, "red"));
    SetLabel(_textType, Extensions::ToEquipTypeText(row->equip_type));
    SetLabel(_textGrade, Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(row->grade)));
}

void UiMarketSellPopupWindow::RefreshEquipmentMasteryLevel() {
    const auto* row = _currentBagData ? TableUtil::FindEquipmentTableData(_currentBagData->attr_idx) : nullptr;
    if (!row) return;
    const int32_t level = _masteryLevel;
    if (engine::Slider* slider = _slider.Get()) {
        slider->Owner().SetActive(true);
        // The level becomes a share of 100, so level 35 puts the slider at 0.35. Setting it
        // without notify keeps this display update from being taken for a player's move.
        slider->SetValueWithoutNotify(static_cast<float>(level) / 100.0f);
    }
    SetLabel(_textLevel, engine::Format(TEXT_FORMAT_LEVEL, level));
    SetLabel(_textMasteryLevel, engine::Format(TEXT_FORMAT_LEVEL, level));
    // Pairs each mastery label with its stat, held by pointer so that neither references nor stats
    // are copied; the loop below then treats both alike.
    const std::pair<const engine::Ref<engine::Label>*, const Stat*> lines[] = {{&_textMastery_1, &row->mastery_50_stat},
                                                                               {&_textMastery_2, &row->mastery_100_stat}};
    for (const auto& [label, stat] : lines) {
        if (engine::Label* l = label->Get()) {
            // A mastery stat of type MAX does not exist for this equipment, so its label is
            // hidden.
            l->Owner().SetActive(stat->StatType != STAT_TYPE::MAX);
            l->SetText(MasteryText(*stat));
        }
    }
    const std::vector<StatParam> stats = Extensions::FindEquipmentStats(*_currentBagData);
    // Stops at the shorter list, so a stat without a spawned label is skipped and the index stays
    // in range.
    for (size_t i = 0; i < stats.size() && i < _textAbilities.size(); ++i) {
        const StatParam& stat = stats[i];
        const int32_t now = stat.LevelToValue(level);
        const int32_t next = stat.LevelToValue(level + 1);
        const std::string name = Extensions::ToText(stat.StatType);
        // The gain of the next level follows in green: 50 now and 52 at the next level give "+50
        // (+2)". From level 100 on, or when the next level adds nothing, the current value stands
        // alone.
        const std::string text = level >= 100 || next - now <= 0
                                     ? engine::Format("{0} +{1}", name, Extensions::ToText(stat.StatType, now))
                                     : engine::Format("{0} +{1} <color=#7EFF00>(+{2})</color>", name,
                                                      Extensions::ToText(stat.StatType, now),
                                                      Extensions::ToText(stat.StatType, next - now));
        SetLabel(_textAbilities[i], text);
    }
}

// Called from SetBagData and from Quit, so lines go back to the pool both when the entry changes
// and when the popup closes. Lines that no longer exist are skipped.
void UiMarketSellPopupWindow::DespawnLines() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& line : _textAbilities)
        if (engine::Label* label = line.Get()) pools.DespawnUiPrefab(&label->Owner().GetTransform());
    for (auto& line : _enchantOptionTexts)
        if (engine::SceneObject* object = line.Get()) pools.DespawnUiPrefab(&object->GetTransform());
    // The lists must be emptied with the lines; otherwise the next entry's labels would be
    // appended behind the old ones and the index pairing would break.
    _textAbilities.clear();
    _enchantOptionTexts.clear();
}

void UiMarketSellPopupWindow::Quit() {
    UiPopupWindow::Quit();
    DespawnLines();
}

// ---- registration ----

void UiMarketRegisterPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _itemIamge = BindNode<engine::Image>("_itemIamge", true);
    _lbItemName = BindNode<engine::Label>("_lbItemName");
    _lbCount = BindNode<engine::Label>("_lbCount");
    _inputPerPrice = BindNode<engine::InputField>("_inputPerPrice");
    _inputPlaceHolder = BindObject("_inputPlaceHolder", true);
    engine::Ref<UiMarketRegisterPopupWindow> self(this);
    // Ties a button to a member function. A button that is not found is skipped, and the window
    // reference is tested at the click and not at binding.
    const auto bind = [&](const char* name, void (UiMarketRegisterPopupWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(name, true))
            button->OnClick().AddListener([self, handler] { if (UiMarketRegisterPopupWindow* w = self.Get()) (w->*handler)(); });
    };
    bind("buttonPlus", &UiMarketRegisterPopupWindow::OnClickPlus);
    bind("buttonMinus", &UiMarketRegisterPopupWindow::OnClickMinus);
    bind("buttonRegister", &UiMarketRegisterPopupWindow::OnClickRegisterButton);
    bind("buttonClose", &UiMarketRegisterPopupWindow::OnClickX);
    // The validator sees one character at a time, and returning 0 rejects it, so signs, points and
    // letters do not enter the field. It cannot judge the number as a whole; that is left to the
    // check at registration.
    if (engine::InputField* field = _inputPerPrice.Get()) {
        // Digits only: a price is a whole number of gold.
        field->SetValidator([](const std::string&, int, char32_t c) -> char32_t { return c >= U'0' && c <= U'9' ? c : 0; });
        field->OnEndEdit().AddListener([self](const std::string&) { if (self) self->OnDeSelectInputText(); });
    }
}

// Keeps a copy of the entry, which the count limit and the request work from. Quit clears it, so
// this has to be called again before each Open.
void UiMarketRegisterPopupWindow::SetBagInfo(const NetBagData& entry) {
    _cachedBagData = entry;
    const Reward reward = Extensions::ToReward(entry);
    SetSprite(_itemIamge, UiUtil::GetRewardSprtie(reward));
    SetLabel(_lbItemName, UiUtil::ToText(reward, false));
}

void UiMarketRegisterPopupWindow::Open() {
    UiBaseWindow::Open();
    // The window is reused, so the price typed for the last entry is removed, without raising a
    // change event.
    if (engine::InputField* field = _inputPerPrice.Get()) field->SetTextWithoutNotify("");
    if (engine::SceneObject* hint = _inputPlaceHolder.Get()) hint->SetActive(true);
    SetCount(1);
}

// Stores the limited count and shows that same value, so the label does not promise more than the
// entry holds. Without an entry the amount passed on is 0.
void UiMarketRegisterPopupWindow::SetCount(int count) {
    _currentCount = MarketRules::ClampCount(count, _cachedBagData ? _cachedBagData->amount : 0);
    SetLabel(_lbCount, std::to_string(_currentCount));
}

void UiMarketRegisterPopupWindow::OnSelectInputText() {
    if (engine::SceneObject* hint = _inputPlaceHolder.Get()) hint->SetActive(false);
}

// Leaving the field has three outcomes: no value brings the hint back, a value above zero is
// written back in plain form, and zero leaves the text as typed. If "007" is read as 7, for
// example, the field then shows "7".
void UiMarketRegisterPopupWindow::OnDeSelectInputText() {
    engine::InputField* field = _inputPerPrice.Get();
    if (!field) return;
    const std::optional<int64_t> value = MarketRules::NormalizeOnLeave(field->Text());
    if (!value) {
        if (engine::SceneObject* hint = _inputPlaceHolder.Get()) hint->SetActive(true);
        return;
    }
    if (*value > 0) field->SetTextWithoutNotify(std::to_string(*value));
}

void UiMarketRegisterPopupWindow::OnClickRegisterButton() {
    engine::InputField* field = _inputPerPrice.Get();
    // An absent field is treated like a field without a valid price, so both end in the same
    // message.
    const std::optional<int32_t> price = field ? MarketRules::RegisterPrice(field->Text()) : std::nullopt;
    if (!price || !_cachedBagData) {
        UiUtil::SetSimpleMessage(NO_PRICE_TEXT);
        return;
    }
    // The field shows the price that is asked for, whether or not it still had focus.
    field->SetTextWithoutNotify(std::to_string(*price));
    // The question is answered later and Quit empties the stored entry, so the callbacks work from
    // this copy.
    const NetBagData entry = *_cachedBagData;
    // Limited once more against the amount of the entry being sent, so the question and the
    // request use the same checked number.
    const int count = MarketRules::ClampCount(_currentCount, entry.amount);
    const std::string question = engine::Format(QUESTION_FORMAT, UiUtil::ToText(Extensions::ToReward(entry), false),
                                                Extensions::ToPrice(*price), count);
    engine::Ref<UiMarketRegisterPopupWindow> self(this);
    // The price is captured as an optional, but it was tested above, so it holds a value when it
    // is read inside.
    UiUtil::SetMessage(question, "", [self, entry, price, count](bool ok) {
        if (!ok) return;
        // The reply handler does not capture this window, which is closed right after sending; it
        // asks the main controller for the popup when the reply arrives.
        NetRegisterGoodsToMarket::Take()->Send(entry.serial_code, *price, count, [](NetRegisterGoodsToMarket& reply) {
            MainUiController* root = Root();
            UiMarketRegisterPopupWindow* popup = root ? root->UiMarketRegisterPopupWindow() : nullptr;
            if (popup) popup->OnReceiveRegisterGoodsToMarket(reply);
        });
        // Closes on sending, without waiting for the reply. After a "no" the callback has already
        // returned, so the popup stays open with its price and count.
        if (self) self->Quit();
    }, MessageWindowType::TwoButton);
}

// Normally runs after the popup has closed, so it relies on the reply alone and not on the stored
// entry, which Quit has cleared.
void UiMarketRegisterPopupWindow::OnReceiveRegisterGoodsToMarket(NetRegisterGoodsToMarket& reply) {
    if (reply.Failed() || !IsOk(reply.resultCode)) {
        engine::Log::Info("registerGoodsToMarket refused: " + std::to_string(reply.resultCode) + " " + reply.netError);
        return;
    }
    // The reply says which bag entries disappeared and which changed; nothing is worked out here
    // from the count that was sent.
    UserManager::Instance().DeleateObjects(reply.deletedObjects);
    UserManager::Instance().UpdatedObjects(reply.updatedObjects);
    UiUtil::SetMessage(REGISTERED_TEXT, "", nullptr, MessageWindowType::OneButton);
    // The market window is told last, when the user's data no longer contains the registered
    // goods, so that it does not work from the old bag.
    if (MainUiController* root = Root())
        if (UiTownMarketWindow* market = root->UiTownMarketWindow()) market->OnMyGoodsRegisted();
}

void UiMarketRegisterPopupWindow::Quit() {
    UiBaseWindow::Quit();
    // With the entry gone, OnClickRegisterButton refuses until SetBagInfo supplies a new one, so
    // goods already sent cannot be registered again from old data.
    _cachedBagData.reset();
}
