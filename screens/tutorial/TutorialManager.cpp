// The tutorial runner: the check that picks a tutorial, the routine that plays it, the step routines, and the
// clear bits of the player record.
#include "screens/tutorial/TutorialManager.h"

#include <algorithm>
#include <exception>

#include "core/coroutine/CoroutineManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/assets/Asset.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/record/RecordUtil.h"
#include "screens/tutorial/TutorialScript.h"
#include "screens/tutorial/UiGachaTutorialEvent.h"
#include "screens/tutorial/UiTutorialWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/stage/StageMonsterSystem.h"

namespace {

using EVENT_TYPE = TutorialData::EVENT_TYPE;

// Chooses the tutorial that is due for the current window and stage, plays its script step by step
// and marks it cleared in the player record. CheckTutorial picks an index and PlayTutorial loads
// the script, then awaits one step routine per node, strictly one after another. A step fails by
// throwing or by leaving a text in _stepError; both lead to Abort, which grants nothing and leaves
// the clear bit alone. Playing to the end or skipping leads to Complete, which sets the bit and
// grants the rewards. Steps that wait for a click share the flag _isNotify, so only one may wait
// at a time.
UiNotifyTarget* FindTarget(UI_NOTIFICATION_TYPE key) { return UiNotifyTarget::FindNotify(key); }

/// The notify target on the slot of the skill at `order` among the player's job skills; null when the
/// position is outside the list or the skill panel has no slot for it.
UiNotifyTarget* FindSkillSlotTarget(int32_t order) {
    if (order < 0) return nullptr;
    const JOB_TYPE job = UserManager::Instance().JobType;
    int32_t position = 0;
    for (const auto& row : TableManager::Instance().PlayerSkillTableData()->Infos) {
        if (row.job != job) continue;
        // Counts only rows of the player's job, from zero and in table order. If that job owns
        // rows 0, 2 and 5 of the table, order 1 skips row 0 and picks row 2.
        if (position++ != order) continue;
        return TutorialManager::Instance().SkillSlotTarget(row.skill_idx);
    }
    return nullptr;
}

/// Prepares the gacha window's tab for a guided draw: its first banner's multi-draw button gets a notify target.
void PrepareGachaTab(GACHA_TYPE gacha) {
    // Other gacha kinds are left alone: no window is made and no event is sent.
    if (gacha != GACHA_TYPE::EQUIPMENT && gacha != GACHA_TYPE::COSTUME) return;
    // The gacha window is a screen above the tutorial's: made here if needed, it hears the step by the event.
    MainUiController* root = UiUtil::GetMainUiController();
    if (!root || !root->WindowByKey("UiTownGachaWindow")) return;
    // The gacha is set before Notify, so that listeners find it in the event they receive.
    UiEventManager::Instance().GetUiEvent<UiGachaTutorialEvent>().SetGacha(gacha).Notify();
}

/// The state component of the player's own character in the running world; null without one.
StateComponent* PlayerState() {
    EcsContexts* contexts = GM::GetContexts();
    if (!contexts) return nullptr;
    Entity* client = contexts->Player().GetClient();
    return client ? client->GetComponent<StateComponent>() : nullptr;
}

// Null without a running world. Callers ask again after each wait instead of keeping the pointer,
// since the world may go in between.
StageMonsterScenarioSystem* ScenarioSystem() {
    EcsContexts* contexts = GM::GetContexts();
    return contexts ? contexts->GetSystems().GetSystem<StageMonsterScenarioSystem>() : nullptr;
}

} // namespace

void TutorialManager::OnCreate() {
    MonoSingleton::OnCreate();
    // The overlay and every target a step holds belong to the scene: a tutorial does not outlive it.
    engine::Ref<TutorialManager> self(this);
    // The listener holds a Ref instead of a bare pointer, so a scene loaded after the manager's
    // destruction finds it empty and does nothing.
    engine::SceneRuntime::Current().AddSceneLoadedListener([self](engine::Scene&) {
        if (!self || !self->IsPlaying()) return;
        // The routines stop first, so that no step resumes with targets of the old scene while
        // Abort resets the state.
        self->StopAllRoutines();
        self->Abort("its scene was unloaded");
    });
}

