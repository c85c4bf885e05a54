// The skill popup: filling it from the tables, acquire, the hold-to-repeat level-up, mastery claims and the slots.
#include "screens/inventory/UiLobbySkillPopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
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
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "screens/inventory/MasteryClaim.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"

namespace {

// Shows one skill for the player's job and lets the player acquire, level, equip or unequip it and
// claim its mastery steps. SetSkill looks up the stored record and fills the state, and
// RefreshSkillInfo redraws from that state after acquiring or levelling. Costs are spent and the
// stored record is changed at once, but level-ups and mastery claims are recorded in Quit, which
// compares the record with what was noted when it was taken up. Quit also clears the record and
// the parent window, so handlers that need either must use them before calling it.
constexpr MASTERY_LEVEL kSteps[] = {MASTERY_LEVEL::MASTERY25, MASTERY_LEVEL::MASTERY50, MASTERY_LEVEL::MASTERY100};
// Caps the offered level-up and the next description, and is the divisor of the slider; the limit
// set by the character is a separate check in EnhanceSkill.
constexpr int32_t kMaxSkillLevel = 100;

// Gives 0 without player data, so a skill with a positive required level is then shown in red and
// refused.
int32_t PlayerLevel() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    return player ? player->level : 0;
}

const SkillAcquireTable::SkillAcquireData* AcquireRow(int32_t skillId) {
    return TableManager::Instance().SkillAcquireTableData()->TryFindData(skillId);
}

/// The costs of reaching `level`, or null when that level costs nothing.
const std::vector<Cost>* EnhanceCosts(int32_t level) {
    const auto* row = TableManager::Instance().SkillEnhanceCostTableData()->TryFindData(level);
    return row ? &row->cost_list : nullptr;
}

