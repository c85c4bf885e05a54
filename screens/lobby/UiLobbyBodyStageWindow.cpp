// The stage tab: the active stage, the idle box and its rewards, the advert countdown, benefits, and what follows
// a stage battle; and the small stage widgets.
#include "screens/lobby/UiLobbyBodyStageWindow.h"

#include <cmath>

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "data/enums/QuestType.h"
#include "data/tables/ItemTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableEnums.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "player/UserManager.h"
#include "player/battle/BattleClear.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "player/quest/QuestUtil.h"
#include "player/store/PlayerTypes.h"
#include "screens/lobby/StageIdleRewardViewUi.h"
#include "screens/lobby/UiStagePopups.h"
#include "screens/tutorial/TutorialManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

// ---- UiStageProgress, UiStageSlot, UiBenefit ----

void UiStageProgress::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Each key in the template names a node, and the matching Ref is filled by the link. Every
    // later use checks the Ref for null, so a template without one of these nodes simply loses
    // that part of the bar.
    WidgetTemplate::Link(*this, p, "sliderBattleProgress", _sliderBattleProgress, ctx);
    WidgetTemplate::Link(*this, p, "imageBoss", _imageBoss, ctx);
    WidgetTemplate::Link(*this, p, "imageEnd", _imageEnd, ctx);
    WidgetTemplate::Link(*this, p, "textTime", _textTime, ctx);
    _spriteGuageOn = p.GetString("spriteGuageOn");
    _spriteGuageOff = p.GetString("spriteGuageOff");
}

// Resets the bar for a new stage. The boss picture and the end picture exclude each other: a boss
// stage shows the first, any other stage the second.
void UiStageProgress::Initialize(int32_t limitSecond, bool isBoss) {
    if (engine::Image* boss = _imageBoss.Get()) boss->Owner().SetActive(isBoss);
    if (engine::Image* end = _imageEnd.Get()) {
        end->Owner().SetActive(!isBoss);
        // Puts the unlit picture back, since SetProgress only ever lights it. Without this a bar
        // reused after a full stage would start out lit.
        if (!isBoss) end->SetSprite(_spriteGuageOff);
    }
    if (engine::Label* time = _textTime.Get()) time->SetText(SecondToString(limitSecond));
    if (engine::Slider* slider = _sliderBattleProgress.Get()) slider->SetValueWithoutNotify(0);
}

void UiStageProgress::SetProgress(int32_t current, int32_t max) {
    if (engine::Slider* slider = _sliderBattleProgress.Get()) {
        // The casts come before the division because two integers would give 0 until the bar is
        // full: 3 of 12 must give 0.25. A max of 0 gives an empty bar instead of a division by
        // zero.
        const float target = max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
        slider->SetValueWithoutNotify(target);
    }
    engine::Image* end = _imageEnd.Get();
    // Tests the counts rather than the float, so no rounding can decide it. On a boss stage
    // Initialize has hidden the end picture, and the ActiveSelf check leaves its sprite alone.
    if (current == max && end && end->Owner().ActiveSelf()) end->SetSprite(_spriteGuageOn);
}

std::string UiStageProgress::SecondToString(int32_t second) {
    // 125 seconds split into 125 / 60 = 2 and 125 % 60 = 5 and print as "02:05".
    return engine::Format(TIME_FORMAT, second / 60, second % 60);
}

void UiStageSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageBg", _imageBg, ctx);
    WidgetTemplate::Link(*this, p, "tmpTextStageNumber", _tmpTextStageNumber, ctx);
    // The position in this list is the numeric SLOT_STATE: sprite 0 is ENABLE, 1 ACTIVE, 2
    // DISABLE. An item that is no string still has to take its place, or the later states would
    // show the wrong background.
    if (const engine::TemplateValue* list = p.Find("spriteBgImages"); list && list->IsArray())
        for (const engine::TemplateValue& item : list->Items()) _spriteBgImages.push_back(item.AsString(""));
}

void UiStageSlot::SetSlot(int32_t stageNumber, SLOT_STATE state) {
    SlotIndex = stageNumber;
    if (engine::Label* label = _tmpTextStageNumber.Get()) label->SetText(std::to_string(stageNumber));
    SetSlot(state);
}

