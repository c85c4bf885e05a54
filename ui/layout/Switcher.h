// Switcher: the base of every layout switcher: stored states per screen state, applied when the screen state changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/layout/StatesSet.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// The base of every kind's state record: its id and whether anything was ever captured into it.
struct StateData {
    /// The state id ("Portrait", "LandscapeTablet", ...).
    std::string id;
    /// True until the first capture; a clean state is never applied.
    bool clean = true;

    const std::string& Id() const { return id; }
    bool Clean() const { return clean; }
    void SetClean(bool value) { clean = value; }
};

/// The two anchors of a rectangle, as the rectangle-transform states store them.
struct Anchors {
    engine::Vector2 min{0, 0};
    engine::Vector2 max{1, 1};

    engine::Vector2 Min() const { return min; }
    void SetMin(engine::Vector2 value) { min = value; }
    engine::Vector2 Max() const { return max; }
    void SetMax(engine::Vector2 value) { max = value; }
};

/// Keeps one state record per state id of its states set for one target component on its own scene object, and
/// puts the record of the current screen state onto the target whenever that state changes. Switchers poll the
/// screen after every frame's updates; while authoring (the application not playing) they also capture the
/// target into the current state every frame. Each kind appears at most once on an object and needs its target
/// there. The kinds implement the five abstract operations.
class Switcher : public engine::UiBehaviour {
public:
    /// The set whose ids name the states; chosen by the author.
    StatesSet statesSet = StatesSet::PortraitLandscape;
    /// The set the state list was last arranged for; empty at first.
    std::optional<StatesSet> previousStatesSet;
    /// The id whose state the target shows; empty at first.
    std::string currentStateId;

    StatesSet CurrentStatesSet() const { return statesSet; }
    const std::string& CurrentStateId() const { return currentStateId; }

    /// The kind's states as base records (a fresh list on every call).
    virtual std::vector<StateData*> States() = 0;
    /// Captures the target into the state of currentStateId and marks it not clean.
    virtual void Write() = 0;
    /// Puts the state of currentStateId onto the target; nothing when that state is clean.
    virtual void Use() = 0;
    /// Appends a new, clean state with that id.
    virtual void AddState(std::string_view name) = 0;
    /// Copies every stored property and the clean flag of state `fromId` into state `toId`.
    virtual void CopyStateData(std::string_view fromId, std::string_view toId) = 0;
    /// The authoring hook of a switcher added to an object (or reset): with no states yet it takes the states set
    /// stored as "LastChoice". Does nothing while playing.
    virtual void Reset();

    /// Authoring copy commands between the phone and tablet states of the combined set.
    void OnClickPhonePortraitToTabletPortrait();
    void OnClickPhonePortraitToTabletLandscape();
    void OnClickPhoneLandscapeToTabletPortrait();
    void OnClickPhoneLandscapeToTabletLandscape();

    /// Reads "statesSet", "previousStatesSet" (set names) and "currentStateId"; kinds add their state list.
    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// The processing of the first activation.
    void OnCreate() override;
    /// The per-frame processing, after all updates.
    void OnAfterUpdate() override;
    bool WantsFrameCalls() const override { return true; }

    /// Index of the first state whose id equals `id` (ordinal); throws SwitcherError when there is none.
    int GetStateIndex(std::string_view id);
    /// The states without building a list (the per-frame lookups use these).
    virtual size_t StateCount() const = 0;
    virtual const StateData& StateAt(size_t index) const = 0;
    /// Whether the application plays (false while authoring).
    static bool IsPlaying();

private:
    void Process();
    bool ContainsId(std::string_view id);
    void CreateMissingStates();
    void StatesSetTransference();
};
