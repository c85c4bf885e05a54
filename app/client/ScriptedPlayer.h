// ScriptedPlayer: plays the client without a person, one step per screen of the road, through the UI probe.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/UiProbe.h"

namespace engine {
class Application;
}

/// Walks the road as a person would: each step waits for its screen and then taps it through real hit testing.
/// Steps are not a fixed sequence: on every check the first step whose screen is up acts, so a screen that
/// appears only on a first run (the terms) or only now and then (a prompt) needs no branching, and a screen
/// added to the client adds one step. A step acts once its screen has been up for the dwell time (so a picture
/// taken meanwhile shows it) and acts again only after its screen has gone and come back.
class ScriptedPlayer {
public:
    struct Step {
        /// What the step does, printed when it acts.
        std::string name;
        /// Whether the step's screen is up.
        std::function<bool(const engine::testing::UiProbe&)> ready;
        /// Acts on the screen; false (with the probe's LastError) when a tap could not land.
        std::function<bool(engine::testing::UiProbe&)> act;
    };

    ScriptedPlayer(engine::Application& app, std::vector<Step> steps, double dwellSeconds = 1.5);

    /// Checks the steps at real time `now` (seconds); called once per frame.
    void Tick(double now);
    /// Names of the steps that acted, in order.
    const std::vector<std::string>& Done() const { return _done; }

    /// The road of the client as far as it goes: terms, the download prompt, touch to start, guest login and a
    /// new character.
    static std::vector<Step> Road();

private:
    struct State {
        double shownSince = -1; // when its screen was first seen up this time, or -1
        bool acted = false;     // acted on this appearance
    };
    engine::testing::UiProbe _probe;
    std::vector<Step> _steps;
    std::vector<State> _states;
    std::vector<std::string> _done;
    double _dwell;
};
