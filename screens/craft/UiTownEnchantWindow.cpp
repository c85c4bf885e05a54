// The alchemist's window and its potion tab: the potion slots, one upgrade a tap, the hold that repeats, and the
// records sent when the tab closes.
#include "screens/craft/UiTownEnchantWindow.h"

#include <algorithm>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetProgressData.h"
#include "screens/craft/UITownEquipmentMixWindow.h"
#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// The table is keyed by the level to be reached, not the one owned: going from 4 to 5 reads row 5.
// Null means that level has no price, and both callers then refuse the upgrade.
const SkillEnhanceCostTable::SkillEnhanceCostData* PriceOfLevel(int32_t level) {
    return TableManager::Instance().SkillEnhanceCostTableData()->TryFindData(level);
}

} // namespace

// ---- UiPotionSlot ----

void UiPotionSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_imageSkill", _imageSkill, ctx);
    WidgetTemplate::Link(*this, p, "_lbSkilLevel", _lbSkilLevel, ctx);
    WidgetTemplate::Link(*this, p, "_lbSkillDescription", _lbSkillDescription, ctx);
    WidgetTemplate::Link(*this, p, "_lbCurrentPotionDescription", _lbCurrentPotionDescription, ctx);
    WidgetTemplate::Link(*this, p, "_lbSkillUpgradeDescription", _lbSkillUpgradeDescription, ctx);
    WidgetTemplate::Link(*this, p, "_lbButtonText", _lbButtonText, ctx);
    WidgetTemplate::Link(*this, p, "_enhanceButton", _enhanceButton, ctx);
    WidgetTemplate::Link(*this, p, "_uiCostSlot", _uiCostSlot, ctx);
    // The two lists are opposites: SetState shows the complete objects exactly when it hides the
    // normal ones.
    WidgetTemplate::LinkList(*this, p, "_completeInstances", _completeInstances, ctx);
    WidgetTemplate::LinkList(*this, p, "_normalInstances", _normalInstances, ctx);
}

void UiPotionSlot::SetState(STATE_TYPE type) {
    // Every refresh sets the state again, so an unchanged one returns before touching the objects.
    if (type == _currentType) return;
    _currentType = type;
    const bool complete = type == STATE_TYPE::COMPLETE;
    for (const auto& object : _completeInstances)
        if (engine::SceneObject* o = object.Get()) o->SetActive(complete);
    for (const auto& object : _normalInstances)
        if (engine::SceneObject* o = object.Get()) o->SetActive(!complete);
}

void UiPotionSlot::SetButtonText(std::string_view text) {
    if (engine::Label* label = _lbButtonText.Get()) label->SetText(std::string(text));
}

void UiPotionSlot::InitilizeSkillInfo(int32_t attr_skillId, int32_t level, bool isUpgradable) {
    // A missing row returns before anything is written, so the slot keeps whatever it showed
    // before.
    const SkillTable::SkillData* row = TableUtil::FindSkillTableData(attr_skillId);
    if (!row) {
        engine::Log::Error("potion: no skill row " + std::to_string(attr_skillId));
        return;
    }
    UserManager& user = UserManager::Instance();
    if (engine::Image* icon = _imageSkill.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        icon->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* name = _lbSkillDescription.Get()) name->SetText(row->name);
    if (engine::Label* lv = _lbSkilLevel.Get()) lv->SetText(engine::Format(LEVEL_FORMAT, level));
    std::string now;
    std::string next;
    // The descriptions are computed under a guard so that a failure is logged and the rest of the
    // slot is still filled. If only the second one fails, the current text is kept and the next
    // one stays empty.
    engine::Log::Guarded(
        [&] {
            now = Extensions::StatsToDescription(*row, user.PlayerStats, user.PlayerMainStat, level);
            if (isUpgradable)
                next = Extensions::StatsToDescription(*row, user.PlayerStats, user.PlayerMainStat, level + 1);
        },
        [](std::string_view what) { engine::Log::Error("potion: " + std::string(what)); });
    if (engine::Label* label = _lbCurrentPotionDescription.Get()) label->SetText(now);
    // At level 4 the next text describes level 5 and the price is that of row 5. A slot that is
    // not upgradable looks up no price, which also keeps its button disabled.
    const auto* price = isUpgradable ? PriceOfLevel(level + 1) : nullptr;
    if (isUpgradable) {
        SetState(STATE_TYPE::NORMAL);
        if (UiCostSlot* cost = _uiCostSlot.Get()) {
            cost->SetDisplay(price && !price->cost_list.empty());
            // The slot shows the first cost of the list, while UpgradePotion checks and charges
            // the whole list.
            if (price && !price->cost_list.empty()) cost->SetCost(price->cost_list.front(), false);
        }
        if (engine::Label* label = _lbSkillUpgradeDescription.Get()) label->SetText(next);
    } else {
        SetState(STATE_TYPE::COMPLETE);
        if (engine::Label* label = _lbSkillUpgradeDescription.Get()) label->SetText("");
    }
    // A level the price table does not hold cannot be bought.
    if (engine::Button* button = _enhanceButton.Get()) button->SetInteractable(isUpgradable && price);
}