// Widgets are hidden through the object that owns them; the overload below takes the object
// itself. Both accept null, so a node that was not bound is skipped.
void Show(engine::Component* component, bool active) {
    if (component) component->Owner().SetActive(active);
}
void Show(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetText(engine::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

/// Seconds from a table's ten-thousandths, written as the float prints.
std::string Seconds(int32_t ratio) { return engine::Format("{0}초", static_cast<float>(ratio) * 0.0001f); }

} // namespace

void UiLobbySkillPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textName = BindNode<engine::Label>("_textName");
    _textKind = BindNode<engine::Label>("_textKind");
    _textWeapon = BindNode<engine::Label>("_textWeapon");
    _textDuration = BindNode<engine::Label>("_textDuration");
    _textCooltime = BindNode<engine::Label>("_textCooltime");
    _textMp = BindNode<engine::Label>("_textMp");
    _textLevel = BindNode<engine::Label>("_textLevel");
    _textMasteryLevel = BindNode<engine::Label>("_textMasteryLevel");
    _textAcquireLevel = BindNode<engine::Label>("_textAcquireLevel");
    _textMasteryStat = BindNode<engine::Label>("_textMasteryStat");
    _textCurrentDesc = BindNode<engine::Label>("_textCurrentDesc");
    _textNextDesc = BindNode<engine::Label>("_textNextDesc");
    _textEnhance = BindNode<engine::Label>("text_buttonEnhance");
    _durationGroup = BindObject("_durationGroup");
    _cooltimeGroup = BindObject("_cooltimeGroup");
    _mpGroup = BindObject("_mpGroup");
    _currentDescGroup = BindObject("_currentDescGroup");
    _nextDescGroup = BindObject("_nextDescGroup");
    _costGroup = BindObject("_costGroup");
    _imageIcon = BindNode<engine::Image>("_imageIcon");
    _sliderMastery = BindNode<engine::Slider>("_sliderMastery");
    _buttonEnhance = BindNode<engine::Button>("_buttonEnhance");
    _buttonAcquire = BindNode<engine::Button>("_buttonAcquire");
    _buttonEquip = BindNode<engine::Button>("_buttonEquip");
    _buttonUnequip = BindNode<engine::Button>("_buttonUnequip");
    // The number in the node name is the index of the step in kSteps, so masterySlot0 belongs to
    // MASTERY25 and masterySlot2 to MASTERY100.
    for (size_t i = 0; i < _uiMasterySlots.size(); ++i)
        _uiMasterySlots[i] = BindNode<UiMasterySlot>("masterySlot" + std::to_string(i));
    // Binding ends at the first missing number, so a gap in the names leaves the slots after it
    // unbound.
    for (int i = 0; engine::SceneObject* cost = BindObject("costSlot" + std::to_string(i), true); ++i)
        _uiCostSlotInstances.emplace_back(cost->GetComponent<UiCostSlot>());

    engine::Ref<UiLobbySkillPopupWindow> self(this);
    const auto bind = [&](engine::Button* button, void (UiLobbySkillPopupWindow::*handler)()) {
        if (button) button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(_buttonAcquire.Get(), &UiLobbySkillPopupWindow::OnClickAcqire);
    bind(_buttonEquip.Get(), &UiLobbySkillPopupWindow::OnClickEquipSkill);
    bind(_buttonUnequip.Get(), &UiLobbySkillPopupWindow::OnClickUnequipSkill);
    bind(_buttonEnhance.Get(), &UiLobbySkillPopupWindow::OnClickEnhance);
    bind(BindNode<engine::Button>("buttonClose", true), &UiLobbySkillPopupWindow::OnClickX);
    if (engine::Button* enhance = _buttonEnhance.Get()) {
        enhance->OnPointerDownEvent().AddListener([self] { if (self) self->OnPointerDownEnhance(); });
        enhance->OnPointerUpEvent().AddListener([self] { if (self) self->OnPointerUpEnhance(); });
    }
}

void UiLobbySkillPopupWindow::SetSkill(const NetSkillData* skillData, int32_t tableId, bool isAcquired,
                                       bool isEquiped, bool isFiltered) {
    // The popup raises the level of the store's own record, so it keeps that one rather than the caller's view.
    _currentSkillData = skillData ? UserManager::Instance().FindSkillData(skillData->attr_idx) : nullptr;
    // Remembers the claimed step at opening so that Quit can tell which claims are new. MAX marks
    // that there is no record to compare with.
    _prevMasteryLevel =
        _currentSkillData ? static_cast<MASTERY_LEVEL>(_currentSkillData->mastery_reward_step) : MASTERY_LEVEL::MAX;
    // The caller's flag alone is not enough: without a stored record the skill counts as not
    // acquired and its level is 0, since the level is read through that record.
    _isAcquired = isAcquired && _currentSkillData;
    _isEquiped = isEquiped;
    _isFiltered = isFiltered;
    _skillLevel = _isAcquired ? _currentSkillData->level : 0;
    // Comes last because it redraws, and the redraw reads the fields set above.
    SetSkillTableData(tableId);
}

void UiLobbySkillPopupWindow::SetSkillTableData(int32_t skillId) {
    _skillIdx = skillId;
    const auto* row = TableUtil::FindSkillTableData(skillId);
    if (engine::Image* icon = _imageIcon.Get()) {
        std::string image;
        if (row)
            if (const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name)) image = sprite->ImageName();
        icon->SetSprite(image);
    }
    RefreshSkillInfo();
}

// Fits a cost list to the fixed row of slots: two costs on three slots fill the first two and hide
// the third, and null hides them all. Slots in use are switched on again because an earlier,
// shorter list may have hidden them.
void UiLobbySkillPopupWindow::ShowCosts(const std::vector<Cost>* costs, bool showHeld) {
    for (size_t j = 0; j < _uiCostSlotInstances.size(); ++j) {
        UiCostSlot* slot = _uiCostSlotInstances[j].Get();
        if (!slot) continue;
        if (!costs || j >= costs->size()) {
            slot->Owner().SetActive(false);
            continue;
        }
        slot->Owner().SetActive(true);
        slot->SetCost((*costs)[j], showHeld);
    }
}