void UiStageSlot::SetSlot(SLOT_STATE state) {
    const auto index = static_cast<size_t>(state);
    // The bound covers a template with too few sprites as well as MAX. A negative state turns into
    // a huge size_t and fails the same test. In these cases the background keeps its last sprite.
    if (engine::Image* bg = _imageBg.Get(); bg && index < _spriteBgImages.size()) bg->SetSprite(_spriteBgImages[index]);
}

void UiBenefit::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "objectOff", _objectOff, ctx);
    WidgetTemplate::Link(*this, p, "objectOn", _objectOn, ctx);
    WidgetTemplate::Link(*this, p, "textTime", _textTime, ctx);
    // The current value is passed as the fallback, so a template without the key keeps "{0}" and
    // shows the bare number.
    _formatText = p.GetString("formatText", _formatText);
    engine::Ref<UiBenefit> self(this);
    // Waits until the tree is built, because the on and off nodes cannot be switched before their
    // links are resolved. The Ref covers a widget destroyed before the callback runs.
    ctx.AfterBuild([self] { if (self) self->SetEnable(false); });
}

void UiBenefit::OnCreate() { SetEnable(false); }

// Exactly one of the two looks is active when both nodes exist. The day text is separate: SetDay
// neither turns the benefit on nor off.
void UiBenefit::SetEnable(bool value) {
    if (engine::SceneObject* on = _objectOn.Get()) on->SetActive(value);
    if (engine::SceneObject* off = _objectOff.Get()) off->SetActive(!value);
}

// The active flag of the "on" node is the only record of the state, so there is no second field to
// keep in step. Without that node the answer is false even after SetEnable(true).
bool UiBenefit::IsEnabled() const {
    const engine::SceneObject* on = _objectOn.Get();
    return on && on->ActiveSelf();
}

void UiBenefit::SetDay(int32_t day) {
    if (engine::Label* label = _textTime.Get()) label->SetText(engine::Format(_formatText, day));
}

// ---- UiLobbyBodyStageWindow ----

void UiLobbyBodyStageWindow::OnCreate() {
    UiLobbyBodyBaseWindow::OnCreate();
    _instancePool = BindNode<engine::SpawnPool>("instancePool", true);
    // A template without its own pool node keeps the reward copies in a pool on the tab itself.
    if (!_instancePool) _instancePool = Owner().AddComponent<engine::SpawnPool>();
    _textStage = BindNode<engine::Label>("textStage");
    _buttonAdReward = BindNode<engine::Button>("buttonAdReward");
    _textAdRewardCooltime = BindNode<engine::Label>("textAdRewardCooltime");
    _imageGrades.clear();
    // Adds an entry for each name even when its node is absent, so index i here stays the same
    // grade as index i of GradesForMinutes.
    for (const char* name : {"imageGrade0", "imageGrade1", "imageGrade2"}) _imageGrades.emplace_back(BindObject(name));
    _benefitAd = BindNode<UiBenefit>("benefitAd");
    _benefitGold = BindNode<UiBenefit>("benefitGold");
    _benefitSkill = BindNode<UiBenefit>("benefitSkill");
    if (engine::SceneObject* box = BindObject("tranformIdleBox")) _tranformIdleBox = &box->GetTransform();
    engine::Ref<UiLobbyBodyStageWindow> self(this);
    // Pairs node names with handlers so that one loop can wire them. The idle box appears here as
    // a button although it is also bound above as a transform, the target of the flying icons.
    const std::pair<const char*, void (UiLobbyBodyStageWindow::*)()> buttons[] = {
        {"buttonBattle", &UiLobbyBodyStageWindow::OnClickBattleButton},
        {"buttonQuickBattle", &UiLobbyBodyStageWindow::OnClickQuickBattleButton},
        {"buttonAdReward", &UiLobbyBodyStageWindow::OnClickAdRewardButton},
        {"tranformIdleBox", &UiLobbyBodyStageWindow::OnClickGetIdleRewardInfoButton},
    };
    for (const auto& entry : buttons)
        if (auto* button = BindNode<engine::Button>(entry.first, true))
            button->OnClick().AddListener([self, handler = entry.second] { if (self) (self.Get()->*handler)(); });
    // The idle field's reward icons are this tab's pooled objects and fly into its idle box.
    _idleRewardView = std::make_shared<StageIdleRewardViewUi>(this);
    GameManager::Instance().InstallIdleRewardView(_idleRewardView);
}