// Spreads the indices over two 64-bit words: 0 to 50 are the same bits of word 0, and from 51 on
// the bit in word 1 is the index less 50. So 50 is bit 50 of word 0, 51 is bit 1 of word 1 and 113
// is bit 63. Player records hold these positions, so moving the split would change which tutorials
// an existing record counts as cleared.
std::optional<TutorialManager::ClearBit> TutorialManager::ClearBitOf(int32_t idx) {
    if (idx < 0 || idx > MAX_CLEAR_IDX) return std::nullopt;
    if (idx <= 50) return ClearBit{0, idx};
    return ClearBit{1, idx - 50};
}

bool TutorialManager::IsClearTutorial(int32_t idx) const {
    const std::optional<ClearBit> at = ClearBitOf(idx);
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    // An index without a bit and a missing player record both read as not cleared. Callers that
    // need to tell these apart must test for them first, as BuildLists and CheckTutorial do.
    if (!at || !player) return false;
    // Unsigned, because bit 63 (index 113) is the sign bit of the stored word.
    const uint64_t word = static_cast<uint64_t>(at->word == 0 ? player->tutorial_step_0 : player->tutorial_step_1);
    return (word >> at->bit) & 1u;
}

// True means that the bit is set now, not that it was clear before: a second call for the same
// index succeeds too. Complete therefore relies on _currentWasCleared to recognise a replay.
bool TutorialManager::ClearTutorial(int32_t idx) {
    const std::optional<ClearBit> at = ClearBitOf(idx);
    if (!at) {
        engine::Log::Error("tutorial " + std::to_string(idx) + " has no clear bit (indices 0 to 113)");
        return false;
    }
    NetPlayerData* player = UserManager::Instance().PlayerData.get();
    if (!player) {
        engine::Log::Error("tutorial " + std::to_string(idx) + " cleared without a player record");
        return false;
    }
    // A reference into the player record, so the assignment below changes the record itself.
    int64_t& word = at->word == 0 ? player->tutorial_step_0 : player->tutorial_step_1;
    word = static_cast<int64_t>(static_cast<uint64_t>(word) | (uint64_t{1} << at->bit));
    return true;
}

const TutorialTable_TutorialData* TutorialManager::FindRow(int32_t idx) {
    const TutorialTable_TutorialData* row = TableManager::Instance().TutorialTable()->TryFindData(idx);
    if (!row) engine::Log::Error("tutorial " + std::to_string(idx) + " is no row of the tutorial table");
    return row;
}

// Runs once and sorts the tutorials not yet cleared into two lists: rows with an order go to the
// main list by that order, rows with order 0 to the extra list in table order. Rows 3 (order 2), 7
// (order 0) and 5 (order 1) give main 5, 3 and extra 7. Later clears do not rebuild the lists;
// Complete erases the index, and CheckTutorial tests the bit again.
void TutorialManager::BuildLists() {
    _listsBuilt = true;
    std::vector<const TutorialTable_TutorialData*> mains;
    for (const TutorialTable_TutorialData& row : TableManager::Instance().TutorialTable()->Infos) {
        if (!ClearBitOf(row.idx)) {
            // It could never be marked cleared, so it would play again at every check.
            engine::Log::Error("tutorial " + std::to_string(row.idx) + " has no clear bit and is left out");
            continue;
        }
        if (IsClearTutorial(row.idx)) continue;
        if (row.order != 0) mains.push_back(&row);
        else _extraTutorial.push_back(row.idx);
    }
    // Stable, so rows that share an order keep their table order.
    std::stable_sort(mains.begin(), mains.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const TutorialTable_TutorialData* row : mains) _mainTutorial.push_back(row->idx);
}

