// TutorialManager: picks the tutorial a screen starts, plays its script step by step, and marks it cleared,
// rewarded and recorded when it ends or is skipped.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"

struct TutorialTable_TutorialData;
class TutorialNode;
class TutorialScript;
class UiNotifyTarget;
class UiTutorialWindow;

/// A scene-spanning singleton, main thread only. It plays at most one tutorial at a time; the tutorial's routine
/// and its current step run on this manager, so a skip stops both. A tutorial whose step fails, or whose scene
/// is unloaded, ends uncleared and unrewarded.
class TutorialManager : public MonoSingleton<TutorialManager> {
public:
    /// Folder of the script assets and the one bundle that holds them all.
    static constexpr std::string_view SCRIPT_PATH = "TutorialScript/";
    static constexpr std::string_view SCRIPT_BUNDLE = "tutorialscript";
    /// Indices from 0 to this have a clear bit.
    static constexpr int32_t MAX_CLEAR_IDX = 113;
    /// The tutorial that cannot be skipped.
    static constexpr int32_t UNSKIPPABLE_IDX = 1;

    /// Where a tutorial's clear bit lives: word 0 or 1 of the player record and the bit in it.
    struct ClearBit {
        int word = 0;
        int bit = 0;
    };
    /// Indices 0 to 50 are bits 0 to 50 of the first word, 51 to 113 bits 1 to 63 of the second (the server
    /// keeps the same mapping); any other index has none.
    static std::optional<ClearBit> ClearBitOf(int32_t idx);

    /// Starts at most one tutorial for the current window; nothing while one plays or no window is current.
    void CheckTutorial();
    /// Plays tutorial `idx` now, whether or not one plays or it was cleared.
    void StartTutorial(int32_t idx);
    /// Refuses (false) with no tutorial playing or during the unskippable one; otherwise stops it and ends it
    /// as completed, without closing the overlay.
    bool SkipTutotial();
    bool IsPlaying() const { return _currentScript != nullptr; }
    /// The index of the playing tutorial; 0 when none plays.
    int32_t CurrentIdx() const { return _currentIdx; }
    bool IsClearTutorial(int32_t idx) const;
    /// Sets the bit in the local player record; an index without a bit, or no player, is refused with a log.
    /// True when the bit is set afterwards.
    bool ClearTutorial(int32_t idx);
    /// The click callback the waiting steps register.
    void OnClickNotify() { _isNotify = true; }
    /// Finds the notify target on the skill inventory's slot of a skill table id (null while it is not on
    /// screen); the character tab, above this folder, installs it.
    using SkillSlotTargetFinder = std::function<UiNotifyTarget*(int32_t skillIdx)>;
    void SetSkillSlotTargetFinder(SkillSlotTargetFinder finder) { _skillSlotTargetFinder = std::move(finder); }
    UiNotifyTarget* SkillSlotTarget(int32_t skillIdx) const {
        return _skillSlotTargetFinder ? _skillSlotTargetFinder(skillIdx) : nullptr;
    }

    /// A script asset by name: the script bundle, else the path cache, else the built-in resources. Null when
    /// there is none; an asset that does not decode is logged and counts as none.
    static std::shared_ptr<TutorialScript> LoadScript(std::string_view scriptName);

    /// The routine that plays one tutorial.
    engine::Routine PlayTutorial(int32_t idx);
    engine::Routine ProcessDialogue(TutorialNode& node);
    engine::Routine ProcessFocusUi(TutorialNode& node);
    engine::Routine ProcessWaitDelay(TutorialNode& node);
    engine::Routine ProcessEnableSkill(TutorialNode& node);
    engine::Routine ProcessPauseGame(TutorialNode& node);
    engine::Routine ProcessWaitProgress(TutorialNode& node);
    engine::Routine ProcessWaitAttack(TutorialNode& node);
    engine::Routine ProcessHide(TutorialNode& node);
    engine::Routine ProcessFocusSkill(TutorialNode& node);
    engine::Routine ProcessWaitWindow(TutorialNode& node);
    engine::Routine ProcessSelectGacha(TutorialNode& node);

    /// The indices of the main tutorials still to play, by ascending order, and of the extra ones, in table
    /// order; empty until the first check. Indices, not rows, so that a table reload leaves nothing dangling.
    const std::vector<int32_t>& MainTutorials() const { return _mainTutorial; }
    const std::vector<int32_t>& ExtraTutorials() const { return _extraTutorial; }

protected:
    void OnCreate() override;

private:
    /// The overlay of the main UI root; null (and the step fails) when there is none.
    static UiTutorialWindow* Overlay();
    void BuildLists();
    /// The row by idx, or null with a logged error.
    static const TutorialTable_TutorialData* FindRow(int32_t idx);
    /// Clears, grants and records a tutorial that ended (a replay of a cleared one grants nothing), then
    /// forgets it and goes idle.
    void Complete(int32_t idx);
    /// Ends the playing tutorial without clearing or rewarding it.
    void Abort(std::string_view why);
    /// Makes a step fail: the tutorial aborts once the step returns.
    void FailStep(std::string why) { _stepError = std::move(why); }
    engine::Routine ProcessNode(TutorialNode& node);
    /// Highlights a target (none: the hole collapses) and, when asked, waits until its button is pressed.
    engine::Routine FocusTarget(UiNotifyTarget* found, bool waitClick, bool showMarker);

    int32_t _currentIdx = 0;
    std::shared_ptr<TutorialScript> _currentScript;
    bool _isNotify = false;
    /// Whether the playing tutorial was already cleared when it started (a replay).
    bool _currentWasCleared = false;
    bool _listsBuilt = false;
    std::vector<int32_t> _mainTutorial;
    std::vector<int32_t> _extraTutorial;
    std::string _stepError;
    SkillSlotTargetFinder _skillSlotTargetFinder;
};
