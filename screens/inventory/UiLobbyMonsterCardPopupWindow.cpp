// The monster card popup: its level and set stats, registering a held card, and the hold-to-repeat level-up.
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"

namespace {

// Runs the detail popup of one card: the setters fill it, Open draws it, and redraws are built
// from _itemIdx, _monsterCardLevel and _currentMonsterCardData. A null record means the card is
// not registered, and the popup then offers registration instead of level-ups. Level-ups by click
// or by hold both end in EnhanceCard, which spends the costs, raises the stored level and redraws.
// Registration is recorded as soon as it is confirmed, while level-ups are counted and Quit
// records them together before the fields are cleared. Cost rows are keyed by the level to be
// reached.
const auto* CostRow(int32_t level) {
    return TableManager::Instance().MonsterCardEnhanceCostTableData()->TryFindData(level);
}

engine::Transform* NodeTransform(engine::SceneObject* node) { return node ? &node->GetTransform() : nullptr; }

} // namespace

void UiLobbyMonsterCardPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("_textName");
    _textLevel = BindNode<engine::Label>("_textLevel");
    _imageIcon = BindNode<engine::Image>("_imageIcon");
    _sliderLevel = BindNode<engine::Slider>("_sliderLevel");
    _buttonAcquire = BindObject("_buttonAcquire");
    _buttonEnhance = BindObject("_buttonEnhance");
    _costGroup = BindObject("_costGroup");
    _nextStatGroup = BindObject("_nextStatGroup");
    _detailLayout = NodeTransform(BindObject("_detailLayout", true));
    _currentStatLayout = NodeTransform(BindObject("_currentStatLayout"));
    _nextStatLayout = NodeTransform(BindObject("_nextStatLayout"));
    // Slots must be numbered without gaps from costSlot0: the loop ends at the first missing name,
    // so with costSlot0, costSlot1 and costSlot3 in the layout only the first two are bound.
    for (int i = 0; engine::SceneObject* cost = BindObject("costSlot" + std::to_string(i), true); ++i)
        _uiCostSlotInstances.emplace_back(cost->GetComponent<UiCostSlot>());

    // Listeners hold a Ref and test it on each event, so an event that arrives after the popup is
    // gone does nothing instead of calling into a dead object.
    engine::Ref<UiLobbyMonsterCardPopupWindow> self(this);
    const auto bind = [&](engine::Button* button, void (UiLobbyMonsterCardPopupWindow::*handler)()) {
        if (button) button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(BindNode<engine::Button>("_buttonAcquire"), &UiLobbyMonsterCardPopupWindow::OnClickAcquire);
    bind(BindNode<engine::Button>("buttonClose", true), &UiLobbyMonsterCardPopupWindow::OnClickX);
    if (engine::Button* enhance = BindNode<engine::Button>("_buttonEnhance")) {
        enhance->OnClick().AddListener([self] { if (self) self->OnClickEnhance(); });
        enhance->OnPointerDownEvent().AddListener([self] { if (self) self->OnPointerDownEnhance(); });
        enhance->OnPointerUpEvent().AddListener([self] { if (self) self->OnPointerUpEnhance(); });
    }
}

// Keeps a raw pointer to the record, because EnhanceCard raises the level in it directly. With
// null the level falls back to 1 and the icon and name are left alone, so SetMonsterCardData has
// to follow with the table id.
void UiLobbyMonsterCardPopupWindow::SetMosterCardData(NetMonsterCardData* card) {
    _currentMonsterCardData = card;
    _monsterCardLevel = card ? card->level : 1;
    if (card) SetMonsterCardData(card->attr_idx);
}

void UiLobbyMonsterCardPopupWindow::SetMonsterCardData(int32_t tableId) {
    const auto* row = TableUtil::FindItemTableData(tableId);
    // Checked before any field changes, so an unknown id leaves _itemIdx, the icon and the name as
    // they were.
    if (!row || row->item_type != ITEM_TYPE::MONSTER_CARD) return;
    _itemIdx = tableId;
    if (engine::Image* icon = _imageIcon.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        icon->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* name = _textName.Get()) name->SetText(row->item_name);
}

void UiLobbyMonsterCardPopupWindow::Open() {
    UiPopupWindow::Open();
    RefreshCardInfo();
}

void UiLobbyMonsterCardPopupWindow::ShowNode(const engine::Ref<engine::SceneObject>& node, bool active) {
    if (engine::SceneObject* object = node.Get()) object->SetActive(active);
}

