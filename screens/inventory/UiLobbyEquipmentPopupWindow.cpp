// The equipment popup: filling it, the mastery block and its hold-to-repeat level-up, claims, equip and lock.
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"

#include <algorithm>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/quest/QuestUtil.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "screens/inventory/MasteryClaim.h"
#include "screens/inventory/UiInventory.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"

namespace {

// Shows one piece of equipment with its stats, bless options and mastery, and lets the player
// equip it, lock it, raise its mastery and claim mastery rewards. SetEquipment resolves the table
// row and the player's mastery record, spawns the stat lines, and then runs the refresh methods
// that fill them. Level-ups and claims edit the mastery record at once and redraw, while their
// reports and the stat updates wait for Quit. Open resets the level-up count that Quit reads, so
// each showing has to go through both.
constexpr MASTERY_LEVEL kSteps[] = {MASTERY_LEVEL::MASTERY25, MASTERY_LEVEL::MASTERY50, MASTERY_LEVEL::MASTERY100};

const EquipmentTable::EquipmentData* Row(int32_t id) { return TableUtil::FindEquipmentTableData(id); }

// Without player data the level is 0, so a piece with a level requirement of 1 or more counts as
// out of reach.
int32_t PlayerLevel() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    return player ? player->level : 0;
}

/// The costs of the next mastery level, or null when the table has no row for it.
const std::vector<Cost>* NextCosts(int32_t grade, int32_t level) {
    // The level is the one to be reached, not the current one: going from 24 to 25 reads the row
    // for 25.
    const auto* row = TableManager::Instance().MasteryEnhanceCostTableData()->TryFindData(grade, level);
    return row ? &row->cost_list : nullptr;
}

void Show(engine::Component* component, bool active) {
    if (component) component->Owner().SetActive(active);
}

} // namespace

void UiLobbyEquipmentPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("_textName");
    _textJob = BindNode<engine::Label>("_textJob");
    _textType = BindNode<engine::Label>("_textType");
    _textGrade = BindNode<engine::Label>("_textGrade");
    _textLevelLimit = BindNode<engine::Label>("_textLevelLimit");
    _textLevel = BindNode<engine::Label>("_textLevel");
    _textMasteryLevel = BindNode<engine::Label>("_textMasteryLevel");
    _textMasteryStat = BindNode<engine::Label>("_textMasteryStat");
    _imageIcon = BindNode<engine::Image>("_imageIcon");
    _imageGrade = BindNode<engine::Image>("_imageGrade");
    _sliderMastery = BindNode<engine::Slider>("_sliderMastery");
    _buttonEnhance = BindNode<engine::Button>("_buttonEnhance");
    _costGroup = BindObject("_costGroup");
    _buttonEquip = BindNode<engine::Button>("_buttonEquip");
    _buttonUnequip = BindNode<engine::Button>("_buttonUnequip");
    _buttonLock = BindNode<engine::Button>("_buttonLock");
    _buttonUnlock = BindNode<engine::Button>("_buttonUnlock");
    if (engine::SceneObject* layout = BindObject("_abilityLayout")) _abilityLayout = &layout->GetTransform();
    if (engine::SceneObject* layout = BindObject("_blessLayout")) _blessLayout = &layout->GetTransform();
    _blessGroup = BindObject("_blessGroup");
    // The slots are numbered from 0 in the order of kSteps, so masterySlot0 shows the step for 25,
    // masterySlot1 for 50 and masterySlot2 for 100.
    for (size_t i = 0; i < _uiMasterySlots.size(); ++i)
        _uiMasterySlots[i] = BindNode<UiMasterySlot>("masterySlot" + std::to_string(i));
    // Stops at the first missing number, so the cost slots must be numbered from 0 without gaps;
    // one placed after a gap would not be found.
    for (int i = 0; engine::SceneObject* cost = BindObject("costSlot" + std::to_string(i), true); ++i)
        _uiCostSlotInstances.emplace_back(cost->GetComponent<UiCostSlot>());

    engine::Ref<UiLobbyEquipmentPopupWindow> self(this);
    const auto bind = [&](engine::Button* button, void (UiLobbyEquipmentPopupWindow::*handler)()) {
        if (button) button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(_buttonEquip.Get(), &UiLobbyEquipmentPopupWindow::OnClickEquip);
    bind(_buttonUnequip.Get(), &UiLobbyEquipmentPopupWindow::OnClickUnequip);
    bind(_buttonLock.Get(), &UiLobbyEquipmentPopupWindow::OnClickLock);
    bind(_buttonUnlock.Get(), &UiLobbyEquipmentPopupWindow::OnCickUnlock);
    bind(_buttonEnhance.Get(), &UiLobbyEquipmentPopupWindow::OnClickEnhance);
    bind(BindNode<engine::Button>("buttonClose", true), &UiLobbyEquipmentPopupWindow::OnClickX);
    // The button listens to press and release as well as to the click, so one button serves both a
    // single level-up and a repeated one while held.
    if (engine::Button* enhance = _buttonEnhance.Get()) {
        enhance->OnPointerDownEvent().AddListener([self] { if (self) self->OnPointerDownEnhance(); });
        enhance->OnPointerUpEvent().AddListener([self] { if (self) self->OnPointerUpEnhance(); });
    }
}