// ---- UiTownEnchantPotionWindow ----

void UiTownEnchantPotionWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _skillSlotInstances[0] = BindNode<UiPotionSlot>("hpPotion");
    _skillSlotInstances[1] = BindNode<UiPotionSlot>("mpPotion");
    engine::Ref<UiTownEnchantPotionWindow> self(this);
    for (size_t i = 0; i < _skillSlotInstances.size(); ++i) {
        UiPotionSlot* slot = _skillSlotInstances[i].Get();
        engine::Button* button = slot ? slot->GetButton() : nullptr;
        if (!button) continue;
        // Copied into the listeners as a plain flag, because the loop index is gone by the time an
        // event arrives.
        const bool hp = i == 0;
        button->OnPointerDownEvent().AddListener([self, hp] {
            if (!self) return;
            if (hp) self->OnPointerDownHPPotion();
            else self->OnPointerDownMPPotion();
        });
        button->OnPointerUpEvent().AddListener([self] { if (self) self->OnPointerUpEnhance(); });
        button->OnClick().AddListener([self, hp] {
            if (!self) return;
            if (hp) self->OnClickUpgradeHpPotion();
            else self->OnClickUpgradeMpPotion();
        });
    }
}

void UiTownEnchantPotionWindow::Open() {
    UiBaseWindow::Open();
    _isProcessUpgrade = false;
    // This must run before the refresh, which reads the skill ids and highest levels set here.
    InitializePotionData();
    RefreshPositionInfo();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::SKILL_POINT, TITLE);
}

void UiTownEnchantPotionWindow::InitializePotionData() {
    // The highest level is the largest idx in the price table, so adding a priced row raises the
    // limit for both potions. An empty table gives 0, and nothing can be upgraded. The counts also
    // start again from 0.
    int32_t max = 0;
    for (const auto& row : TableManager::Instance().SkillEnhanceCostTableData()->Infos) max = std::max(max, row.idx);
    _potionEnhanceCount[0] = {HP_SKILL, max, 0};
    _potionEnhanceCount[1] = {MP_SKILL, max, 0};
}

void UiTownEnchantPotionWindow::RefreshPositionInfo() {
    UserManager& store = UserManager::Instance();
    for (size_t i = 0; i < _potionEnhanceCount.size(); ++i) {
        UiPotionSlot* slot = _skillSlotInstances[i].Get();
        if (!slot) continue;
        const POTION_UPGRADE_DATA& data = _potionEnhanceCount[i];
        // A player without the potion skill sees it at level 0, not to be upgraded.
        const NetSkillData* skill = store.FindSkillData(data.SkillId);
        const int32_t level = skill ? skill->level : 0;
        const bool upgradable = skill && level < data.MaxEnhancedLevel;
        slot->InitilizeSkillInfo(data.SkillId, level, upgradable);
        if (!upgradable) _isProcessUpgrade = false;
    }
}

