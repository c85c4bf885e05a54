// AnimationState: animations playing on numbered tracks, queued entries, time scales, completion and events.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonFwd.h"

namespace engine {

/// The times a quiet step of a skeleton reads and changes, with what decides whether a step is quiet: a skeleton
/// playing one animation on track 0 alone, nothing queued, waiting, keying slots or to give back, whose step
/// reports nothing. Kept by a PoseHold while it holds the skeleton (AnimationState::Hold).
struct QuietStep {
    /// The skeleton's time, the entry's track time (which is also the time reported up to).
    float skeletonTime = 0;
    float trackTime = 0;
    /// The state's and the entry's time scales.
    float stateScale = 1;
    float entryScale = 1;
    /// The entry's quiet span, its animation's duration, loop flag and whether the animation keys events.
    float quietFrom = 0;
    float quietUntil = 0;
    float duration = 0;
    bool loop = false;
    bool hasEvents = false;

    /// The track time a step of `delta` seconds (the state's time scale not yet applied) ends at.
    static float StepEnd(float trackTime, float delta, float stateScale, float entryScale) {
        delta *= stateScale;
        return trackTime + std::max(delta * entryScale, 0.0f);
    }
    /// Whether an advance from the reported time `from` to `to` reports nothing: it does not move past what was
    /// reported, it stays within the quiet span, or it is one of an animation that neither loops nor keys events
    /// and does not reach its end in it.
    static bool ReportsNothing(float from, float to, float quietFrom, float quietUntil, float duration, bool loop,
                               bool hasEvents) {
        // Compared as Advance compares, in the same precision.
        const double reported = from;
        if (to <= reported || (to < quietUntil && from >= quietFrom)) return true;
        const double length = duration;
        if (loop && length > 0) return false;
        return !hasEvents && !(reported < length && to >= length);
    }
    /// One step of `delta` seconds (the renderer's speed applied), as AnimationState::UpdateDeferred takes it on
    /// its quiet path after the skeleton's own update; false, with nothing changed, for a step that is not quiet.
    bool Step(float delta) {
        const float to = StepEnd(trackTime, delta, stateScale, entryScale);
        if (!ReportsNothing(trackTime, to, quietFrom, quietUntil, duration, loop, hasEvents)) return false;
        skeletonTime += delta;
        trackTime = to;
        return true;
    }
};

/// One animation set or queued on a track. Held by the state while it is current or queued, and by anyone who
/// keeps the pointer (it stays readable after it was replaced or cleared, and then no longer advances).
class TrackEntry {
public:
    using CompleteCallback = std::function<void(TrackEntry& entry)>;
    using EventCallback = std::function<void(TrackEntry& entry, const Event& event)>;

    TrackEntry(std::shared_ptr<const Animation> animation, int trackIndex, bool loop)
        : _loop(loop), _animation(std::move(animation)), _trackIndex(trackIndex) {
        LearnAnimation();
    }

    const Animation& GetAnimation() const { return *_animation; }
    const std::shared_ptr<const Animation>& AnimationPtr() const { return _animation; }
    int TrackIndex() const { return _trackIndex; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) {
        GiveBackHeld();
        _loop = loop;
        ForgetQuietSpan();
    }
    /// Seconds played since the entry began (its time scale applied).
    float TrackTime() const {
        GiveBackHeld();
        return _trackTime;
    }
    /// Jumps to `time` seconds: the events and completions jumped over are not reported; playing on from there
    /// reports what is keyed after it (from 0: also what is keyed at 0).
    void SetTrackTime(float time);
    /// The time within the animation: the track time wrapped into the duration when looping, else held at its end.
    float AnimationTime() const;
    /// Speed of this entry, multiplied with the state's.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) {
        GiveBackHeld();
        _timeScale = scale;
    }
    /// For a queued entry: the previous entry's track time at which it begins. For a current one: seconds left
    /// before it starts to play.
    float Delay() const { return _delay; }
    /// Played through to the end of the animation at least once.
    bool IsComplete() const {
        GiveBackHeld();
        return _trackTime >= _duration;
    }
    /// The entry queued after this one, or null.
    const TrackEntryPtr& Next() const { return _next; }