// Stores the entry and the worn flag before the fill, because the stats, bless options and buttons
// set up there read both. A null entry changes nothing.
void UiLobbyEquipmentPopupWindow::SetBagEquipmentData(NetBagData* equipmentnData, bool isEquiped) {
    if (!equipmentnData) return;
    _currentBagData = equipmentnData;
    _isEquiped = isEquiped;
    SetEquipment(equipmentnData->attr_idx);
}

// Gives null both when the layout was not bound and when the pool yields nothing, so callers need
// only one check.
engine::Transform* UiLobbyEquipmentPopupWindow::SpawnLine(std::string_view name, engine::Transform* parent) {
    if (!parent) return nullptr;
    return GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(name), parent);
}

// Stat lines and bless lines come from the same pool and go back together. Both lists are emptied,
// so running this at the start of a fill and again at Quit returns nothing twice.
void UiLobbyEquipmentPopupWindow::DespawnLines() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& line : _textAbilities)
        if (engine::Label* label = line.Get()) pools.DespawnUiPrefab(&label->Owner().GetTransform());
    for (auto& line : _enchantOptionTexts)
        if (UiEnchantOptionText* text = line.Get()) pools.DespawnUiPrefab(&text->Owner().GetTransform());
    _textAbilities.clear();
    _enchantOptionTexts.clear();
}

void UiLobbyEquipmentPopupWindow::SetEquipment(int32_t tableId) {
    DespawnLines();
    const auto* row = Row(tableId);
    // The old lines are already gone here, but the names, icon and ids still belong to the
    // previous piece.
    if (!row) {
        engine::Log::Error("equipment popup: no equipment row " + std::to_string(tableId));
        return;
    }
    if (engine::Image* grade = _imageGrade.Get()) {
        const auto sprite = UiUtil::GetEquipmentGradeSlot(row->grade);
        grade->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Image* icon = _imageIcon.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        icon->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* name = _textName.Get()) name->SetText(row->name_idx);

    UserManager& user = UserManager::Instance();
    _currentMasteryData = nullptr;
    // MAX marks that no mastery record was found. Otherwise this keeps the reward step as it stood
    // at the fill, and Quit compares it with the final step to see what was claimed in between.
    _prevMasteryLevel = MASTERY_LEVEL::MAX;
    for (const auto& mastery : user.MasteryDatas)
        if (mastery && mastery->attr_idx == tableId) {
            // A plain pointer into the record held by UserManager, so a level-up written through
            // it changes the player's data directly.
            _currentMasteryData = mastery.get();
            _prevMasteryLevel = static_cast<MASTERY_LEVEL>(mastery->mastery_reward_step);
            break;
        }
    Show(_buttonEnhance.Get(), _currentMasteryData != nullptr);

    _currentEquipmentId = tableId;
    // An empty job list means any job may wear the piece; otherwise the player's job has to be in
    // the list. Without player data a piece with a job list stays unequipable.
    _isEquipable = row->require_job.empty();
    if (const NetPlayerData* player = user.PlayerData.get(); player && !_isEquipable)
        _isEquipable = std::find(row->require_job.begin(), row->require_job.end(), static_cast<JOB_TYPE>(player->job)) !=
                       row->require_job.end();
    if (PlayerLevel() < row->require_level) _isEquipable = false;

    // A bag entry supplies its own stats, while a table-only view shows those of the row.
    // RefreshEquipmentMasteryLevel makes the same choice, and must, since it fills these lines by
    // index.
    const std::vector<StatParam> stats = _currentBagData ? Extensions::FindEquipmentStats(*_currentBagData) : row->stat_list;
    // Only the empty lines are made here; their text depends on the mastery level and is written
    // by RefreshEquipmentMasteryLevel, which can then rewrite it after each level-up without
    // spawning again.
    for (size_t i = 0; i < stats.size(); ++i)
        if (engine::Transform* line = SpawnLine("text_ability", _abilityLayout.Get()))
            _textAbilities.emplace_back(line->Owner().GetComponent<engine::Label>());

    RefreshEquipmentInfo();
    RefreshEquipmentMasteryLevel();
    RefreshBlessOption();
    SetEquipState(_isEquiped);
    RefreshLockState();
}