// Starts one tutorial at most, and only when none is playing. The main list is strict, its first
// uncleared entry holding back the rest, while the extra list takes the first entry that fits.
void TutorialManager::CheckTutorial() {
    if (IsPlaying()) return;
    const UI_WINDOW_TYPE window = UIManager::Instance().CurrentWindowType();
    if (window == UI_WINDOW_TYPE::NONE) return;
    // Clear state lives in the player record: without one loaded there is nobody to guide (and asking the
    // player store would make one).
    if (UserManager::IsNull() || !UserManager::Instance().PlayerData || TableManager::IsNull()) return;
    if (!_listsBuilt) BuildLists();
    const int32_t stage = UserManager::Instance().GetCurrentActiveStageIndex();
    const TutorialTable& table = *TableManager::Instance().TutorialTable();
    for (int32_t idx : _mainTutorial) {
        if (IsClearTutorial(idx)) continue;
        const TutorialTable_TutorialData* row = table.TryFindData(idx);
        // An index without a row is passed over, so it cannot block the main tutorials behind it.
        if (!row) continue;
        // The first main tutorial not yet cleared decides alone: the later ones wait for it.
        if (stage >= row->stage_idx && window == row->window_type) {
            // Return directly after the start: a tutorial that completes erases its index from
            // this list, and the loop must not walk on over a changed vector.
            StartTutorial(idx);
            return;
        }
        // Leaves the main loop only, so an extra tutorial can play while the next main one waits.
        // At stage 4, a main tutorial due at stage 10 blocks a later one due at stage 3, yet the
        // extras are still tried.
        break;
    }
    for (int32_t idx : _extraTutorial) {
        if (IsClearTutorial(idx)) continue;
        const TutorialTable_TutorialData* row = table.TryFindData(idx);
        // No break here: an extra tutorial that does not fit does not hold up the ones after it.
        if (row && row->stage_idx <= stage && row->window_type == window) {
            StartTutorial(idx);
            return;
        }
    }
}

// Tests neither the clear bit nor whether a tutorial is playing; CheckTutorial does both before it
// calls this.
void TutorialManager::StartTutorial(int32_t idx) { StartRoutine(PlayTutorial(idx)); }

// Null when the asset is absent, is no data asset or cannot be read as a script. Only the last
// case is logged here, with the reader's error.
std::shared_ptr<TutorialScript> TutorialManager::LoadScript(std::string_view scriptName) {
    const std::string path = std::string(SCRIPT_PATH) + std::string(scriptName);
    engine::AssetPtr asset =
        ResourceManager::Instance().LoadByOnBundle(path, SCRIPT_BUNDLE, AssetBundleType::ScriptableObject);
    if (!asset || asset->Kind() != engine::AssetKind::DataAsset) return nullptr;
    engine::Result<std::shared_ptr<TutorialScript>> script = TutorialScript::FromAsset(*asset);
    if (!script) {
        engine::Log::Error("tutorial script " + path + ": " + script.Error());
        return nullptr;
    }
    return std::move(*script);
}

engine::Routine TutorialManager::PlayTutorial(int32_t idx) {
    const TutorialTable_TutorialData* row = FindRow(idx);
    if (!row) co_return;
    // This shared pointer lives as long as the routine and keeps the nodes alive, to which the
    // step routines hold references across their waits.
    std::shared_ptr<TutorialScript> script = LoadScript(row->script_name);
    if (!script) co_return;
    if (engine::Result<void> ready = script->Initialize(); !ready) {
        engine::Log::Error("tutorial " + std::to_string(idx) + " (" + row->script_name + "): " + ready.Error());
        co_return;
    }
    // The state is set only once the script is ready, so the early exits above have nothing to
    // undo. They leave the tutorial uncleared, and it is tried again at a later check.
    _currentScript = script;
    _currentIdx = idx;
    // Taken before the first step, as Complete has to know how things stood when the tutorial
    // began.
    _currentWasCleared = IsClearTutorial(idx);
    _stepError.clear();
    for (TutorialNode& node : script->Nodes) {
        // Settled hands back the step's exception as a value. Were it thrown here instead, the
        // routine would end without Abort and the state above would stay set.
        const std::exception_ptr thrown = co_await engine::Settled(ProcessNode(node));
        std::string failure = engine::Log::Describe(thrown);
        // A step that did not throw may still have left an error. The exchange empties it as it is
        // read, so it cannot be charged to a later step.
        if (failure.empty()) failure = std::exchange(_stepError, {});
        if (!failure.empty()) {
            Abort("step " + EnumToNameOrNumber(node.EventType) + " failed: " + failure);
            co_return;
        }
    }
    // The overlay closes while the tutorial still counts as playing, so a check set off by the
    // window change returns at once. The check after Complete, with the state reset, then starts
    // the next tutorial.
    if (UiTutorialWindow* overlay = Overlay()) overlay->Quit();
    Complete(idx);
    CheckTutorial();
}