    /// Called each time a pass through the animation ends (every loop, or once at the end).
    void SetOnComplete(CompleteCallback callback) { _onComplete = std::move(callback); }
    /// Called for each event keyed in the animation, once per pass.
    void SetOnEvent(EventCallback callback) { _onEvent = std::move(callback); }

private:
    friend class AnimationState;

    /// Whoever holds this entry's quiet steps gives them back before anything reads or changes its times.
    void GiveBackHeld() const {
        if (_hold) [[unlikely]]
            _hold->GiveBack();
    }
    /// Takes from the animation what every advance reads, so that a tick reads the entry alone.
    void LearnAnimation();
    /// Works out the quiet span that begins at the reported time: up to the next event, the end of the animation
    /// or the end of the loop's pass, whichever comes first; none where that cannot be told exactly.
    void LearnQuietSpan();
    void ForgetQuietSpan() {
        _quietFrom = 0;
        _quietUntil = -std::numeric_limits<float>::infinity();
    }
    /// Whether an advance from the reported time to `to` reports nothing, as the quiet span tells.
    bool InQuietSpan(float to) const { return to < _quietUntil && _reportedTime >= _quietFrom; }

    // What every tick reads and changes comes first, on a line of its own, so that a tick touches one line of
    // the entry.
    alignas(64) float _trackTime = 0;
    /// The track time up to which events and completions were reported; -1 before the first report, so that
    /// what is keyed at 0 is reported too.
    float _reportedTime = -1;
    float _timeScale = 1;
    float _delay = 0;
    /// The animation's duration, and whether it keys events or slots at all.
    float _duration = 0;
    bool _hasEvents = false;
    bool _keysSlots = false;
    bool _loop;
    /// An advance that starts at a reported time at or after `_quietFrom` and ends before `_quietUntil` reports
    /// nothing: no event, no completion, no pass ended. Most ticks of a clip fall in such a span, and so are told
    /// by two comparisons instead of the event scan or the divisions of the pass count. Empty until an advance
    /// works it out, and again whenever the animation or the loop flag changes.
    float _quietFrom = 0;
    float _quietUntil = -std::numeric_limits<float>::infinity();
    /// Who holds the quiet steps of this entry, if anyone (see PoseHold).
    PoseHold* _hold = nullptr;
    std::shared_ptr<const Animation> _animation;
    TrackEntryPtr _next;
    int _trackIndex;
    CompleteCallback _onComplete;
    EventCallback _onEvent;
    /// Slots the replaced animation keyed, given back their setup attachment when this entry is first applied.
    std::vector<int> _slotsToReset;
};