void UiLobbySkillPopupWindow::RefreshSkillInfo() {
    // Runs before the row check, so the mastery block is redrawn even when the skill has no table
    // row.
    RefreshMastery();
    const auto* row = TableUtil::FindSkillTableData(_skillIdx);
    if (!row) return;
    UserManager& user = UserManager::Instance();
    SetText(_textName.Get(), row->name);
    _isPassive = row->active == 0;
    SetText(_textKind.Get(), _isPassive ? "패시브" : "액티브");

    const auto* playerRow = TableUtil::FindPlayerSkillTableData(_skillIdx, user.JobType);
    // A skill without a row for the player's job counts as COMMON, which is never marked red.
    // Other types turn red when they differ from the worn weapon's type.
    const SKILL_EQUIP_TYPE skillWeapon =
        playerRow ? Extensions::ToSKILL_EQUIP_TYPE(playerRow->job_grade) : SKILL_EQUIP_TYPE::COMMON;
    const SKILL_EQUIP_TYPE worn = Extensions::ToSKILL_EQUIP_TYPE(user.WeaponType);
    SetText(_textWeapon.Get(), Extensions::ToColor(Extensions::ToText(skillWeapon),
                                                   skillWeapon != SKILL_EQUIP_TYPE::COMMON && skillWeapon != worn ? "red"
                                                                                                                  : "blue"));

    Show(_durationGroup.Get(), row->active_option_ratio > 0);
    // The table holds ten-thousandths of a second, so 15000 is shown as 1.5 seconds. A value of 0
    // hides the group instead.
    if (row->active_option_ratio > 0) SetText(_textDuration.Get(), Seconds(row->active_option_ratio));
    Show(_cooltimeGroup.Get(), row->active_cooltime_ratio > 0);
    if (row->active_cooltime_ratio > 0) SetText(_textCooltime.Get(), Seconds(row->active_cooltime_ratio));
    Show(_mpGroup.Get(), row->use_mp > 0);
    if (row->use_mp > 0) SetText(_textMp.Get(), std::to_string(row->use_mp));

    // Level 0 stands for a skill that is not acquired yet, so it reads NEW rather than a number.
    const std::string levelText = _skillLevel > 0 ? engine::Format("레벨 {0}", _skillLevel) : std::string("NEW");
    SetText(_textLevel.Get(), levelText);
    SetText(_textMasteryLevel.Get(), levelText);
    if (engine::Slider* slider = _sliderMastery.Get())
        slider->SetValue(static_cast<float>(_skillLevel) / static_cast<float>(kMaxSkillLevel));

    const auto* acquire = AcquireRow(_skillIdx);
    if (acquire)
        SetText(_textAcquireLevel.Get(), Extensions::ToColor(engine::Format("Lv. {0}", acquire->require_level),
                                                             PlayerLevel() < acquire->require_level ? "red" : "blue"));

    bool offered = false;
    if (_isAcquired) {
        // At level 99 the level-up is offered with the costs of level 100. At 100 it is not: the
        // null list hides the slots, the button stays visible but disabled, and the cost group is
        // hidden further down.
        offered = _skillLevel < kMaxSkillLevel;
        ShowCosts(offered ? EnhanceCosts(_skillLevel + 1) : nullptr, true);
        if (engine::Button* button = _buttonEnhance.Get()) button->SetInteractable(offered);
        SetText(_textEnhance.Get(), offered ? "레벨업" : "강화 최대치");
        // SetAcquireState shows both the equip and the unequip button, so SetEquipState has to
        // follow it to leave at most one of them. In the other order both would stay visible.
        SetAcquireState(true);
        SetEquipState(_isEquiped, _isPassive);
    } else {
        ShowCosts(acquire ? &acquire->cost_list : nullptr, false);
        SetAcquireState(false);
    }
    Show(_costGroup.Get(), offered || !_isAcquired);

    if (row->description.empty()) {
        SetText(_textCurrentDesc.Get(), "");
        SetText(_textNextDesc.Get(), "");
        return;
    }
    // Level 0 shows only the next text, which describes level 1, and level 100 shows only the
    // current one. Levels between them show both.
    Show(_currentDescGroup.Get(), _skillLevel > 0);
    if (_skillLevel > 0)
        SetText(_textCurrentDesc.Get(),
                Extensions::StatsToDescription(*row, user.PlayerStats, user.PlayerMainStat, _skillLevel));
    Show(_nextDescGroup.Get(), _skillLevel < kMaxSkillLevel);
    if (_skillLevel < kMaxSkillLevel)
        SetText(_textNextDesc.Get(),
                Extensions::StatsToDescription(*row, user.PlayerStats, user.PlayerMainStat, _skillLevel + 1));
}

