// The scripted player's stepping and the road's steps.
#include "app/client/ScriptedPlayer.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UiTutorialDialogue.h"
#include "screens/tutorial/UiTutorialWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/util/UiUtil.h"

namespace {

using engine::testing::UiProbe;

// Screens of the road by their object paths.
const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
const std::string kMessage = "StaticCanvas/UiMessagePopupWindow/rootLayout/";
const std::string kTitle = "TitleSceneManager/TitleScene/";
const std::string kCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
const std::string kFooter = "MainSceneManager/MainCanvas/UiLobbyWindow/footerMenuTab/";
const std::string kEquipPage =
    "MainSceneManager/MainCanvas/UiLobbyWindow/bodyTransform/UiLobbyBodyCharacterWindow/pages/_uiCharacterEquipWindow/";
const std::string kEquipPopup = "MainSceneManager/PopupFixedSizeCanvas/UiLobbyEquipmentPopupWindow/panel/";
/// Stage battles the player wins before it looks round the other tabs.
constexpr int kBattles = 2;

/// The '/'-path of a scene object from its root, as the probe takes it.
std::string PathOf(const engine::SceneObject* object) {
    std::string path;
    for (const engine::SceneObject* o = object; o; o = o->Parent()) path = o->Name() + (path.empty() ? "" : "/") + path;
    return path;
}

bool TapAll(UiProbe& probe, const std::vector<std::string>& taps) {
    for (const std::string& path : taps)
        if (!probe.Tap(path)) return false;
    return true;
}

ScriptedPlayer::Step Tapping(std::string name, std::string shown, std::vector<std::string> taps) {
    return {std::move(name), [shown](UiProbe& probe) { return probe.IsShown(shown) ? shown : std::string(); },
            [taps](UiProbe& probe, const std::string&) { return TapAll(probe, taps); }};
}

/// A window of the main scene that exists and is open; null otherwise (nothing is made for asking).
UiBaseWindow* OpenWindow(std::string_view key) {
    if (UIManager::IsNull()) return nullptr;
    UiBaseWindow* window = UIManager::Instance().FindWindowUI(key);
    return window && window->IsOpen(false) ? window : nullptr;
}

/// The tutorial overlay while it is open.
UiTutorialWindow* Overlay() { return dynamic_cast<UiTutorialWindow*>(OpenWindow("UiTutorialWindow")); }

bool TutorialPlaying() { return !TutorialManager::IsNull() && TutorialManager::Instance().IsPlaying(); }

/// The lobby's stage tab while it is the screen the player looks at: no popup over it, no tutorial playing.
UiLobbyBodyStageWindow* IdleStageTab() {
    auto* lobby = dynamic_cast<UiLobbyWindow*>(OpenWindow("UiLobbyWindow"));
    auto* stage = lobby ? dynamic_cast<UiLobbyBodyStageWindow*>(lobby->GetCurrentBodyWindow()) : nullptr;
    if (!stage || !stage->IsOpen(false) || TutorialPlaying()) return nullptr;
    UIManager& windows = UIManager::Instance();
    if (!windows.IsEmptyEventWindow()) return nullptr;
    // The loading band stays open once it has slid off the screen; while it covers the screen a tap fails and
    // is tried again.
    const UiBaseWindow* loading = windows.FindWindowUI("UiLoadingPopupWindow");
    for (const engine::Ref<UiBaseWindow>& open : windows.OpenedWindows())
        if (UiBaseWindow* w = open.Get(); w && w != lobby && w != stage && w != loading && w->IsOpen(false)) return nullptr;
    return stage;
}

/// A popup of the main scene closed by its button, while it is the open popup.
ScriptedPlayer::Step ClosingPopup(std::string name, std::string_view key, std::string button,
                                  std::function<void()> after = {}) {
    return {std::move(name),
            [key, button](UiProbe& probe) {
                UiBaseWindow* window = OpenWindow(key);
                if (!window || Overlay()) return std::string();
                const std::string path = PathOf(&window->Owner()) + "/" + button;
                return probe.IsShown(path) ? path : std::string();
            },
            [after = std::move(after)](UiProbe& probe, const std::string& path) {
                if (!probe.Tap(path)) return false;
                if (after) after();
                return true;
            }};
}

/// What the player has done in the lobby so far this run, which decides what it does next there.
struct LobbyProgress {
    int clears = 0;
    bool idleRewardTaken = false;
    bool backOnStageTab = false;
    bool characterOpened = false;
    bool weaponLooked = false;
    bool chatOpened = false;
};

/// A tap on `path` once `ready` holds and the path is up; `done` records it.
ScriptedPlayer::Step TappingWhen(std::string name, std::function<bool()> ready, std::string path,
                                 std::function<void()> done) {
    return {std::move(name),
            [ready = std::move(ready), path](UiProbe& probe) {
                return ready() && probe.IsShown(path) ? path : std::string();
            },
            [done = std::move(done)](UiProbe& probe, const std::string& what) {
                if (!probe.Tap(what)) return false;
                done();
                return true;
            }};
}

} // namespace