/// Plays animations of one SkeletonData on tracks; higher tracks are applied over lower ones. It never reads a
/// clock: Update advances it by the time it is given, so the same calls give the same poses and callbacks on every
/// run. Callbacks run at the end of Update, after every track has advanced, and may change the state.
class AnimationState {
public:
    /// Tracks numbered from 0 to MaxTracks - 1.
    static constexpr int MaxTracks = 16;
    /// Passes reported for one entry in one Update; when a short looping animation is stepped past more passes at
    /// once, only the last ones are reported.
    static constexpr int MaxPassesPerUpdate = 100;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const;
    /// The data it plays, or null.
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }
    /// What the constructor makes of `data`: no track, time scale 1; as Reset, entries nobody else holds are kept
    /// to be handed out again (they hold no animation while kept).
    void Reset(std::shared_ptr<const SkeletonData> data);

    /// Plays the animation of that name at once, replacing the track's current and queued entries; null (and the
    /// track left as it was) when the data has no such animation or the track number is out of range.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    TrackEntryPtr SetAnimation(int track, std::shared_ptr<const Animation> animation, bool loop);
    /// Queues the animation after the track's last entry. A delay of 0 or less starts it when that entry ends (a
    /// looping one: at the end of its current pass), moved earlier by the delay; a positive delay starts it that
    /// many seconds after that entry began. On an empty track it becomes current, starting after `delay` seconds.
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntryPtr AddAnimation(int track, std::shared_ptr<const Animation> animation, bool loop, float delay);
    /// Empties the track; the skeleton keeps the pose it was given last.
    void ClearTrack(int track);
    void ClearTracks();
    /// Back to what the constructor makes of the same data: no track, time scale 1. Entries nobody else holds are
    /// kept to be handed out again, so a pooled effect that plays again costs no allocation.
    void Reset();
    /// The track's current entry, or null.
    TrackEntryPtr GetCurrent(int track) const;

    /// Multiplies every track's speed.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) {
        GiveBackHeld();
        _timeScale = scale;
    }

    /// Advances every track by `delta` seconds (scaled; a negative result advances nothing), starts queued entries
    /// whose time has come, then reports completions and events.
    void Update(float delta);
    /// Poses `skeleton` (made from the same data) by every playing track: bones start from the setup pose, so the
    /// pose depends only on what plays and how far; slots are changed only where an animation keys them. The world
    /// transforms are not updated here.
    void Apply(Skeleton& skeleton);
    /// Apply followed by Skeleton::UpdateWorldTransform, with the bones posed only when one of them is first read
    /// or changed (Skeleton::BeginBonePose); the slots are changed at once. Whoever reads the skeleton sees what
    /// the eager pair would have given at this moment, whatever plays later.
    void ApplyDeferred(Skeleton& skeleton);
    /// Update(delta) followed by ApplyDeferred(skeleton), in one pass over the track when one animation plays on
    /// track 0 alone with nothing queued, waiting or to give back (most skeletons on most ticks). Inline, below the
    /// class: a world steps every skeleton every tick, and most steps report nothing.
    void UpdateDeferred(float delta, Skeleton& skeleton);

    /// Lets `hold` take the quiet steps of this state and `skeleton` (the one it poses) into `step`, when the next
    /// UpdateDeferred would take its quiet path and the skeleton's waiting pose is what that path leaves; false,
    /// and nothing held, otherwise. While held, the state, its current entry and the skeleton point to `hold`.
    bool Hold(PoseHold& hold, Skeleton& skeleton, QuietStep& step);
    /// Lets go of a hold; with `stepped`, the times of `step` and the pose its last step leaves waiting are
    /// written back first, as UpdateDeferred's quiet path would have left them.
    void GiveBack(const QuietStep& step, Skeleton& skeleton, bool stepped);