// Picks the step routine by the node's event type. Each routine casts node.Data to the matching
// record without a check, so type and record must agree, and the node must outlive the routine.
engine::Routine TutorialManager::ProcessNode(TutorialNode& node) {
    switch (node.EventType) {
    case EVENT_TYPE::DIALOGUE: return ProcessDialogue(node);
    case EVENT_TYPE::FOCUS_UI: return ProcessFocusUi(node);
    case EVENT_TYPE::WAIT_DELAY: return ProcessWaitDelay(node);
    case EVENT_TYPE::ENABLE_SKILL: return ProcessEnableSkill(node);
    case EVENT_TYPE::PAUSE_GAME: return ProcessPauseGame(node);
    case EVENT_TYPE::WAIT_PROGRESS: return ProcessWaitProgress(node);
    case EVENT_TYPE::WAIT_ATTACK: return ProcessWaitAttack(node);
    case EVENT_TYPE::HIDE: return ProcessHide(node);
    case EVENT_TYPE::FOCUS_SKILL: return ProcessFocusSkill(node);
    case EVENT_TYPE::WAIT_WINDOW: return ProcessWaitWindow(node);
    case EVENT_TYPE::SELECT_GACHA: return ProcessSelectGacha(node);
    default: break;
    }
    // An unknown kind is logged but is no failure: the tutorial goes on with the next node a frame
    // later.
    engine::Log::Error("TUTORIAL NULL : " + EnumToNameOrNumber(node.EventType));
    // The lambda captures nothing on purpose: the closure is gone before its coroutine resumes,
    // and captures would be gone with it.
    return [](void) -> engine::Routine { co_await engine::NextFrame{}; }();
}

// Shared ending of a finished and a skipped tutorial. The clear bit does not depend on the table
// row, only the rewards do, so a tutorial whose row is missing is still marked cleared.
void TutorialManager::Complete(int32_t idx) {
    const TutorialTable_TutorialData* row = FindRow(idx);
    // A replay of a cleared tutorial, or one without a clear bit, was rewarded already or never can be: granting
    // again would hand out its rewards once per replay.
    const bool rewarded = !_currentWasCleared && ClearTutorial(idx);
    if (row && rewarded) {
        UserManager::Instance().AddRewards(REWARD_EVENT_TYPE::TUTORIAL_CLEAR, row->reward_list);
        RecordUtil::SetRewardTutorialRecord(idx);
    }
    // An index sits in one of the two lists at most; erasing from both saves asking which.
    std::erase(_mainTutorial, idx);
    std::erase(_extraTutorial, idx);
    _currentScript = nullptr;
    _currentIdx = 0;
    _currentWasCleared = false;
}

// Ends the tutorial without touching the clear bit or the lists, so it stays due. The reason is
// logged first, while _currentIdx still names the tutorial.
void TutorialManager::Abort(std::string_view why) {
    engine::Log::Error("tutorial " + std::to_string(_currentIdx) + " ends unfinished: " + std::string(why));
    // Closed while the tutorial still counts as playing, so that the check of the window that becomes current
    // does not start the same tutorial again at once (it fails the same way): it is tried at the next check.
    if (UiTutorialWindow* overlay = Overlay(); overlay && overlay->IsOpen(false)) overlay->Quit();
    _currentScript = nullptr;
    _currentIdx = 0;
    _currentWasCleared = false;
    _stepError.clear();
}

// Skipping counts as finishing: the clear bit and the rewards are the same as after the last step.
// False when nothing is playing or the tutorial is the one that may not be skipped.
bool TutorialManager::SkipTutotial() {
    if (!IsPlaying() || _currentIdx == UNSKIPPABLE_IDX) return false;
    const int32_t idx = _currentIdx;
    // Stopped before Complete resets the state, so that no waiting step goes on in a tutorial that
    // has ended.
    StopAllRoutines();
    Complete(idx);
    return true;
}