// Redraws the three steps from the stored record, so a level-up or a claim shows as soon as this
// runs again. Without a record the slots get the none state and no claim handler.
void UiLobbySkillPopupWindow::RefreshMastery() {
    const JOB_TYPE job = UserManager::Instance().JobType;
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        UiMasterySlot* slot = _uiMasterySlots[i].Get();
        if (!slot) continue;
        const MASTERY_LEVEL m = kSteps[i];
        slot->SetMasteryLevel(Extensions::ToMasteryLevel(m));
        slot->SetStats(Extensions::GetSkillMasteryStat(m, job, _skillIdx));
        slot->SetReward(Extensions::GetSkillMasteryRewards(m, job, _skillIdx).value_or(std::vector<Reward>{}));
        if (!_currentSkillData) {
            slot->SetNoneState();
            continue;
        }
        slot->SetMasteryState(_currentSkillData->level, Extensions::ToMasteryLevel(m),
                              _currentSkillData->mastery_reward_step, Extensions::ToRewardStep(m));
        if (!slot->IsNormalState()) continue;
        if (engine::Button* button = slot->GetButton()) {
            // This method runs again after each level-up, so old listeners are removed first;
            // otherwise they would pile up and one click would ask the same question several
            // times.
            button->OnClick().RemoveAllListeners();
            engine::Ref<UiLobbySkillPopupWindow> self(this);
            const int32_t id = _skillIdx;
            button->OnClick().AddListener([self, m, id] { if (self) self->OnClickMasteryReward(m, id); });
        }
    }
    const auto* playerRow = _skillIdx != 0 ? TableUtil::FindPlayerSkillTableData(_skillIdx, job) : nullptr;
    SetText(_textMasteryStat.Get(),
            playerRow ? UiDetail::GetMasteryStatText(playerRow->mastery_25_stat, playerRow->mastery_50_stat,
                                                     playerRow->mastery_100_stat,
                                                     _currentSkillData ? _currentSkillData->level : 0)
                      : std::string());
}

void UiLobbySkillPopupWindow::SetAcquireState(bool acquired) {
    Show(_buttonEquip.Get(), acquired);
    Show(_buttonUnequip.Get(), acquired);
    Show(_buttonEnhance.Get(), acquired);
    Show(_buttonAcquire.Get(), !acquired);
}

// Passive skills get neither button. A filtered skill loses only the equip button, so one that is
// already worn can still be taken off.
void UiLobbySkillPopupWindow::SetEquipState(bool isEquiped, bool isPassive) {
    Show(_buttonEquip.Get(), !isPassive && !isEquiped && !_isFiltered);
    Show(_buttonUnequip.Get(), !isPassive && isEquiped);
}

void UiLobbySkillPopupWindow::Open() {
    // A parent set before opening is kept: every caller fills the popup, names its parent, then opens it.
    UiPopupWindow::Open();
    _isPressedEnhanceButton = false;
}

// Guards against a second click: after a successful AcquireSkill the flag is set, and the costs
// are not spent again.
void UiLobbySkillPopupWindow::OnClickAcqire() {
    if (!_isAcquired) AcquireSkill();
}

