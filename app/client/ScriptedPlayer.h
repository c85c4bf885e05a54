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
/// added to the client adds one step. A step acts once what it would act on has been up for the dwell time (so a
/// picture taken meanwhile shows it), and acts again only after that has gone and come back or has changed (the
/// tutorial's next speech in the same overlay, its next target).
class ScriptedPlayer {
public:
    struct Step {
        /// What the step does, printed when it acts.
        std::string name;
        /// What of the step's screen is up, named (a path, a speech): empty while the screen is not up.
        std::function<std::string(engine::testing::UiProbe&)> shown;
        /// Acts on what `shown` named; false (with the probe's LastError) when a tap could not land.
        std::function<bool(engine::testing::UiProbe&, const std::string& what)> act;
    };

    ScriptedPlayer(engine::Application& app, std::vector<Step> steps, double dwellSeconds = 1.5);

    /// Checks the steps at real time `now` (seconds); called once per frame.
    void Tick(double now);
    /// Names of the steps that acted, in order.
    const std::vector<std::string>& Done() const { return _done; }

    /// The road of the client as far as it goes: terms, the download prompt, touch to start, guest login and a
    /// new character; in the lobby every step of a tutorial (its speeches tapped on, what it points at tapped), a
    /// stage battle to its end, the clear popup and what follows it, the idle reward, and the next battle.
    static std::vector<Step> Road();

private:
    struct State {
        std::string what;       // what the step's screen showed at the last check, or empty
        double shownSince = -1; // when that was first seen, or -1
        bool acted = false;     // acted on it, or gave up
        int failures = 0;       // acts on it that failed
    };
    /// How often a step tries to act on one appearance before it gives up.
    static constexpr int kAttempts = 4;
    engine::testing::UiProbe _probe;
    std::vector<Step> _steps;
    std::vector<State> _states;
    std::vector<std::string> _done;
    double _dwell;
};