UiTutorialWindow* TutorialManager::Overlay() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->UiTutorialWindow() : nullptr;
}

// ---- Step routines ----
// A condition awaited "each frame" is tested at the end of every frame, the first time at the end of the frame
// in which the step began; "at once" conditions are tested before the first wait.

engine::Routine TutorialManager::ProcessDialogue(TutorialNode& node) {
    const auto& data = static_cast<const TutorialDialogueData&>(*node.Data);
    // A Ref, because the overlay may be destroyed during the waits below; a bare pointer would not
    // show it.
    engine::Ref<UiTutorialWindow> overlay(Overlay());
    if (!overlay) {
        FailStep("no tutorial overlay");
        co_return;
    }
    overlay->SetTutorialDialogue(data);
    overlay->Open();
    // Without a click to wait for, the box stays up and the next step begins at once.
    if (!data.IsWaitClick) co_return;
    // Cleared before the listener is added, so that a click left over from an earlier step does
    // not end this wait.
    _isNotify = false;
    engine::Ref<TutorialManager> self(this);
    const int listener = overlay->OnClickNotify.AddListener([self] { if (self) self->OnClickNotify(); });
    do {
        co_await engine::WaitEndOfFrame{};
        if (!overlay) {
            FailStep("the tutorial overlay was destroyed");
            co_return;
        }
    } while (!_isNotify);
    overlay->OnClickNotify.RemoveListener(listener);
}

engine::Routine TutorialManager::ProcessFocusUi(TutorialNode& node) {
    const auto& data = static_cast<const TutorialFocusUiData&>(*node.Data);
    // The target is looked up now, when the step is made, and the flags are passed on as plain
    // values.
    return FocusTarget(FindTarget(data.NotificationType), data.IsWaitClick, data.IsNotificationClick);
}

engine::Routine TutorialManager::FocusTarget(UiNotifyTarget* found, bool waitClick, bool showMarker) {
    engine::Ref<UiTutorialWindow> overlay(Overlay());
    if (!overlay) {
        FailStep("no tutorial overlay");
        co_return;
    }
    overlay->Open();
    overlay->SetEnableFocusClick(showMarker);
    // A missing target is no failure: the overlay opens without a highlight and the tutorial goes
    // on, even if the step asked for a click.
    if (!found) {
        overlay->ClearTarget();
        co_return;
    }
    engine::Ref<UiNotifyTarget> target(found);
    overlay->AddChildTarget(*found);
    if (!waitClick) {
        overlay->RemoveChildTarget(*found);
        co_return;
    }
    _isNotify = false;
    engine::Ref<TutorialManager> self(this);
    engine::Ref<engine::Button> button = found->NotifyButton;
    const int listener = button ? button->OnClick().AddListener([self] { if (self) self->OnClickNotify(); }) : 0;
    do {
        co_await engine::WaitEndOfFrame{};
        // Without the overlay or the target the awaited press can no longer come, so the step
        // fails instead of waiting for good.
        if (!overlay || !target) {
            FailStep("the highlighted button or the overlay was destroyed");
            co_return;
        }
    } while (!_isNotify);
    // Tested again, since the button is held by its own Ref and may have gone while the target
    // lived on.
    if (button) button->OnClick().RemoveListener(listener);
    overlay->RemoveChildTarget(*target);
}

engine::Routine TutorialManager::ProcessWaitDelay(TutorialNode& node) {
    const auto& data = static_cast<const TutorialWaitDelayData&>(*node.Data);
    co_await CoroutineManager::Waitforseconds(data.Second);
}

