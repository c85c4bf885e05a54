// The level-up popup: level texts, the rows of raised caps and the stat console.
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"

#include <string>

#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/lobby/UiStatConsole.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// Fills the level-up popup with the old and new level and one pooled row per raised cap, and lets
// a stat console take the rows' place. FillLevelUp drives a whole level-up: its setters go through
// AddRow to CreateLevelUpRewardSlot, which spawns a row and records it in rewardSlots.
// ClearLevelUpRewardSlot walks that list to give the rows back, on Quit and when the console
// opens. Filling only appends, so two fills without a clear between them stack the rows of both.
void UiLevelUpRewardSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textDescription", textDescription, ctx);
    WidgetTemplate::Link(*this, p, "textResult", textResult, ctx);
}

void UiLevelUpRewardSlot::SetRewardInfo(std::string_view description, std::string_view result) {
    if (engine::Label* label = textDescription.Get()) label->SetText(std::string(description));
    if (engine::Label* label = textResult.Get()) label->SetText(std::string(result));
}

// The view owns no text: copy it before the row is refilled or despawned.
std::string_view UiLevelUpRewardSlot::Description() const {
    const engine::Label* label = textDescription.Get();
    return label ? std::string_view(label->Text()) : std::string_view();
}

std::string_view UiLevelUpRewardSlot::Result() const {
    const engine::Label* label = textResult.Get();
    return label ? std::string_view(label->Text()) : std::string_view();
}

void UiLobbyLevelUpRewardPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    verticalRewardInventory = BindNode<engine::RectTransform>("verticalRewardInventory");
    textTitleCurrLevel = BindNode<engine::Label>("textTitleCurrLevel");
    textPrevLevel = BindNode<engine::Label>("textPrevLevel");
    textCurrentLevel = BindNode<engine::Label>("textCurrentLevel");
    statConsole = BindNode<UiStatConsole>("statConsole");
    statConsoleButton = BindNode<engine::Button>("statConsoleButton");
    // Rows can be made only once this pool exists; before OnCreate has run,
    // CreateLevelUpRewardSlot returns null.
    spawnPool = Owner().AddComponent<engine::SpawnPool>();
    // The listeners capture a Ref and test it, so a click that arrives after the window is
    // destroyed does nothing.
    engine::Ref<UiLobbyLevelUpRewardPopupWindow> self(this);
    if (engine::Button* stat = statConsoleButton.Get())
        stat->OnClick().AddListener([self] { if (self) self->OnClickStat(); });
    if (auto* ok = BindNode<engine::Button>("buttonOk", true))
        ok->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiLobbyLevelUpRewardPopupWindow::Open() {
    UiPopupWindow::Open();
    // OnClickStat leaves the button hidden and the console shown, so a reopened popup has to undo
    // both.
    if (engine::Button* stat = statConsoleButton.Get()) stat->Owner().SetActive(true);
    if (UiStatConsole* console = statConsole.Get()) console->Owner().SetActive(false);
}

void UiLobbyLevelUpRewardPopupWindow::Quit() {
    UiPopupWindow::Quit();
    ClearLevelUpRewardSlot();
}

void UiLobbyLevelUpRewardPopupWindow::SetLevelUp(int32_t prevLevel, int32_t currentLevel) {
    if (engine::Label* l = textTitleCurrLevel.Get()) l->SetText(std::to_string(currentLevel));
    if (engine::Label* l = textPrevLevel.Get()) l->SetText(std::to_string(prevLevel));
    if (engine::Label* l = textCurrentLevel.Get()) l->SetText(std::to_string(currentLevel));
}

void UiLobbyLevelUpRewardPopupWindow::AddRow(std::string_view description, std::string_view result) {
    if (UiLevelUpRewardSlot* row = CreateLevelUpRewardSlot()) row->SetRewardInfo(description, result);
}

void UiLobbyLevelUpRewardPopupWindow::SetStatPoint(int32_t point) {
    AddRow("스탯 포인트", engine::Format("+{0} 획득", point));
}