void UiLobbyEquipmentPopupWindow::RefreshEquipmentInfo() {
    const auto* row = Row(_currentEquipmentId);
    if (!row) return;
    const int32_t level = PlayerLevel();
    if (engine::Label* job = _textJob.Get()) {
        const std::string jobs = Extensions::ToText(row->require_job);
        job->SetText(_isEquipable ? jobs : Extensions::ToColor(jobs, "red"));
    }
    if (engine::Label* type = _textType.Get()) type->SetText(Extensions::ToEquipTypeText(row->equip_type));
    if (engine::Label* grade = _textGrade.Get())
        grade->SetText(Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(row->grade)));
    if (engine::Label* limit = _textLevelLimit.Get()) {
        // A requirement of 0 is shown as no limit. Otherwise the number is red while the player is
        // below it and blue from that level on: for 30, a player at 29 sees red and one at 30 sees
        // blue.
        if (row->require_level == 0) limit->SetText("제한 없음");
        else limit->SetText(Extensions::ToColor(std::to_string(row->require_level), level < row->require_level ? "red" : "blue"));
    }
    RefreshMastery();
}

void UiLobbyEquipmentPopupWindow::RefreshEquipmentMasteryLevel() {
    const auto* row = Row(_currentEquipmentId);
    if (!row) return;
    // A piece without a mastery record is displayed as level 1, though it cannot be raised from
    // here.
    _masteryLevel = _currentMasteryData ? _currentMasteryData->level : 1;
    if (!_currentMasteryData) Show(_buttonEnhance.Get(), false);
    const std::string levelText = engine::Format("LV.{0}", _masteryLevel);
    if (engine::Label* label = _textLevel.Get()) label->SetText(levelText);
    if (engine::Label* label = _textMasteryLevel.Get()) label->SetText(levelText);
    // The slider takes a fraction of the top level 100, so level 40 gives 0.4.
    if (engine::Slider* slider = _sliderMastery.Get()) slider->SetValue(static_cast<float>(_masteryLevel) / 100.0f);
    // Runs after _masteryLevel is updated, because the summary text is built from it.
    RefreshMastery();

    const std::vector<StatParam> stats = _currentBagData ? Extensions::FindEquipmentStats(*_currentBagData) : row->stat_list;
    for (size_t i = 0; i < stats.size() && i < _textAbilities.size(); ++i) {
        engine::Label* line = _textAbilities[i].Get();
        if (!line) continue;
        const StatParam& s = stats[i];
        // Each line shows the value now and the gain of the next level: 12 now and 15 next reads
        // as +12 (+3). At level 100, or when the next level adds nothing, the gain is left out.
        const int32_t now = s.LevelToValue(_masteryLevel);
        const int32_t next = s.LevelToValue(_masteryLevel + 1);
        const std::string name = Extensions::ToText(s.StatType);
        if (_masteryLevel >= 100 || next - now <= 0)
            line->SetText(engine::Format("{0} +{1}", name, Extensions::ToText(s.StatType, now)));
        else
            line->SetText(engine::Format("{0} +{1} <color=#7EFF00>(+{2})</color>", name, Extensions::ToText(s.StatType, now),
                                         Extensions::ToText(s.StatType, next - now)));
    }

    const std::vector<Cost>* costs = _masteryLevel >= 100 ? nullptr : NextCosts(row->grade, _masteryLevel + 1);
    // A missing cost row hides the costs and the button rather than offering a level-up nobody can price.
    if (_masteryLevel >= 100 || !_currentMasteryData || !costs) {
        Show(_buttonEnhance.Get(), false);
        if (engine::SceneObject* group = _costGroup.Get()) group->SetActive(false);
        return;
    }
    // Both are switched on explicitly, because an earlier pass for another piece may have hidden
    // them.
    Show(_buttonEnhance.Get(), true);
    if (engine::SceneObject* group = _costGroup.Get()) group->SetActive(true);
    UiCostSlot::FillCostSlots(_uiCostSlotInstances, *costs);
}