// Level and costs are both checked before anything is spent. The record is looked up again after
// AddSkill, because the popup had none until then, and its claimed step becomes the new starting
// point for Quit. If the lookup finds nothing, the popup stays in its not acquired state.
void UiLobbySkillPopupWindow::AcquireSkill() {
    const auto* acquire = AcquireRow(_skillIdx);
    if (!acquire) return;
    if (PlayerLevel() < acquire->require_level) {
        UiUtil::SetSimpleMessage("레벨이 부족합니다.");
        return;
    }
    UserManager& user = UserManager::Instance();
    if (!user.IsEnoughCost(&acquire->cost_list)) {
        UiUtil::SetSimpleMessage("비용이 부족합니다.");
        return;
    }
    user.ConsumeCosts(acquire->cost_list);
    user.AddSkill(_skillIdx);
    RecordUtil::SetAcquireSkillRecord(_skillIdx);
    _currentSkillData = user.FindSkillData(_skillIdx);
    _prevMasteryLevel =
        _currentSkillData ? static_cast<MASTERY_LEVEL>(_currentSkillData->mastery_reward_step) : MASTERY_LEVEL::MAX;
    _isAcquired = _currentSkillData != nullptr;
    _skillLevel = _isAcquired ? _currentSkillData->level : 0;
    RefreshSkillInfo();
}

// Performs one level-up for both the click and the hold. A refusal spends nothing and clears the
// pressed flag, so that a hold does not go on repeating the message.
bool UiLobbySkillPopupWindow::EnhanceSkill() {
    if (!_currentSkillData) return false;
    UserManager& user = UserManager::Instance();
    const int32_t next = _skillLevel + 1;
    // The character's limit is compared with the level to be reached: with a limit of 40, going
    // from 39 to 40 passes and going from 40 to 41 is refused.
    if (user.LimitSkillLevel() < next) {
        UiUtil::SetSimpleMessage("캐릭터 레벨이 부족합니다.");
        _isPressedEnhanceButton = false;
        RefreshSkillInfo();
        return false;
    }
    // A level without a cost row is free, so the whole block is skipped and the level-up goes
    // ahead.
    if (const std::vector<Cost>* costs = EnhanceCosts(next)) {
        if (!user.IsEnoughCost(costs)) {
            UiUtil::SetSimpleMessage("재료가 부족합니다.");
            _isPressedEnhanceButton = false;
            return false;
        }
        user.ConsumeCosts(*costs);
    }
    // The count feeds the single record written in Quit, while the repeat quest advances here by 1
    // for each level. The stored level and _skillLevel rise together, as the mastery block reads
    // the first and the rest of the popup the second.
    ++_enhancedCount;
    _currentSkillData->level += 1;
    _skillLevel = next;
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::SKILL_LEVEL_UP, 1);
    RefreshSkillInfo();
    return true;
}

void UiLobbySkillPopupWindow::OnPointerDownEnhance() {
    using Self = UiLobbySkillPopupWindow;
    // The popup hands over pointers to its own flags, so the pressed flag the helper gets is the
    // one that OnPointerUpEnhance and a refused level-up clear.
    UiDetail::StartEnhanceHold(*this, &Self::_isPressedEnhanceButton, &Self::_isEnhanced, 1.0f,
                               [](Self& popup) { popup.EnhanceSkill(); });
}

void UiLobbySkillPopupWindow::OnClickEnhance() {
    if (!_isEnhanced) EnhanceSkill();
}

// Passes two callbacks to the question: the first stores the claimed step and returns the rewards,
// the second redraws the slots. The claim itself is not recorded here; Quit finds it by comparing
// steps.
void UiLobbySkillPopupWindow::OnClickMasteryReward(MASTERY_LEVEL masteryType, int32_t skillIdx) {
    engine::Ref<UiLobbySkillPopupWindow> self(this);
    MasteryClaim::Confirm(
        masteryType, REWARD_EVENT_TYPE::SKILL_MASTERY,
        [self, masteryType, skillIdx]() -> std::optional<std::vector<Reward>> {
            UiLobbySkillPopupWindow* live = self.Get();
            // The popup may have been closed or refilled while the question was up.
            if (!live || !live->_currentSkillData || live->_skillIdx != skillIdx) return std::nullopt;
            live->_currentSkillData->mastery_reward_step = Extensions::ToRewardStep(masteryType);
            return Extensions::GetSkillMasteryRewards(masteryType, UserManager::Instance().JobType, skillIdx)
                .value_or(std::vector<Reward>{});
        },
        [self] { if (self) self->RefreshMastery(); });
}