void UiLobbyLevelUpRewardPopupWindow::SetAddIdleTime(int32_t hour) {
    AddRow("방치 보상 최대", engine::Format("{0}시간 추가", hour));
}

void UiLobbyLevelUpRewardPopupWindow::SetLimitSkillLevel(int32_t level) {
    // Above the limit no row is added at all: a cap of 100 still shows, 105 does not. Through
    // FillLevelUp that means levels from 85 up get neither cap row.
    if (level <= MAX_LIMIT_LEVEL) AddRow("스킬 최대 레벨", engine::Format("LV {0}", level));
}

void UiLobbyLevelUpRewardPopupWindow::SetLimitEquipmentLevel(int32_t level) {
    if (level <= MAX_LIMIT_LEVEL) AddRow("장비 숙련도 최대 레벨", engine::Format("LV {0}", level));
}

void UiLobbyLevelUpRewardPopupWindow::SetLimitQuickBattleCount(int32_t count) {
    AddRow("빠른사냥 횟수", engine::Format("{0}회 추가", count));
}

void UiLobbyLevelUpRewardPopupWindow::FillLevelUp(int32_t prevLevel, int32_t currentLevel, int32_t statPoint) {
    SetLevelUp(prevLevel, currentLevel);
    // Integer division counts the multiples of five passed: 4 to 5 gives 1 - 0 = 1, 5 to 9 gives 1
    // - 1 = 0, and 9 to 21 gives 4 - 1 = 3. The count serves as both the added hours and the added
    // quick battles.
    const int32_t steps = currentLevel / 5 - prevLevel / 5;
    if (steps != 0) {
        // The level is rounded down to a multiple of five before 20 is added: level 23 gives 4 * 5
        // + 20 = 40.
        const int32_t cap = currentLevel / 5 * 5 + 20;
        SetAddIdleTime(steps);
        SetLimitEquipmentLevel(cap);
        SetLimitSkillLevel(cap);
        SetLimitQuickBattleCount(steps);
    }
    // Outside the branch, so a level-up that passes no multiple of five still gets this one row.
    SetStatPoint(statPoint);
}

UiLevelUpRewardSlot* UiLobbyLevelUpRewardPopupWindow::CreateLevelUpRewardSlot() {
    engine::SpawnPool* pool = spawnPool.Get();
    engine::RectTransform* parent = verticalRewardInventory.Get();
    // AddRow takes the null as "no row" and drops the text without an error.
    if (!pool || !parent) return nullptr;
    engine::SceneObject* object = SpawnUiTemplate(*pool, UI_REWARD_SLOT_NAME, *parent);
    UiLevelUpRewardSlot* row = object ? object->GetComponent<UiLevelUpRewardSlot>() : nullptr;
    if (!row) {
        // Without this the object would stay under the parent, unknown to rewardSlots, and no
        // clear would ever remove it.
        if (object) pool->Despawn(object);
        return nullptr;
    }
    rewardSlots.emplace_back(row);
    return row;
}

void UiLobbyLevelUpRewardPopupWindow::ClearLevelUpRewardSlot() {
    engine::SpawnPool* pool = spawnPool.Get();
    for (const auto& ref : rewardSlots)
        if (UiLevelUpRewardSlot* row = ref.Get(); row && pool) pool->Despawn(&row->Owner());
    // The list is emptied even when the pool is gone; kept entries would be despawned a second
    // time by the next clear.
    rewardSlots.clear();
}

void UiLobbyLevelUpRewardPopupWindow::OnClickStat() {
    if (UiStatConsole* console = statConsole.Get()) {
        console->Owner().SetActive(true);
        console->ResetConsole();
    }
    if (engine::Button* stat = statConsoleButton.Get()) stat->Owner().SetActive(false);
    engine::Ref<UiLobbyLevelUpRewardPopupWindow> self(this);
    if (UiStatConsole* console = statConsole.Get()) console->SetOnQuit([self] { if (self) self->Quit(); });
    // The rows are gone for good here, so the clear in the later Quit finds an empty list; showing
    // them again takes another FillLevelUp.
    ClearLevelUpRewardSlot();
}