void UiLobbyBodyStageWindow::OnDestroy() {
    UiLobbyBodyBaseWindow::OnDestroy();
    // Takes out only the view this tab installed. If another tab has put in its own view since,
    // that one must stay. The IsNull test comes first so that shutdown does not touch a manager
    // that is already gone.
    if (!GameManager::IsNull() && GameManager::Instance().GetIdleRewardView() == _idleRewardView)
        GameManager::Instance().InstallIdleRewardView(nullptr);
    _idleRewardView.reset();
}

engine::Transform* UiLobbyBodyStageWindow::GetIdleBox() const { return _tranformIdleBox.Get(); }

void UiLobbyBodyStageWindow::Open() {
    UiLobbyBodyBaseWindow::Open();
    // The first open must load the stage before the refreshes below, because RefreshIdleReward
    // returns early while _activeStageIndex is still 0. Later opens keep the loaded stage;
    // ClearStage refreshes it when it changes.
    if (_isFirstOpen) {
        RefreshWindow();
        _isFirstOpen = false;
    }
    RefreshAdReward();
    RefreshIdleReward();
    RefreshBenefits();
    TutorialManager::Instance().CheckTutorial();
}

void UiLobbyBodyStageWindow::RefreshWindow() {
    UiLobbyBodyBaseWindow::RefreshWindow();
    // Caches the index for RefreshIdleReward and ClearStage. The battle button does not use this
    // copy but asks the store again.
    _activeStageIndex = UserManager::Instance().GetCurrentActiveStageIndex();
    const auto& row = TableManager::Instance().StageTableData()->FindData(_activeStageIndex);
    if (engine::Label* label = _textStage.Get()) label->SetText(row.name);
}

void UiLobbyBodyStageWindow::Quit() { UiLobbyBodyBaseWindow::Quit(); }

void UiLobbyBodyStageWindow::PlayBG() {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayBGSound("BGM_03", false, true, false);
}

bool UiLobbyBodyStageWindow::WantsFrameCalls() const {
    // Release builds have no developer key, so the tab needs no frame call at all.
    return GameManager::DeveloperKeyEnabled;
}

void UiLobbyBodyStageWindow::OnUpdate() {
    UiLobbyBodyBaseWindow::OnUpdate();
#if defined(CLIENT_DEVELOPER_BUILD)
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) TutorialManager::Instance().StartTutorial(1);
#endif
}

namespace {

void PlayEffect(std::string_view name) {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayEffectSound(name, false, 1.0f);
}

// The preview and the claim both come through here, so their rewards are listed in the same order:
// common, rare, select, stagnant.
std::vector<Reward> IdleRewards(const NetIdleRewardLists& lists) {
    return UiLobbyBodyStageWindow::ToRewards({&lists.commonRewardInfoList, &lists.rareRewardInfoList,
                                              &lists.selectRewardInfoList, &lists.stagnantRewardInfoList});
}

} // namespace

// Flattens the lists one after the other without merging: gold in two lists stays two rewards,
// which is why OnReceiveIdleReward sums it. The pointers are dereferenced unchecked, so none may
// be null; an empty list adds nothing.
std::vector<Reward> UiLobbyBodyStageWindow::ToRewards(const std::vector<const std::vector<NetRewardInfo>*>& lists) {
    std::vector<Reward> rewards;
    for (const std::vector<NetRewardInfo>* list : lists)
        for (const NetRewardInfo& info : *list)
            rewards.push_back(Reward::FromRecord(static_cast<REWARD_TYPE>(info.type), info.idx, info.amount));
    return rewards;
}

std::vector<bool> UiLobbyBodyStageWindow::GradesForMinutes(int64_t minutes) {
    // The limits are strict and build on each other: 60 minutes gives only the first picture, 61
    // the first two, and 181 all three.
    return {minutes > 15, minutes > 60, minutes > 180};
}

void UiLobbyBodyStageWindow::RefreshIdleReward() {
    // An index of 1 or less means that no stage has been cleared yet, or that RefreshWindow has
    // not run. The pictures then stay as they are.
    if (_activeStageIndex <= 1) return;
    const int32_t minutes =
        DateUtil::GetMinutesDiff(UserManager::Instance().PlayerOrEmpty().last_idle_reward_date, TimeManager::Instance().UTCNow());
    const std::vector<bool> shown = GradesForMinutes(minutes);
    // Checks both sizes because the pictures come from the template and the flags from
    // GradesForMinutes; the shorter one ends the loop.
    for (size_t i = 0; i < _imageGrades.size() && i < shown.size(); ++i)
        if (engine::SceneObject* grade = _imageGrades[i].Get()) grade->SetActive(shown[i]);
}