// Applies one upgrade to the local player data at once; the matching record waits until Quit. Each
// check returns before anything is spent, so a refused upgrade changes neither costs, level nor
// count.
void UiTownEnchantPotionWindow::UpgradePotion(POTION_TYPE type) {
    POTION_UPGRADE_DATA& data = _potionEnhanceCount[static_cast<size_t>(type)];
    UserManager& store = UserManager::Instance();
    NetSkillData* skill = store.FindSkillData(data.SkillId);
    if (!skill) {
        RefreshPositionInfo();
        return;
    }
    const int32_t next = skill->level + 1;
    // With a highest level of 10, a potion at 9 may go to 10, while one at 10 stops here.
    if (next > data.MaxEnhancedLevel) return;
    const auto* price = PriceOfLevel(next);
    if (!price) {
        engine::Log::Error("potion: no price for level " + std::to_string(next));
        return;
    }
    if (!store.IsEnoughCost(&price->cost_list)) {
        UiUtil::SetSimpleMessage(NOT_ENOUGH_COST);
        return;
    }
    // Payment, count and level change together, with no return between them, so the count sent
    // later matches the levels paid for. The refresh comes last because it reads the new level and
    // the remaining costs.
    store.ConsumeCosts(price->cost_list);
    ++data.EnhanceCount;
    skill->level = next;
    RefreshPositionInfo();
}

void UiTownEnchantPotionWindow::PressEnhanceButton(POTION_TYPE type) {
    _isProcessUpgrade = true;
    _isEnhanced = false;
    // Each press gets its own number. If the player releases and presses again before the old
    // routine looks, the flag is true once more, but the number differs and the old repeat ends
    // instead of running beside the new one.
    const uint64_t press = ++_pressCount;
    engine::Ref<UiTownEnchantPotionWindow> self(this);
    CoroutineManager::Instance().StartRoutine(UiDetail::PressRepeat(
        [self, press] { return self && self->_isProcessUpgrade && self->_pressCount == press; }, 1.0f, true,
        [self, type] {
            if (!self) return;
            // Marks that this hold has already upgraded; the next press clears it.
            self->_isEnhanced = true;
            UiUtil::SetSimpleMessage(REPEATING);
            self->UpgradePotion(type);
        }));
}

void UiTownEnchantPotionWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->SetNormalState();
    StopAllRoutines();
    _isProcessUpgrade = false;
    // The repeat was started on CoroutineManager, not on this window, so it is ended through its
    // own condition: the flag is off and its press number is outdated.
    ++_pressCount;
    for (POTION_UPGRADE_DATA& data : _potionEnhanceCount) {
        // All upgrades of a visit go out as one count per skill: raising a potion from 4 to 7
        // sends 3. Potions left alone send nothing.
        if (data.EnhanceCount > 0) RecordUtil::SetEnhanceSkillRecord(data.SkillId, data.EnhanceCount);
        // Zeroed after sending, so a second Quit cannot report the same upgrades again.
        data.EnhanceCount = 0;
    }
}

// ---- UiTownEnchantWindow ----

void UiTownEnchantWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("tabCharacterMenu");
    _uiTownEnchantPotionWindow = BindNode<UiTownEnchantPotionWindow>("uiTownEnchantPotionWindow");
    _uiTownBlessEquipmentWindow = BindNode<::UiTownBlessEquipmentWindow>("uiTownBlessEquipmentWindow");
    _uiTownEquipmentMixWindow = BindNode<UITownEquipmentMixWindow>("uiTownEquipmentMixWindow");
    engine::Ref<UiTownEnchantWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiTownEnchantWindow::Open() {
    UiBaseWindow::Open();
    // Every opening starts on the potion tab, whichever tab was shown last.
    SetGroupWindowTab(TAB_TYPE::POTION);
}

void UiTownEnchantWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::POTION: next = _uiTownEnchantPotionWindow.Get(); break;
    case TAB_TYPE::ENCHANT: next = _uiTownBlessEquipmentWindow.Get(); break;
    case TAB_TYPE::MIX: next = _uiTownEquipmentMixWindow.Get(); break;
    // An unknown tab returns before the switch, so the current child and the stored tab type stay
    // in step.
    default: return;
    }
    // _currentWindow is handed over as the child to be replaced, so tab changes should go through
    // here to keep it matched with the tab strip.
    SwitchHostChild(_currentWindow, next, _tabCharacterMenu.Get(), static_cast<int>(tab));
    _currentTabType = tab;
}

void UiTownEnchantWindow::Quit() {
    UiBaseWindow::Quit();
    // The shown child has to be closed along with its host: the potion tab hands over its upgrade
    // counts only in its own Quit.
    QuitHostChild(_currentWindow);
}