engine::Routine TutorialManager::ProcessEnableSkill(TutorialNode& node) {
    const auto& data = static_cast<const TutorialEnableSkillData&>(*node.Data);
    const std::pair<UI_NOTIFICATION_TYPE, bool> buttons[] = {
        {UI_NOTIFICATION_TYPE::BATTLE_POTION_HP, data.IsPotionHp}, {UI_NOTIFICATION_TYPE::BATTLE_POTION_MP, data.IsPotionMp},
        {UI_NOTIFICATION_TYPE::BATTLE_SKILL_0, data.IsSkill0},     {UI_NOTIFICATION_TYPE::BATTLE_SKILL_1, data.IsSkill1},
        {UI_NOTIFICATION_TYPE::BATTLE_SKILL_2, data.IsSkill2},     {UI_NOTIFICATION_TYPE::BATTLE_SKILL_3, data.IsSkill3},
    };
    // All six flags are applied each time: a false one hides its button, whatever an earlier step
    // had set. Buttons with no registered target are passed over.
    for (const auto& [key, shown] : buttons)
        if (UiNotifyTarget* target = FindTarget(key)) target->Owner().SetActive(shown);
    co_return;
}

engine::Routine TutorialManager::ProcessPauseGame(TutorialNode& node) {
    const auto& data = static_cast<const TutorialPauseGameData&>(*node.Data);
    // The step ends at once, and the battle stays paused or running through the steps that follow.
    if (data.IsPauseGame) GameManager::Instance().Pause();
    else GameManager::Instance().Play();
    co_return;
}

engine::Routine TutorialManager::ProcessWaitProgress(TutorialNode& node) {
    const auto& data = static_cast<const TutorialWaitProgressData&>(*node.Data);
    for (;;) {
        // Looked up anew each time: the world may be torn down while the step waits.
        const StageMonsterScenarioSystem* scenario = ScenarioSystem();
        if (!scenario) {
            FailStep("no stage battle is running");
            co_return;
        }
        // At least, not exactly: a step waiting for wave 2 that begins during wave 3 ends at once
        // instead of waiting for a wave already past.
        if (scenario->GetCurrentOrder() >= data.Order) co_return;
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine TutorialManager::ProcessWaitAttack(TutorialNode& node) {
    (void)node;
    for (;;) {
        // Fetched anew on each pass, because the character and its component may be gone after a
        // wait.
        const StateComponent* state = PlayerState();
        if (!state) {
            FailStep("no player character in a running world");
            co_return;
        }
        if (state->CurrentState == static_cast<int32_t>(ACTOR_STATE_TYPE::ATTACK)) co_return;
        co_await engine::WaitEndOfFrame{};
    }
}

engine::Routine TutorialManager::ProcessHide(TutorialNode& node) {
    const auto& data = static_cast<const TutorialHideData&>(*node.Data);
    UiTutorialWindow* overlay = Overlay();
    if (!overlay) {
        FailStep("no tutorial overlay");
        co_return;
    }
    // Closing the window comes first: with both flags set, only the window is closed. With
    // neither, the step does nothing.
    if (data.IsHideWindow) overlay->Quit();
    else if (data.IsHideDialogue) overlay->SetEnableDialogue(false);
    co_return;
}

engine::Routine TutorialManager::ProcessFocusSkill(TutorialNode& node) {
    const auto& data = static_cast<const TutorialFocusSkillData&>(*node.Data);
    // An order outside the job's skills gives a null target, which FocusTarget treats as a step
    // without a highlight.
    return FocusTarget(FindSkillSlotTarget(data.Order), data.IsWaitClick, data.IsNotificationClick);
}

engine::Routine TutorialManager::ProcessWaitWindow(TutorialNode& node) {
    // Has no failure case: it waits until the window is current, or takes no time if it already
    // is.
    const auto& data = static_cast<const TutorialWaitWindowData&>(*node.Data);
    while (UIManager::Instance().CurrentWindowType() != data.TargetWindow) co_await engine::WaitEndOfFrame{};
}

engine::Routine TutorialManager::ProcessSelectGacha(TutorialNode& node) {
    const auto& data = static_cast<const TutorialSelectGachaData&>(*node.Data);
    PrepareGachaTab(data.SelectedGacha);
    // Lets the frame in which the event was sent finish, so that a FOCUS_UI step after this one
    // looks up its target only once the gacha window has had that time to register it.
    co_await engine::WaitEndOfFrame{};
}