// Covers the current and the next level's lines alike, as both are kept in _textAbilities. The
// list is cleared afterwards so that a second call cannot return the same line to the pool twice.
void UiLobbyMonsterCardPopupWindow::DespawnLines() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& line : _textAbilities)
        if (engine::Label* label = line.Get()) pools.DespawnUiPrefab(&label->Owner().GetTransform());
    _textAbilities.clear();
}

// Adds one pooled line per stat and never removes old ones, so RefreshCardInfo calls DespawnLines
// first. A level without stats or a missing layout adds nothing.
void UiLobbyMonsterCardPopupWindow::AddStatsText(int32_t group, int32_t level, engine::Transform* parent) {
    const auto stats = Extensions::FindMonsterCardLevelStats(static_cast<MONSTERCARD_SET_LEVEL>(level), group);
    if (!stats || !parent) return;
    for (const Stat& stat : *stats) {
        engine::Transform* line = GameObjectPoolManager::Instance().SpawnUiPrefab("text_ability", parent);
        engine::Label* label = line ? line->Owner().GetComponent<engine::Label>() : nullptr;
        if (!label) continue;
        label->SetText(engine::Format("{0} +{1}", Extensions::ToText(stat.StatType),
                                      Extensions::ToText(stat.StatType, stat.Amount)));
        _textAbilities.emplace_back(label);
    }
}