void UiLobbyBodyStageWindow::RefreshAdReward() {
    engine::Button* button = _buttonAdReward.Get();
    engine::Label* wait = _textAdRewardCooltime.Get();
    const bool takenToday =
        DateUtil::IsToday(UserManager::Instance().PlayerOrEmpty().last_daily_idle_reward_date, TimeManager::Instance().UTCNow());
    // The button and the waiting text are two sides of one state: while today's reward is taken
    // the button is locked and the countdown is visible, otherwise the reverse.
    if (button) button->SetInteractable(!takenToday);
    if (wait) wait->Owner().SetActive(takenToday);
    // Must follow SetActive above, because the countdown ends as soon as it finds its label
    // hidden.
    if (takenToday && wait) CoroutineManager::Instance().StartRoutine(AdRewardCountdown());
}

engine::Routine UiLobbyBodyStageWindow::AdRewardCountdown() {
    engine::Ref<engine::Label> label = _textAdRewardCooltime;
    // Checked again after each wait, so the routine ends by itself within about a second once the
    // label is hidden or destroyed. Nothing else stops it; RefreshAdReward starts a new one when
    // the tab is opened again.
    while (label && label->Owner().ActiveInHierarchy()) {
        label->SetText(engine::Format(AD_WAIT_FORMAT, RemainTimeOfDayText()));
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

void UiLobbyBodyStageWindow::RefreshBenefits() {
    UserManager& store = UserManager::Instance();
    if (UiBenefit* ad = _benefitAd.Get()) ad->SetEnable(store.PlayerOrEmpty().advertise_pass != 0);
    const DateTime now = TimeManager::Instance().UTCNow();
    const auto& table = *TableManager::Instance().BenefitTableData();
    // Only the skill point and gold benefits have a widget here; other types fall through to null
    // and are skipped. If two entries share a type, the later one sets the day number.
    for (const auto& entry : store.BenefitDatas) {
        if (!entry) continue;
        UiBenefit* widget = nullptr;
        switch (table.FindData(entry->attr_idx).type) {
        case BENEFIT_TYPE::IDLE_SKILL_POINT_PERCENT: widget = _benefitSkill.Get(); break;
        case BENEFIT_TYPE::IDLE_GOLD_PERCENT: widget = _benefitGold.Get(); break;
        default: break;
        }
        if (!widget) continue;
        widget->SetEnable(true);
        // Cuts off the started day: 2.9 days left shows 2, and the last 24 hours show 0.
        widget->SetDay(static_cast<int32_t>(std::trunc((entry->expire_date - now).TotalDays())));
    }
}

void UiLobbyBodyStageWindow::OnClickBattleButton() {
    UserManager& store = UserManager::Instance();
    // The battle type and stage must be in the store before the battle screen opens. The index is
    // read fresh, so it does not depend on this tab having refreshed.
    store.SetBattleInfo(BATTLE_TYPE::STAGE, store.GetCurrentActiveStageIndex());
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenBattleUi();
}

// Relies on _activeStageIndex still being the stage that was just won, so it must run before
// anything else calls RefreshWindow.
void UiLobbyBodyStageWindow::ClearStage() {
    BattleClear::ClearStage(_activeStageIndex, TimeManager::Instance().UTCNow());
    _activeStageIndex += 1;
    // Comes after the clear because it reads the active stage from the store again; that value,
    // not the increment above, is what the label and the cached index end up with.
    RefreshWindow();
    GM::DestroyWorld();
    // The old world goes before the new one is created, and the definition is built from the store
    // only now, after the clear has been handled.
    GM::CreateIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
}

void UiLobbyBodyStageWindow::FailStage() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiLobbyStageFailPopupWindow* fail = root ? root->UiLobbyStageFailPopupWindow() : nullptr;
    if (!fail) return;
    fail->Open();
    fail->SetStageFail();
}

void UiLobbyBodyStageWindow::OnClickAdRewardButton() {
    const int32_t last = UserManager::Instance().GetLastClearStageIndex();
    // The popup's reward is based on the last cleared stage, so without one there is nothing to
    // offer and the click is ignored.
    if (last <= 0) return;
    MainUiController* root = UiUtil::GetMainUiController();
    UiStageAdRewardPopupWindow* popup = root ? root->UiStageAdRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->SetAdsReward(last);
    popup->Open();
}

void UiLobbyBodyStageWindow::OnClickQuickBattleButton() {
    if (UserManager::Instance().GetLastClearStageIndex() <= 0) return;
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiStageQuickBattlePopupWindow* popup = root ? root->UiStageQuickBattlePopupWindow() : nullptr) popup->Open();
}