private:
    struct Report {
        TrackEntryPtr entry;
        bool complete = false;
        /// Owned by the entry's animation, which the entry keeps alive.
        const Event* event = nullptr;
    };

    std::shared_ptr<TrackEntry> MakeCurrent(int track, std::shared_ptr<const Animation> animation, bool loop);
    /// A fresh entry: a spare one made as new, else a new one.
    std::shared_ptr<TrackEntry> NewEntry(std::shared_ptr<const Animation> animation, int track, bool loop);
    /// Keeps `entry` as a spare when nobody else holds it.
    void Release(TrackEntryPtr& entry);
    void Queue(Report report) {
        _reports.push_back(std::move(report));
        _reportsQueued = true;
    }
    /// Moves the entry's track time to `to`, queueing what the step reports.
    void Advance(TrackEntry& entry, const TrackEntryPtr& owner, float to);
    /// The reporting half of Advance: the events and completions of the step from `from` to `to`.
    void AdvanceReporting(TrackEntry& entry, const TrackEntryPtr& owner, double from, float to);
    /// What Advance does when the step to `to` reports nothing: a step that does not move past what was reported,
    /// one of an animation that neither loops nor keys events and does not reach its end in it, or one within the
    /// entry's quiet span. False (nothing changed) for any other step, which Advance takes.
    static bool AdvanceQuietly(TrackEntry& entry, float to);
    /// UpdateDeferred for every state the inline pass does not take.
    [[gnu::noinline]] void UpdateDeferredSlow(float delta, Skeleton& skeleton);
    /// Runs the reports of the last advance. Apart from Update, which most ticks leave with nothing to report.
    [[gnu::noinline]] void RunReports();
    /// Queues the events keyed after `from` and up to `to` seconds into the animation.
    void ReportEvents(const TrackEntryPtr& owner, float from, float to);
    /// Works out `_slotsMayReset` from the current entries.
    void RecountSlotsToReset();
    /// Gives the slots the entry's replaced animations keyed back their setup attachment.
    static void ResetSlots(TrackEntry& entry, Skeleton& skeleton);
    /// Whoever holds this state's quiet steps gives them back before anything reads or changes its tracks.
    void GiveBackHeld() const {
        if (_hold) [[unlikely]]
            _hold->GiveBack();
    }

    /// The slots of tracks 0 to `_trackCount - 1` (a track in range may still be empty).
    std::span<TrackEntryPtr> Tracks() { return {_tracks.data(), _trackCount}; }
    std::span<const TrackEntryPtr> Tracks() const { return {_tracks.data(), _trackCount}; }

    // What every tick reads comes first, the lowest tracks with it: most skeletons play on track 0 alone.
    float _timeScale = 1;
    uint32_t _trackCount = 0;
    /// Whether reports wait to be run (the report list is not empty): a tick reads this instead of the list.
    bool _reportsQueued = false;
    /// False only while no current entry has slots to give back, so that a tick that finds it false need not read
    /// the entries' lists. Set whenever a list may have filled; worked out anew each time the tracks are applied.
    bool _slotsMayReset = false;
    /// Who holds the quiet steps of this state, if anyone (see PoseHold).
    PoseHold* _hold = nullptr;
    std::array<TrackEntryPtr, MaxTracks> _tracks;
    std::shared_ptr<const SkeletonData> _data;
    /// Room each report list has from the start.
    static constexpr size_t ReservedReports = 4;
    std::vector<Report> _reports;
    /// The buffer the last reports were run from, kept for the next Update.
    std::vector<Report> _spareReports;
    std::vector<TrackEntryPtr> _spareEntries;
};

inline bool AnimationState::AdvanceQuietly(TrackEntry& entry, float to) {
    if (!QuietStep::ReportsNothing(entry._reportedTime, to, entry._quietFrom, entry._quietUntil, entry._duration,
                                   entry._loop, entry._hasEvents))
        return false;
    entry._trackTime = to;
    entry._reportedTime = to;
    return true;
}

inline void AnimationState::UpdateDeferred(float delta, Skeleton& skeleton) {
    GiveBackHeld();
    TrackEntry* entry = _trackCount == 1 ? _tracks[0].get() : nullptr;
    if (!entry || entry->_next || entry->_delay > 0 || entry->_keysSlots || _slotsMayReset || _reportsQueued)
        [[unlikely]] {
        UpdateDeferredSlow(delta, skeleton);
        return;
    }
    // What Update does with such a track: the scaled step, then the advance (nothing hands over).
    const float to = QuietStep::StepEnd(entry->_trackTime, delta, _timeScale, entry->_timeScale);
    if (!AdvanceQuietly(*entry, to)) {
        Advance(*entry, _tracks[0], to);
        if (_reportsQueued) {
            // The callbacks may have changed anything: pose whatever plays once they ran.
            RunReports();
            ApplyDeferred(skeleton);
            return;
        }
    }
    skeleton.BeginBonePose();
    skeleton.AddToBonePose(entry->AnimationPtr(), entry->_trackTime, entry->_loop);
}

} // namespace engine