void UiLobbyMonsterCardPopupWindow::RefreshCardInfo() {
    const int32_t group = CollectionUtil::GetCardSingleSetId(_itemIdx);
    DespawnLines();
    if (engine::Label* level = _textLevel.Get()) level->SetText(engine::Format("Lv. {0}", _monsterCardLevel));
    // Both sides are cast to float because integer division would give 0 for every level below 5;
    // level 3 of 5 sets the slider to 0.6.
    if (engine::Slider* slider = _sliderLevel.Get())
        slider->SetValue(static_cast<float>(_monsterCardLevel) / static_cast<float>(MAX_LEVEL));
    if (_currentMonsterCardData) {
        ShowNode(_buttonAcquire, false);
        RefreshEnhanceCost();
        AddStatsText(group, _monsterCardLevel, _currentStatLayout.Get());
        const bool top = _monsterCardLevel >= MAX_LEVEL;
        // A level whose cost row is missing cannot be priced, so it is not offered.
        ShowNode(_buttonEnhance, !top && CostRow(_monsterCardLevel + 1));
        ShowNode(_nextStatGroup, !top);
        if (!top) AddStatsText(group, _monsterCardLevel + 1, _nextStatLayout.Get());
    } else {
        RefreshEnhanceCost();
        ShowNode(_buttonAcquire, true);
        ShowNode(_buttonEnhance, false);
        AddStatsText(group, _monsterCardLevel, _currentStatLayout.Get());
        ShowNode(_nextStatGroup, false);
    }
    if (engine::Transform* detail = _detailLayout.Get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(detail)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void UiLobbyMonsterCardPopupWindow::RefreshEnhanceCost() {
    // Going from level 2 to 3 reads row 3. At level 5 no row is read, and the null row hides the
    // cost group below.
    const auto* row = _monsterCardLevel < MAX_LEVEL ? CostRow(_monsterCardLevel + 1) : nullptr;
    if (!_currentMonsterCardData || !row) {
        ShowNode(_costGroup, false);
        if (_currentMonsterCardData && _monsterCardLevel >= MAX_LEVEL)
            for (auto& slot : _uiCostSlotInstances)
                if (UiCostSlot* s = slot.Get()) s->Owner().SetActive(false);
        return;
    }
    ShowNode(_costGroup, true);
    // Copies of the card itself come first, then the row's other costs. EnhanceCard checks and
    // spends these two parts separately, so what is shown here and what is spent there must be
    // changed together.
    std::vector<Cost> costs{Cost(REWARD_TYPE::ITEM, row->card_amount, _itemIdx)};
    costs.insert(costs.end(), row->cost_list.begin(), row->cost_list.end());
    UiCostSlot::FillCostSlots(_uiCostSlotInstances, costs);
}

// All checks come before the first spend, so a refusal takes neither cards nor materials. Refusals
// over level, cost row, cards or materials also clear the pressed flag. After paying, the stored
// record and _monsterCardLevel go up together, from 4 to 5 for example, and the redraw then hides
// the level-up button because 5 is the top.
bool UiLobbyMonsterCardPopupWindow::EnhanceCard() {
    if (!_currentMonsterCardData) return false;
    if (_monsterCardLevel >= MAX_LEVEL) {
        UiUtil::SetSimpleMessage("이미 최대 레벨입니다.");
        _isPressedEnhanceButton = false;
        return false;
    }
    const int32_t next = _monsterCardLevel + 1;
    const auto* row = CostRow(next);
    if (!row) {
        engine::Log::Error("monster card popup: no enhance cost of level " + std::to_string(next));
        _isPressedEnhanceButton = false;
        return false;
    }
    UserManager& user = UserManager::Instance();
    const NetBagData* copies = user.FindItemData(_itemIdx);
    if (!copies || copies->amount < row->card_amount) {
        UiUtil::SetSimpleMessage("카드가 모자랍니다.");
        _isPressedEnhanceButton = false;
        return false;
    }
    if (!user.IsEnoughCost(&row->cost_list)) {
        UiUtil::SetSimpleMessage("재료가 부족합니다.");
        _isPressedEnhanceButton = false;
        return false;
    }
    user.ConstumeItem(_itemIdx, row->card_amount);
    user.ConsumeCosts(row->cost_list);
    ++_enhancedCount;
    _currentMonsterCardData->level += 1;
    _monsterCardLevel = next;
    RefreshCardInfo();
    return true;
}

void UiLobbyMonsterCardPopupWindow::OnPointerDownEnhance() {
    using Self = UiLobbyMonsterCardPopupWindow;
    UiDetail::StartEnhanceHold(*this, &Self::_isPressedEnhanceButton, &Self::_isEnhanced, 1.0f,
                               [](Self& popup) { popup.EnhanceCard(); });
}

void UiLobbyMonsterCardPopupWindow::OnClickEnhance() {
    if (!_isEnhanced) EnhanceCard();
}

void UiLobbyMonsterCardPopupWindow::OnClickAcquire() {
    const NetBagData* item = UserManager::Instance().FindItemData(_itemIdx);
    if (!item) {
        UiUtil::SetSimpleMessage("현재 가지고 있지 않습니다.");
        return;
    }
    engine::Ref<UiLobbyMonsterCardPopupWindow> self(this);
    // The id is captured by value rather than the item pointer, which may no longer be valid by
    // the time the question is answered.
    const int32_t cardId = item->attr_idx;
    UiUtil::SetMessage("몬스터 카드를 등록 하시겠습니까?", "",
                       [self, cardId](bool isOk) {
                           UiLobbyMonsterCardPopupWindow* live = self.Get();
                           // ClearData sets _itemIdx to 0, so an answer given after the popup was
                           // closed, or refilled with another card, stops here.
                           if (!isOk || !live || live->_itemIdx != cardId) return;
                           UserManager& user = UserManager::Instance();
                           // Looked up again: the bag may have changed while the question was open.
                           const NetBagData* held = user.FindItemData(cardId);
                           if (!held || user.FindMonsterCardData(cardId)) return;
                           RecordUtil::SetAcquireMonsterCard(cardId);
                           user.AddMonsterCardData(cardId);
                           user.RemoveItem(*held);
                           // The new record is fetched before the redraw, so RefreshCardInfo takes
                           // its registered branch and swaps the acquire button for the level-up.
                           live->_currentMonsterCardData = user.FindMonsterCardData(cardId);
                           live->RefreshCardInfo();
                       },
                       MessageWindowType::TwoButton);
}

std::vector<std::string> UiLobbyMonsterCardPopupWindow::StatLines() const {
    std::vector<std::string> lines;
    for (const auto& line : _textAbilities)
        if (const engine::Label* label = line.Get()) lines.push_back(label->Text());
    return lines;
}

void UiLobbyMonsterCardPopupWindow::ClearData() {
    _isPressedEnhanceButton = false;
    _enhancedCount = 0;
    _monsterCardLevel = 1;
    _currentMonsterCardData = nullptr;
    _itemIdx = 0;
}

void UiLobbyMonsterCardPopupWindow::Quit() {
    UiPopupWindow::Quit();
    // Three level-ups in one visit arrive here as a count of 3 and apply the collection stats
    // once. This must run before ClearData, which zeroes both the count and the card id.
    if (_enhancedCount > 0) {
        RecordUtil::SetEnhanceMonsterCard(_itemIdx, _enhancedCount);
        UserManager::Instance().ApplyPlayerCollectionStat();
    }
    StopAllRoutines();
    DespawnLines();
    ClearData();
}