// First of two requests: this one only fetches the contents for display. Nothing is granted until
// the popup closes and OnClickReceiveIdleRewardButton sends the second.
void UiLobbyBodyStageWindow::OnClickGetIdleRewardInfoButton() {
    if (UserManager::Instance().GetLastClearStageIndex() <= 0) return;
    engine::Ref<UiLobbyBodyStageWindow> self(this);
    NetGetIdleRewardInfo* request = NetGetIdleRewardInfo::Take();
    request->Send([self](NetGetIdleRewardInfo& reply) { if (self) self->OnGetIdleRewardInfo(reply); });
}

void UiLobbyBodyStageWindow::OnGetIdleRewardInfo(NetGetIdleRewardInfo& reply) {
    if (!IsOk(reply.resultCode)) {
        engine::Log::Info("FAIL Packet : GetIdleRewardInfo");
        // Leaving here means that no popup opens and no close callback is set, so no claim is sent
        // and the box can be tapped again.
        return;
    }
    const std::vector<Reward> rewards = IdleRewards(reply);
    MainUiController* root = UiUtil::GetMainUiController();
    UiLobbyIdleRewardPopupWindow* popup = root ? root->UiLobbyIdleRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->Open();
    UserManager& store = UserManager::Instance();
    popup->SetIdleRewardTimer(store.PlayerOrEmpty().last_idle_reward_date, store.GetLastClearStageIndex());
    popup->SetItemRewards(&rewards, true);
    // However the popup leaves the screen (OK, its close button, a hide), the box is claimed once.
    engine::Ref<UiLobbyBodyStageWindow> self(this);
    UIManager::Instance().WhenClosed(popup, [self] { if (self) self->OnClickReceiveIdleRewardButton(); });
    PlayEffect("OpenChest");
}

// Sends the claim. The rewards that get booked are those of its reply, not the ones previewed in
// the popup, so the two may differ if more time has passed.
void UiLobbyBodyStageWindow::OnClickReceiveIdleRewardButton() {
    engine::Ref<UiLobbyBodyStageWindow> self(this);
    NetReceiveIdleReward* request = NetReceiveIdleReward::Take();
    request->Send(0, [self](NetReceiveIdleReward& reply) { if (self) self->OnReceiveIdleReward(reply); });
}

void UiLobbyBodyStageWindow::OnReceiveIdleReward(NetReceiveIdleReward& reply) {
    // A refused claim changes nothing locally: no rewards, no quest progress, and the last claim
    // time stays, so the box keeps its grade.
    if (!IsOk(reply.resultCode)) return;
    const std::vector<Reward> rewards = IdleRewards(reply);
    int64_t gold = 0;
    for (const Reward& reward : rewards)
        if (reward.RewardType == REWARD_TYPE::GOLD) gold += reward.Amount;
    // Gold is summed over all four lists and reported once, and not at all when there is none. The
    // repeat quest below counts the claim itself, so it rises by 1 either way.
    if (gold != 0) QuestUtil::AddQuestProgress(QUEST_TYPE::IDLE_GOLD, static_cast<int>(gold), 0);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::IDLE_REWARD, 1);
    UserManager& store = UserManager::Instance();
    store.AddRewards(REWARD_EVENT_TYPE::IDLE_BOX, rewards);
    ApplyIdleDelta(reply, false);
    // Must come before RefreshIdleReward at the end, which measures from this date. A box at 200
    // minutes showed three pictures; with the date set to now the difference is 0 and all three go
    // out.
    store.SetIdleRewardTime(TimeManager::Instance().UTCNow());
    MainUiController* root = UiUtil::GetMainUiController();
    // Display only. The rewards are already in the store, so a missing popup loses nothing but the
    // picture of them.
    if (UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr) {
        popup->SetItemRewards(&rewards, true);
        popup->AddOpenEvent();
    }
    PlayEffect("Reward");
    RefreshIdleReward();
}