// Redraws the three mastery steps and the summary. It runs on every fill, level-up and claim, so
// it must give the same result however often it is called.
void UiLobbyEquipmentPopupWindow::RefreshMastery() {
    const auto* row = Row(_currentEquipmentId);
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        UiMasterySlot* slot = _uiMasterySlots[i].Get();
        if (!slot) continue;
        const MASTERY_LEVEL m = kSteps[i];
        slot->SetMasteryLevel(Extensions::ToMasteryLevel(m));
        slot->SetStats(Extensions::GetEquipmentMasteryStat(m, _currentEquipmentId));
        // A step without rewards yields an empty list, which clears whatever the slot showed for
        // the previous piece.
        slot->SetReward(Extensions::GetEquipmentMasteryRewards(m, _currentEquipmentId).value_or(std::vector<Reward>{}));
        if (!_currentMasteryData) {
            slot->SetNoneState();
            continue;
        }
        // The slot gets the current level against the level of the step, and the reward step
        // reached so far against the one this step grants. From these it settles its state.
        slot->SetMasteryState(_currentMasteryData->level, Extensions::ToMasteryLevel(m),
                              _currentMasteryData->mastery_reward_step, Extensions::ToRewardStep(m));
        if (!slot->IsNormalState()) continue;
        if (engine::Button* button = slot->GetButton()) {
            // The old listeners go first, since this code runs again after each level-up;
            // otherwise they would pile up and one click would ask for the same reward several
            // times.
            button->OnClick().RemoveAllListeners();
            engine::Ref<UiLobbyEquipmentPopupWindow> self(this);
            // The id is copied into the listener so that the claim stays tied to the piece shown
            // now, even if the popup is later filled with another one.
            const int32_t id = _currentEquipmentId;
            button->OnClick().AddListener([self, m, id] { if (self) self->OnClickMasteryReward(m, id); });
        }
    }
    if (engine::Label* summary = _textMasteryStat.Get())
        summary->SetText(row && _currentEquipmentId != 0
                             ? UiDetail::GetMasteryStatText(row->mastery_25_stat, row->mastery_50_stat,
                                                            row->mastery_100_stat, _masteryLevel)
                             : std::string());
}

// Appends one line per bless step the grade allows. It relies on SetEquipment having returned the
// old lines, as calling it alone would add a second set.
void UiLobbyEquipmentPopupWindow::RefreshBlessOption() {
    engine::SceneObject* group = _blessGroup.Get();
    if (!_currentBagData) {
        if (group) group->SetActive(false);
        return;
    }
    if (group) group->SetActive(true);
    const auto* row = Row(_currentEquipmentId);
    if (!row) return;
    const int32_t count = Extensions::ToBlessOptionCount(static_cast<ITEM_GRADE_TYPE>(row->grade));
    // Steps count from 1, so a grade with two options reads steps 1 and 2.
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t option = Extensions::GetBlessOption(*_currentBagData, static_cast<BLESS_OPION_STEP>(step));
        const auto* optionRow = option == 0 ? nullptr : TableUtil::FindBlessOptionTableData(option);
        // Option 0 is an empty step and gets a placeholder line. A nonzero option without a table
        // row is skipped, so the popup can show fewer lines than the grade allows.
        if (option != 0 && !optionRow) continue;
        engine::Transform* line = SpawnLine("UiEnchantOptionText", _blessLayout.Get());
        auto* text = line ? line->Owner().GetComponent<UiEnchantOptionText>() : nullptr;
        if (!text) continue;
        if (optionRow) text->SetBlessOptionText(optionRow->option_list);
        else text->SetEnchantOptionText("비어있음");
        _enchantOptionTexts.emplace_back(text);
    }
}

// Only equipping depends on _isEquipable; a worn piece can be taken off even when its requirements
// are not met. A table-only view shows neither button.
void UiLobbyEquipmentPopupWindow::SetEquipState(bool isEquiped) {
    Show(_buttonEquip.Get(), _currentBagData && !isEquiped && _isEquipable);
    Show(_buttonUnequip.Get(), _currentBagData && isEquiped);
}

void UiLobbyEquipmentPopupWindow::RefreshLockState() {
    const bool locked = _currentBagData && _currentBagData->locked == 1;
    Show(_buttonLock.Get(), _currentBagData && !locked);
    Show(_buttonUnlock.Get(), _currentBagData && locked);
}