ScriptedPlayer::ScriptedPlayer(engine::Application& app, std::vector<Step> steps, double dwellSeconds)
    : _probe(app), _steps(std::move(steps)), _states(_steps.size()), _dwell(dwellSeconds) {}

void ScriptedPlayer::Tick(double now) {
    bool actedNow = false;
    for (size_t i = 0; i < _steps.size(); ++i) {
        State& state = _states[i];
        std::string what = _steps[i].shown(_probe);
        if (what.empty()) {
            state = {};
            continue;
        }
        if (what != state.what) state = {std::move(what), now, false, 0};
        // One step per check: what it taps changes what the others see.
        if (actedNow || state.acted || now - state.shownSince < _dwell) continue;
        actedNow = true;
        if (_steps[i].act(_probe, state.what)) {
            state.acted = true;
            _done.push_back(_steps[i].name);
            engine::Log::Info("player: " + _steps[i].name);
            continue;
        }
        // A tap that could not land (a band sliding over the screen, a popup on its way) is tried again after
        // another dwell, a few times.
        engine::Log::Warning("player: " + _steps[i].name + " failed: " + _probe.LastError());
        state.shownSince = now;
        state.acted = ++state.failures >= kAttempts;
    }
}

std::vector<ScriptedPlayer::Step> ScriptedPlayer::Road() {
    std::vector<Step> road;
    road.push_back(Tapping("accepts the terms", kTerms + "_togglePrivacy",
                           {kTerms + "_togglePrivacy", kTerms + "_toggleTermsOfUse"}));
    // Only a question has a second button; a one-button message is an error the player leaves on screen (its
    // button ends the client).
    road.push_back(Tapping("agrees to the download", kMessage + "buttons/objectTwoButton/buttonTwo",
                           {kMessage + "buttons/objectOneButton/buttonOne"}));
    road.push_back(Tapping("taps to start", kTitle + "_touchPress", {kTitle + "_touchPress"}));
    road.push_back(Tapping("logs in as a guest", kTitle + "_rectLogin/buttonGuestLogin",
                           {kTitle + "_rectLogin/buttonGuestLogin"}));
    road.push_back(Tapping("creates a character", kCreate + "buttonCreateCharacter", {kCreate + "buttonCreateCharacter"}));

    // The tutorial covers whatever it does not point at, so its steps come first: a speech that waits for a
    // tap is tapped on, a target it points at is tapped (through the overlay's hole).
    road.push_back({"reads the tutorial's speech and taps on",
                    [](UiProbe&) {
                        UiTutorialWindow* overlay = Overlay();
                        UiTutorialDialogue* box = overlay ? overlay->TutorialDialogue() : nullptr;
                        if (!box || !box->Owner().ActiveInHierarchy() || overlay->CurrentFocusTarget() ||
                            overlay->OnClickNotify.Empty())
                            return std::string();
                        const engine::Label* text = box->TextDialogue();
                        return text ? text->Text() : std::string("(speech)");
                    },
                    [](UiProbe& probe, const std::string&) {
                        UiTutorialWindow* overlay = Overlay();
                        return overlay && overlay->ButtonWindow() && probe.Tap(PathOf(&overlay->ButtonWindow()->Owner()));
                    }});
    road.push_back({"taps what the tutorial points at",
                    [](UiProbe& probe) {
                        UiTutorialWindow* overlay = Overlay();
                        engine::RectTransform* target = overlay ? overlay->CurrentFocusTarget() : nullptr;
                        if (!target) return std::string();
                        const std::string path = PathOf(&target->Owner());
                        return probe.IsShown(path) ? path : std::string();
                    },
                    [](UiProbe& probe, const std::string& path) { return probe.Tap(path); }});

    auto progress = std::make_shared<LobbyProgress>();
    road.push_back(ClosingPopup("closes the stage clear popup", "UiLobbyStageClearRewardPopupWindow",
                                "contentSizeFilter/rootLayoutgroup/buttonOk", [progress] { ++progress->clears; }));
    road.push_back(ClosingPopup("closes the stage fail popup", "UiLobbyStageFailPopupWindow", "panel/content/buttonOk"));
    road.push_back(ClosingPopup("closes the level-up popup", "UiLobbyLevelUpRewardPopupWindow", "panel/buttonRow/buttonOk"));
    road.push_back(ClosingPopup("reads the content announcement", "UiOpenContentsWindow", "fitterBg/buttonOk"));
    road.push_back(ClosingPopup("closes the reward popup", "UiRewardPopupWindow", "contentSizeFilter/rootLayoutgroup/buttonOk"));
    road.push_back(ClosingPopup("takes the idle reward", "UiLobbyIdleRewardPopupWindow", "panel/buttonOk",
                                [progress] { progress->idleRewardTaken = true; }));

    // After a clear the player opens the idle box, takes what built up, and is back on the stage tab.
    road.push_back({"opens the idle reward",
                    [progress](UiProbe& probe) {
                        UiLobbyBodyStageWindow* stage = IdleStageTab();
                        engine::Transform* box = stage ? stage->GetIdleBox() : nullptr;
                        if (!box || progress->clears == 0 || progress->idleRewardTaken) return std::string();
                        const std::string path = PathOf(&box->Owner());
                        return probe.IsShown(path) ? path : std::string();
                    },
                    [](UiProbe& probe, const std::string& path) { return probe.Tap(path); }});
    road.push_back({"is back on the stage tab",
                    [progress](UiProbe&) {
                        const bool back = progress->idleRewardTaken && !progress->backOnStageTab && IdleStageTab();
                        return back ? std::string("stage tab") : std::string();
                    },
                    [progress](UiProbe&, const std::string&) {
                        progress->backOnStageTab = true;
                        return true;
                    }});
    // A battle: the first one a returning player starts by hand (a new one is led to it by the tutorial), the
    // next once the idle reward is taken.
    road.push_back({"presses the battle button",
                    [progress](UiProbe& probe) {
                        UiLobbyBodyStageWindow* stage = IdleStageTab();
                        engine::SceneObject* button = stage ? stage->Owner().Find("buttonBattle") : nullptr;
                        if (!button || (progress->clears > 0 && !progress->backOnStageTab) ||
                            progress->clears >= kBattles)
                            return std::string();
                        const std::string path = PathOf(button);
                        return probe.IsShown(path) ? path : std::string();
                    },
                    [](UiProbe& probe, const std::string& path) { return probe.Tap(path); }});
    // After its battles: the character tab and the popup of the weapon worn, then the chat tab.
    road.push_back(TappingWhen(
        "opens the character tab",
        [progress] { return progress->clears >= kBattles && !progress->characterOpened && IdleStageTab(); },
        kFooter + "buttonTab3", [progress] { progress->characterOpened = true; }));
    road.push_back(TappingWhen(
        "looks at the weapon worn", [progress] { return progress->characterOpened && !progress->weaponLooked; },
        kEquipPage + "dollArea/equipSlot0", [progress] { progress->weaponLooked = true; }));
    road.push_back(Tapping("closes the equipment popup", kEquipPopup + "buttonClose", {kEquipPopup + "buttonClose"}));
    road.push_back(TappingWhen(
        "opens the chat tab", [progress] { return progress->weaponLooked && !progress->chatOpened; },
        kFooter + "buttonTab4", [progress] { progress->chatOpened = true; }));
    return road;
}