void UiLobbySkillPopupWindow::Quit() {
    UiPopupWindow::Quit();
    if (NetSkillData* record = _currentSkillData) {
        if (_enhancedCount > 0) {
            RecordUtil::SetEnhanceSkillRecord(record->attr_idx, _enhancedCount);
            QuestUtil::UpdateQuestProgress(QUEST_TYPE::SKILL_ENHANCE_LEVEL, record->level, 0);
        }
        // Writes one record for each step gained since the record was taken up: starting at step 1
        // and closing at 3 runs i through 1 and 2 and records steps 2 and 3. With no new claim the
        // loop does not run.
        if (_prevMasteryLevel != MASTERY_LEVEL::MAX)
            for (int32_t i = static_cast<int32_t>(_prevMasteryLevel); i < record->mastery_reward_step; ++i)
                RecordUtil::SetRewradSkillMastery(_skillIdx, i + 1);
        // Applied even when no level was gained, and before the parent is refreshed, so the parent
        // redraws after the skill's stats are in place.
        UserManager::Instance().ApplySkillStats(*record);
    }
    if (UiBaseWindow* parent = _parentWindow.Get()) parent->RefreshWindow();
    for (auto& slot : _uiMasterySlots)
        if (UiMasterySlot* live = slot.Get())
            if (engine::Button* button = live->GetButton()) button->OnClick().RemoveAllListeners();
    // Cleared last, since the code above still needs the record, the id and the parent.
    _skillIdx = 0;
    _enhancedCount = 0;
    _prevMasteryLevel = MASTERY_LEVEL::MAX;
    _currentSkillData = nullptr;
    _parentWindow.Reset();
    _isPressedEnhanceButton = false;
}

void UiLobbySkillPopupWindow::OnClickEquipSkill() {
    if (!_currentSkillData) return;
    if (auto* host = dynamic_cast<ISkillPlacingHost*>(_parentWindow.Get())) {
        // The host receives the record before Quit, which clears both the record and the parent
        // reference.
        host->BeginSkillPlacing(_currentSkillData);
        Quit();
        return;
    }
    UserManager& user = UserManager::Instance();
    // Without a placing host the skill goes into the first empty slot: with slots 0 and 1 taken it
    // lands in slot 2. The return after Quit is needed, because the loop would otherwise go on
    // with a record that has been cleared.
    for (size_t slot = 0; slot < user.ActiveSkillData.size(); ++slot) {
        if (user.ActiveSkillData[slot]) continue;
        user.SetSkillSlot(_currentSkillData, static_cast<SKILL_SLOT_TYPE>(slot));
        RecordUtil::SetSkillSlotRecord(_currentSkillData->attr_idx, static_cast<int32_t>(slot));
        Quit();
        return;
    }
    UiUtil::SetSimpleMessage("비어있는 스킬 슬롯이 없습니다.");
    Quit();
}

void UiLobbySkillPopupWindow::OnClickUnequipSkill() {
    UserManager& user = UserManager::Instance();
    const int32_t slot = user.FindActiveSkillIndex(_skillIdx);
    // A skill that sits in no slot has nothing to take out; emptying slot -1 would write outside the slots.
    if (slot >= 0) {
        user.SetEmptySkillSlot(static_cast<SKILL_SLOT_TYPE>(slot));
        RecordUtil::SetDeleteSkillRecord(slot);
        // Must come before Quit, which drops the parent; a parent that is not a placing host is
        // skipped.
        if (auto* host = dynamic_cast<ISkillPlacingHost*>(_parentWindow.Get())) host->RefreshSkillSlots();
    }
    Quit();
}