void UiLobbyEquipmentPopupWindow::Open() {
    UiPopupWindow::Open();
    _isPressedEnhanceButton = false;
    // Quit leaves this count alone, so it is reset here; otherwise levels already reported would
    // be reported again.
    _enhancedCount = 0;
}

// Raises the mastery by one level. The limit, the cost row and the player's materials are all
// checked before anything is spent, so a refusal changes no player data.
bool UiLobbyEquipmentPopupWindow::EnhanceMastery() {
    const auto* row = Row(_currentEquipmentId);
    if (!row || !_currentMasteryData) return false;
    UserManager& user = UserManager::Instance();
    const int32_t next = _masteryLevel + 1;
    if (user.LimitEquipmentLevel() < next) {
        UiUtil::SetSimpleMessage("캐릭터 레벨이 부족합니다.");
        // Clearing the pressed flag is how a refusal reaches a running hold, because the hold
        // callback ignores the return value. Without it the same message could come up again on
        // each repeat.
        _isPressedEnhanceButton = false;
        return false;
    }
    const std::vector<Cost>* costs = NextCosts(row->grade, next);
    if (!costs) {
        engine::Log::Error("equipment popup: no mastery cost of grade " + std::to_string(row->grade) + " level " +
                           std::to_string(next));
        _isPressedEnhanceButton = false;
        return false;
    }
    if (!user.IsEnoughCost(costs)) {
        UiUtil::SetSimpleMessage("재료가 부족합니다.");
        _isPressedEnhanceButton = false;
        return false;
    }
    user.ConsumeCosts(*costs);
    ++_enhancedCount;
    // Only the record and the display change here. The stats and the report follow once in Quit,
    // however many levels were gained.
    _currentMasteryData->level += 1;
    _masteryLevel = next;
    RefreshEquipmentMasteryLevel();
    return true;
}

void UiLobbyEquipmentPopupWindow::OnPointerDownEnhance() {
    using Self = UiLobbyEquipmentPopupWindow;
    // The helper works on the two flags through member pointers: the pressed flag, which a refused
    // level-up clears, and _isEnhanced, which the click handler reads.
    UiDetail::StartEnhanceHold(*this, &Self::_isPressedEnhanceButton, &Self::_isEnhanced, 0.6f,
                               [](Self& popup) { popup.EnhanceMastery(); });
}

void UiLobbyEquipmentPopupWindow::OnClickEnhance() {
    // Releasing the button also produces a click. When the hold has already raised levels, that
    // click is ignored so it does not buy one more.
    if (!_isEnhanced) EnhanceMastery();
}

void UiLobbyEquipmentPopupWindow::OnClickMasteryReward(MASTERY_LEVEL masteryType, int32_t equipmentId) {
    engine::Ref<UiLobbyEquipmentPopupWindow> self(this);
    // The first callback makes the claim and returns the rewards, or nothing to refuse it; the
    // second redraws the slots. Both test the popup again, as they may run after it has been
    // closed.
    MasteryClaim::Confirm(
        masteryType, REWARD_EVENT_TYPE::EQUIPMENT_MASTERY,
        [self, masteryType, equipmentId]() -> std::optional<std::vector<Reward>> {
            UiLobbyEquipmentPopupWindow* live = self.Get();
            // A claim asked for piece 101 is refused if the popup now shows 202, because the step
            // would otherwise be written to the record of the wrong piece. After Quit there is no
            // record, so it is refused too.
            if (!live || !live->_currentMasteryData || live->_currentEquipmentId != equipmentId) return std::nullopt;
            live->_currentMasteryData->mastery_reward_step = Extensions::ToRewardStep(masteryType);
            return Extensions::GetEquipmentMasteryRewards(masteryType, equipmentId).value_or(std::vector<Reward>{});
        },
        [self] { if (self) self->RefreshMastery(); });
}

