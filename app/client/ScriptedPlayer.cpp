// The scripted player's stepping and the road's steps.
#include "app/client/ScriptedPlayer.h"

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

ScriptedPlayer::Step Tapping(std::string name, std::string shown, std::vector<std::string> taps) {
    return {std::move(name), [shown](const UiProbe& probe) { return probe.IsShown(shown); },
            [taps](UiProbe& probe) {
                for (const std::string& path : taps)
                    if (!probe.Tap(path)) return false;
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
    // In the lobby: the town tab, the quick menu's way to the fortune-teller (the third place), whose window opens
    // when the character arrives; there the day's free draw after an advert, and the cards of its result turned.
    road.push_back(Tapping("opens the town", kLobby + "footerMenuTab/buttonTab0", {kLobby + "footerMenuTab/buttonTab0"}));
    road.push_back(Tapping("walks to the fortune-teller", kTown + "buttonQuickExpand",
                           {kTown + "buttonQuickExpand", kTown + "quickMenu/quickContents/quickButton2"}));
    road.push_back(Tapping("draws once after an advert", kGacha + "gachaCostumeWindow/adGacha/buttonAdGacha",
                           {kGacha + "gachaCostumeWindow/adGacha/buttonAdGacha"}));
    road.push_back(Tapping("turns the cards", kGacha + "gachaResultWindow/buttonRow/buttonOpenAllCard",
                           {kGacha + "gachaResultWindow/buttonRow/buttonOpenAllCard"}));
    return road;
}
