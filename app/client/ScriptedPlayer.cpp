// The scripted player's stepping and the road's steps.
#include "app/client/ScriptedPlayer.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"

namespace {

using engine::testing::UiProbe;

// Screens of the road by their object paths.
const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
const std::string kMessage = "StaticCanvas/UiMessagePopupWindow/rootLayout/";
const std::string kTitle = "TitleSceneManager/TitleScene/";
const std::string kCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
const std::string kLobby = "MainSceneManager/MainCanvas/UiLobbyWindow/";
const std::string kTown = kLobby + "bodyTransform/UiLobbyBodyTownWindow/";
const std::string kGacha = "MainSceneManager/HeaderCanvas/UiTownGachaWindow/";
const std::string kGuide = "MainSceneManager/TutorialCanvas/UiTutorialWindow/";
const std::string kPopups = "MainSceneManager/PopupFixedSizeCanvas/";
const std::string kEquipPage = kLobby + "bodyTransform/UiLobbyBodyCharacterWindow/pages/_uiCharacterEquipWindow/";
const std::string kEquipPopup = "MainSceneManager/PopupFixedSizeCanvas/UiLobbyEquipmentPopupWindow/panel/";
const std::string kFooter = "MainSceneManager/MainCanvas/UiLobbyWindow/footerMenuTab/";

ScriptedPlayer::Step Tapping(std::string name, std::string shown, std::vector<std::string> taps) {
    return {std::move(name), [shown](const UiProbe& probe) { return probe.IsShown(shown); },
            [taps](UiProbe& probe) {
                for (const std::string& path : taps)
                    if (!probe.Tap(path)) return false;
                return true;
            }};
}

/// Taps again, one dwell after the last tap, while `shown` is up and `done` is not: for screens whose tap may not
/// land at once (a covering overlay, a walk, a turn).
ScriptedPlayer::Step Repeating(std::string name, std::string shown, std::string done, std::vector<std::string> taps) {
    auto tapped = std::make_shared<bool>(false);
    return {std::move(name),
            [tapped, shown, done](const UiProbe& probe) {
                // Not ready for one check after a tap, so the player's dwell passes before the next.
                if (std::exchange(*tapped, false)) return false;
                return probe.IsShown(shown) && (done.empty() || !probe.IsShown(done));
            },
            [tapped, taps](UiProbe& probe) {
                *tapped = true;
                // The first tap that lands: a highlighted button shows through the guide's hole, else the overlay.
                for (const std::string& path : taps)
                    if (probe.IsShown(path) && probe.Tap(path)) return true;
                return false;
            }};
}

} // namespace

ScriptedPlayer::ScriptedPlayer(engine::Application& app, std::vector<Step> steps, double dwellSeconds)
    : _probe(app), _steps(std::move(steps)), _states(_steps.size()), _dwell(dwellSeconds) {}

void ScriptedPlayer::Tick(double now) {
    bool actedNow = false;
    for (size_t i = 0; i < _steps.size(); ++i) {
        State& state = _states[i];
        if (!_steps[i].ready(_probe)) {
            state = {};
            continue;
        }
        if (state.shownSince < 0) state.shownSince = now;
        // One step per check: what it taps changes what the others see.
        if (actedNow || state.acted || now - state.shownSince < _dwell) continue;
        state.acted = true;
        actedNow = true;
        _done.push_back(_steps[i].name);
        if (_steps[i].act(_probe)) {
            engine::Log::Info("player: " + _steps[i].name);
        } else {
            engine::Log::Warning("player: " + _steps[i].name + " failed: " + _probe.LastError());
        }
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
    // The first tutorial's battle, and the popups its end brings.
    road.push_back(Repeating("follows the guide", kGuide + "buttonWindow", "",
                             {kLobby + "bodyTransform/UiLobbyBodyStageWindow/buttonBattle", kGuide + "buttonWindow"}));
    for (const std::string& ok : {kPopups + "UiLobbyStageClearRewardPopupWindow/contentSizeFilter/rootLayoutgroup/buttonOk",
                                  kPopups + "UiLobbyLevelUpRewardPopupWindow/panel/buttonRow/buttonOk",
                                  kPopups + "UiRewardPopupWindow/contentSizeFilter/rootLayoutgroup/buttonOk"})
        road.push_back(Tapping("takes a reward", ok, {ok}));
    // In the lobby: the town tab, the quick menu's way to the fortune-teller (the third place), whose window opens
    // when the character arrives; there the day's free draw after an advert, and the cards of its result turned.
    road.push_back(Repeating("opens the town", kLobby + "footerMenuTab/buttonTab0", kTown + "buttonQuickExpand",
                             {kLobby + "footerMenuTab/buttonTab0"}));
    road.push_back(Repeating("walks to the fortune-teller", kTown + "buttonQuickExpand", kGacha + "gachaCostumeWindow",
                             {kTown + "quickMenu/quickContents/quickButton2", kTown + "buttonQuickExpand"}));
    road.push_back(Repeating("draws once after an advert", kGacha + "gachaCostumeWindow/adGacha/buttonAdGacha",
                             kGacha + "gachaResultWindow", {kGacha + "gachaCostumeWindow/adGacha/buttonAdGacha"}));
    road.push_back(Repeating("turns the cards", kGacha + "gachaResultWindow/buttonRow/buttonOpenAllCard",
                             kGacha + "gachaResultWindow/buttonRow/objectBackButton",
                             {kGacha + "gachaResultWindow/buttonRow/buttonOpenAllCard"}));
    road.push_back(Tapping("opens the character tab", kLobby + "footerMenuTab/buttonTab3", {kLobby + "footerMenuTab/buttonTab3"}));
    road.push_back(Tapping("looks at the weapon worn", kEquipPage + "dollArea/equipSlot0", {kEquipPage + "dollArea/equipSlot0"}));
    road.push_back(Tapping("closes the equipment popup", kEquipPopup + "buttonClose", {kEquipPopup + "buttonClose"}));
    road.push_back(Tapping("opens the chat tab", kFooter + "buttonTab4", {kFooter + "buttonTab4"}));
    return road;
}