void UiLobbyEquipmentPopupWindow::Quit() {
    UiPopupWindow::Quit();
    UserManager& user = UserManager::Instance();
    if (NetMasteryData* record = _currentMasteryData) {
        // All level-ups since Open are sent as one record: ten levels gained give one call with a
        // count of 10. The stats are applied here too, and the bag entry is included only when
        // there is one.
        if (_enhancedCount > 0) {
            RecordUtil::SetEnhanceMasteryRecord(_currentEquipmentId, _enhancedCount);
            QuestUtil::UpdateQuestProgress(QUEST_TYPE::MASTERY_ENHANCE_LEVEL, record->level, 0);
            if (_currentBagData) user.ApplyEquipmentStat(*_currentBagData);
            user.ApplyMasteryStats(record);
        }
        if (_prevMasteryLevel != MASTERY_LEVEL::MAX) {
            // Reports each step claimed since the fill separately. If the reward step went from 0
            // to 2, i takes the values 0 and 1, giving two records; without a claim the loop does
            // not run.
            for (int32_t i = static_cast<int32_t>(_prevMasteryLevel); i < record->mastery_reward_step; ++i)
                RecordUtil::SetRewardEquipmentMastery(record->attr_idx, Extensions::ToRewardStep(static_cast<MASTERY_LEVEL>(i)));
        }
    }
    // The parent is refreshed after the stats were applied, so it redraws with the new values, and
    // before the reference to it is dropped below.
    if (UiBaseWindow* parent = _parentWindow.Get()) parent->RefreshWindow();
    DespawnLines();
    _currentBagData = nullptr;
    _currentMasteryData = nullptr;
    _parentWindow.Reset();
    _currentEquipmentId = 0;
    _prevMasteryLevel = MASTERY_LEVEL::MAX;
    if (engine::Image* icon = _imageIcon.Get()) icon->SetSprite(std::string());
    if (engine::Image* grade = _imageGrade.Get()) grade->SetSprite(std::string());
    _isPressedEnhanceButton = false;
}

void UiLobbyEquipmentPopupWindow::OnClickEquip() {
    NetBagData* entry = _currentBagData;
    const auto* row = entry ? Row(entry->attr_idx) : nullptr;
    if (!row) return;
    if (!_isEquipable) {
        UiUtil::SetSimpleMessage(" 해당 장비는 장비할 수 없습니다.");
        return;
    }
    if (PlayerLevel() < row->require_level) {
        UiUtil::SetSimpleMessage("레벨이 부족합니다.");
        return;
    }
    UserManager& user = UserManager::Instance();
    EQUIP_SLOT_TYPE slot = Extensions::ToEQUIP_SLOT_TYPE(row->equip_type);
    // A ring goes into the first ring slot when that is free and into the second otherwise,
    // replacing a ring already worn there.
    if (row->equip_type == EQUIP_TYPE::RING)
        slot = user.FindEquipBagData(EQUIP_SLOT_TYPE::RING_1) ? EQUIP_SLOT_TYPE::RING_2 : EQUIP_SLOT_TYPE::RING_1;
    // A piece that goes into no equip slot (a pet) is not worn from here.
    if (slot == EQUIP_SLOT_TYPE::MAX || !Extensions::IsEquipmentSlot(slot)) {
        engine::Log::Error("equipment popup: " + std::to_string(entry->attr_idx) + " goes into no equip slot");
        return;
    }
    // The mastery level is looked up by table id, since mastery belongs to the kind of equipment
    // and not to the single bag entry.
    user.SetEquip(*entry, slot, user.FindMasteryLevel(entry->attr_idx));
    // Checked after the piece is put on, so that the test sees the resulting weapon type. A
    // two-handed weapon leaves no room for the sub hand, which is emptied.
    if (user.WeaponType == WEAPON_EQUIP_TYPE::TWO_HAND) user.SetUnequip(EQUIP_SLOT_TYPE::SUB_HAND);
    RecordUtil::SetEquipEquipmentRecord(user.GetEquipmentRecordData(entry), slot);
    Quit();
}

void UiLobbyEquipmentPopupWindow::OnClickUnequip() {
    if (!_currentBagData) return;
    UserManager& user = UserManager::Instance();
    // The slot is looked up from the entry instead of its equip type, because a ring can be in
    // either ring slot. MAX means the entry is not worn, so there is nothing to take off.
    const EQUIP_SLOT_TYPE slot = user.FindEquipSlot(*_currentBagData);
    if (slot == EQUIP_SLOT_TYPE::MAX) return;
    user.SetUnequip(slot);
    RecordUtil::SetUnequipEquipmentRecord(slot);
    Quit();
}

void UiLobbyEquipmentPopupWindow::SetLock(bool lock) {
    // The lock buttons change only when SetBagEntryLock reports success, and the popup stays open,
    // unlike after equipping or taking off.
    if (_currentBagData && SetBagEntryLock(*_currentBagData, lock)) RefreshLockState();
}

void UiLobbyEquipmentPopupWindow::OnClickLock() { SetLock(true); }
void UiLobbyEquipmentPopupWindow::OnCickUnlock() { SetLock(false); }
