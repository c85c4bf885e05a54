// Animation state: track advance and queue hand-over, per-pass completion and event reports, applying poses.
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"

namespace engine {

void TrackEntry::SetTrackTime(float time) {
    GiveBackHeld();
    _trackTime = std::max(time, 0.0f);
    _reportedTime = _trackTime > 0 ? _trackTime : -1;
}

float TrackEntry::AnimationTime() const {
    GiveBackHeld();
    return _animation->TimeAt(_trackTime, _loop);
}

void TrackEntry::LearnAnimation() {
    _duration = _animation ? _animation->Duration() : 0;
    _hasEvents = _animation && !_animation->Events().empty();
    _keysSlots = _animation && !_animation->SlotTimelines().empty();
    ForgetQuietSpan();
}

void TrackEntry::LearnQuietSpan() {
    // The span must hold for every start within it, so it is bounded by what Advance reports from its own start:
    // Advance's comparisons, in its precision, decide each bound.
    ForgetQuietSpan();
    const float from = _reportedTime;
    if (!(from >= 0)) return;
    const double duration = _duration;
    if (!_loop || duration <= 0) {
        _quietFrom = from;
        if (from >= duration) {
            // Past the end nothing more is reported.
            _quietUntil = std::numeric_limits<float>::infinity();
            return;
        }
        float until = _duration;
        if (_hasEvents)
            for (const Event& e : _animation->Events())
                if (e.time > from) {
                    until = std::min(until, e.time);
                    break;
                }
        _quietUntil = until;
        return;
    }
    // A looping clip with events reports them per pass at pass-relative times: left to Advance.
    if (_hasEvents) return;
    // Advance reports a completion when the pass count of the end differs from that of the start, or when the end
    // reaches the pass's end; both grow with the time, so the span ends at the first float that does either.
    const double pass = std::floor(from / duration);
    const double passEnd = pass * duration + duration;
    const auto ends = [&](float t) { return std::floor(t / duration) > pass || t >= passEnd; };
    constexpr float kUp = std::numeric_limits<float>::infinity();
    float until = static_cast<float>(passEnd);
    // The float nearest the pass's end is a few steps from the first one that ends it at most; should rounding
    // ever take more, there is no span.
    int steps = 0;
    while (!ends(until)) {
        until = std::nextafter(until, kUp);
        if (++steps > 8) return;
    }
    while (until > from && ends(std::nextafter(until, -kUp))) {
        until = std::nextafter(until, -kUp);
        if (++steps > 16) return;
    }
    _quietFrom = from;
    _quietUntil = until;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // A skeleton is made before its fight (pools make their copies ahead); its first event or completion in the
    // fight must not be the moment its report lists first grow. A tick's reports rarely pass a few.
    _reports.reserve(ReservedReports);
    _spareReports.reserve(ReservedReports);
}

const SkeletonData& AnimationState::Data() const { return *_data; }

std::shared_ptr<TrackEntry> AnimationState::MakeCurrent(int track, std::shared_ptr<const Animation> animation,
                                                        bool loop) {
    _trackCount = std::max(_trackCount, static_cast<uint32_t>(track) + 1);
    TrackEntryPtr& current = _tracks[static_cast<size_t>(track)];
    if (current && current.use_count() == 1) {
        // Nobody else holds the entry being replaced, so nobody can tell it apart from a new one: a fighter that
        // changes animation many times a second then costs no allocation.
        TrackEntry& entry = *current;
        for (const Animation::SlotTimeline& s : entry.GetAnimation().SlotTimelines())
            entry._slotsToReset.push_back(s.slotIndex);
        // Most animations key no slot: the replacing one then has nothing to give back, and its first tick need
        // not take the long way to find that out.
        if (!entry._slotsToReset.empty()) _slotsMayReset = true;
        entry._next.reset();
        entry._animation = std::move(animation);
        entry.LearnAnimation();
        entry._trackIndex = track;
        entry._loop = loop;
        entry._trackTime = 0;
        entry._reportedTime = -1;
        entry._timeScale = 1;
        entry._delay = 0;
        entry._onComplete = nullptr;
        entry._onEvent = nullptr;
        return current;
    }
    auto entry = NewEntry(std::move(animation), track, loop);
    if (TrackEntryPtr& old = current) {
        entry->_slotsToReset = std::move(old->_slotsToReset);
        for (const Animation::SlotTimeline& s : old->GetAnimation().SlotTimelines())
            entry->_slotsToReset.push_back(s.slotIndex);
        if (!entry->_slotsToReset.empty()) _slotsMayReset = true;
        old->_next.reset();
    }
    _tracks[static_cast<size_t>(track)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(std::shared_ptr<const Animation> animation, int track,
                                                     bool loop) {
    if (_spareEntries.empty()) return std::make_shared<TrackEntry>(std::move(animation), track, loop);
    TrackEntryPtr entry = std::move(_spareEntries.back());
    _spareEntries.pop_back();
    *entry = TrackEntry(std::move(animation), track, loop);
    return entry;
}

void AnimationState::Release(TrackEntryPtr& entry) {
    if (!entry) return;
    TrackEntryPtr next = std::move(entry->_next);
    if (entry.use_count() == 1 && _spareEntries.size() < MaxTracks) {
        // What it holds goes now: a callback's captures must not outlive the entry's use.
        *entry = TrackEntry(nullptr, 0, false);
        _spareEntries.push_back(std::move(entry));
    }
    entry.reset();
    // The queue behind it goes with it; its entries may be spares as well.
    Release(next);
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    return SetAnimation(track, _data->FindAnimation(name), loop);
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::shared_ptr<const Animation> animation, bool loop) {
    GiveBackHeld();
    if (!animation || track < 0 || track >= MaxTracks) return nullptr;
    return MakeCurrent(track, std::move(animation), loop);
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return AddAnimation(track, _data->FindAnimation(name), loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::shared_ptr<const Animation> animation, bool loop,
                                           float delay) {
    GiveBackHeld();
    if (!animation || track < 0 || track >= MaxTracks) return nullptr;
    TrackEntryPtr last = GetCurrent(track);
    if (!last) {
        TrackEntryPtr entry = MakeCurrent(track, std::move(animation), loop);
        entry->_delay = std::max(delay, 0.0f);
        return entry;
    }
    while (last->_next) last = last->_next;
    if (delay <= 0) {
        const float duration = last->GetAnimation().Duration();
        if (duration <= 0) {
            delay += last->_trackTime;
        } else if (last->_loop) {
            delay += duration * (1 + std::floor(last->_trackTime / duration));
        } else {
            delay += std::max(duration, last->_trackTime);
        }
    }
    auto entry = NewEntry(std::move(animation), track, loop);
    entry->_delay = delay;
    last->_next = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    GiveBackHeld();
    if (track < 0 || static_cast<size_t>(track) >= _trackCount) return;
    Release(_tracks[static_cast<size_t>(track)]);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < _trackCount; ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Reset() {
    GiveBackHeld();
    ClearTracks();
    _trackCount = 0;
    _timeScale = 1;
    _reports.clear();
    _reportsQueued = false;
}

void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
    Reset();
    _data = std::move(data);
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _trackCount) return nullptr;
    return _tracks[static_cast<size_t>(track)];
}

void AnimationState::ReportEvents(const TrackEntryPtr& owner, float from, float to) {
    for (const Event& e : owner->GetAnimation().Events()) {
        if (e.time > to) break;
        if (e.time > from) Queue(Report{owner, false, &e});
    }
}

void AnimationState::Advance(TrackEntry& entry, const TrackEntryPtr& owner, float to) {
    const double from = entry._reportedTime;
    if (to <= from || entry.InQuietSpan(to)) {
        entry._trackTime = to;
        entry._reportedTime = to;
        return;
    }
    entry._trackTime = to;
    entry._reportedTime = to;
    AdvanceReporting(entry, owner, from, to);
    entry.LearnQuietSpan();
}

void AnimationState::AdvanceReporting(TrackEntry& entry, const TrackEntryPtr& owner, double from, float to) {
    const double duration = entry._duration;
    if (!entry._loop || duration <= 0) {
        const double end = std::min<double>(to, duration);
        if (entry._hasEvents && (from < end || from < 0))
            ReportEvents(owner, static_cast<float>(from), static_cast<float>(end));
        if (from < duration && to >= duration) Queue(Report{owner, true, nullptr});
        return;
    }
    // Looping: each pass reports the events keyed in the part of it that was played, then its completion. The
    // passes are counted with an integer: pass numbers of a tiny clip can be too large for a double to step.
    double first = from < 0 ? 0 : std::floor(from / duration);
    const double last = std::floor(to / duration);
    double start = from;
    int passes = static_cast<int>(std::min<double>(last - first + 1, MaxPassesPerUpdate));
    if (last - first + 1 > MaxPassesPerUpdate) {
        first = last - MaxPassesPerUpdate + 1;
        start = -1;
    }
    for (int i = 0; i < passes; ++i) {
        const double passStart = (first + i) * duration;
        const double lo = start - passStart;
        const double hi = std::min<double>(to - passStart, duration);
        if (entry._hasEvents) ReportEvents(owner, static_cast<float>(lo), static_cast<float>(hi));
        if (start < passStart + duration && to >= passStart + duration)
            Queue(Report{owner, true, nullptr});
    }
}

void AnimationState::Update(float delta) {
    GiveBackHeld();
    delta *= _timeScale;
    for (size_t i = 0; i < _trackCount; ++i) {
        // Raw pointers: nothing below runs a callback, and the track's slot owns whichever entry is current.
        TrackEntry* entry = _tracks[i].get();
        if (!entry) continue;
        float step = std::max(delta * entry->_timeScale, 0.0f);
        if (entry->_delay > 0) {
            entry->_delay -= step;
            if (entry->_delay > 0) continue;
            step = -entry->_delay;
            entry->_delay = 0;
        }
        while (true) {
            TrackEntry* next = entry->_next.get();
            const float target = entry->_trackTime + step;
            if (!next || target < next->_delay) {
                Advance(*entry, _tracks[i], target);
                break;
            }
            // The queued entry takes over at its start time; what is left of the step plays on it.
            const float handOver = std::max(next->_delay, entry->_trackTime);
            Advance(*entry, _tracks[i], handOver);
            const float left = entry->_timeScale > 0 ? (target - handOver) / entry->_timeScale : 0;
            next->_slotsToReset = std::move(entry->_slotsToReset);
            if (entry->_keysSlots)
                for (const Animation::SlotTimeline& s : entry->GetAnimation().SlotTimelines())
                    next->_slotsToReset.push_back(s.slotIndex);
            if (!next->_slotsToReset.empty()) _slotsMayReset = true;
            next->_delay = 0;
            TrackEntryPtr done = std::exchange(_tracks[i], std::move(entry->_next));
            Release(done);
            entry = next;
            step = std::max(left * entry->_timeScale, 0.0f);
        }
    }
    if (_reportsQueued) RunReports();
}

void AnimationState::RunReports() {
    // Callbacks may set, queue or clear animations (or update again): run them on a list of their own. The two
    // buffers take turns, so reports cost no allocation once both have grown.
    std::vector<Report> reports = std::move(_spareReports);
    reports.clear();
    reports.swap(_reports);
    _reportsQueued = false;
    for (Report& r : reports) {
        TrackEntry& entry = *r.entry;
        if (r.complete) {
            if (entry._onComplete)
                Log::Guarded([&] { return "animation completion of " + entry.GetAnimation().Name(); },
                             [&] { entry._onComplete(entry); });
        } else if (entry._onEvent) {
            // The report holds the entry, and the entry its animation's events, so the names outlive a throw.
            Log::Guarded([&] { return "animation event " + r.event->name + " of " + entry.GetAnimation().Name(); },
                         [&] { entry._onEvent(entry, *r.event); });
        }
    }
    reports.clear();
    if (reports.capacity() > _spareReports.capacity()) _spareReports = std::move(reports);
}

void AnimationState::UpdateDeferredSlow(float delta, Skeleton& skeleton) {
    Update(delta);
    ApplyDeferred(skeleton);
}

void AnimationState::ResetSlots(TrackEntry& entry, Skeleton& skeleton) {
    std::span<Slot> slots = skeleton.Slots();
    for (int index : entry._slotsToReset) {
        if (index < 0 || static_cast<size_t>(index) >= slots.size()) continue;
        Slot& slot = slots[static_cast<size_t>(index)];
        const std::string& name = slot.Data().attachmentName;
        slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(index, name));
    }
    entry._slotsToReset.clear();
}

void AnimationState::Apply(Skeleton& skeleton) {
    GiveBackHeld();
    bool bonesReset = false;
    for (const TrackEntryPtr& entry : Tracks()) {
        if (!entry || entry->_delay > 0) continue;
        if (!bonesReset) {
            skeleton.SetBonesToSetupPose();
            bonesReset = true;
        }
        ResetSlots(*entry, skeleton);
        entry->GetAnimation().Apply(skeleton, entry->AnimationTime());
    }
    RecountSlotsToReset();
}

void AnimationState::RecountSlotsToReset() {
    // A waiting entry keeps its list until it starts.
    _slotsMayReset = false;
    for (const TrackEntryPtr& entry : Tracks())
        if (entry && !entry->_slotsToReset.empty()) _slotsMayReset = true;
}

void AnimationState::ApplyDeferred(Skeleton& skeleton) {
    GiveBackHeld();
    // Bones and slots never read each other while posed, so the slots can change now and the bones later, and with
    // no track playing nothing is posed at all, as in Apply.
    bool begun = false;
    for (const TrackEntryPtr& entry : Tracks()) {
        if (!entry || entry->_delay > 0) continue;
        if (!begun) {
            skeleton.BeginBonePose();
            begun = true;
        }
        // Most ticks have no slot to give back: the skeleton's slot list is then not touched at all.
        if (!entry->_slotsToReset.empty()) ResetSlots(*entry, skeleton);
        if (!entry->_keysSlots) {
            // The wrap into a looping animation costs a division: with no slots to key now, it waits for the pose,
            // which most ticks never compute.
            skeleton.AddToBonePose(entry->AnimationPtr(), entry->_trackTime, entry->_loop);
            continue;
        }
        const float time = entry->AnimationTime();
        entry->GetAnimation().ApplySlots(skeleton, time);
        skeleton.AddToBonePose(entry->AnimationPtr(), time);
    }
    RecountSlotsToReset();
    if (!begun) skeleton.UpdateWorldTransform();
}

bool AnimationState::Hold(PoseHold& hold, Skeleton& skeleton, QuietStep& step) {
    TrackEntry* entry = _trackCount == 1 ? _tracks[0].get() : nullptr;
    // What UpdateDeferred's quiet path asks, and a step there begins where the last one was reported.
    if (!entry || entry->_next || entry->_delay > 0 || entry->_keysSlots || _slotsMayReset || _reportsQueued ||
        !(entry->_reportedTime == entry->_trackTime))
        return false;
    if (_hold || entry->_hold || skeleton._hold) return false;
    // The pose a quiet step leaves waiting is this entry's animation alone, whatever waited before; one not
    // waiting was read since, and the next step must be taken on the objects.
    if (!skeleton._posePending || !entry->_animation) return false;
    step.skeletonTime = skeleton._time;
    step.trackTime = entry->_trackTime;
    step.stateScale = _timeScale;
    step.entryScale = entry->_timeScale;
    step.quietFrom = entry->_quietFrom;
    step.quietUntil = entry->_quietUntil;
    step.duration = entry->_duration;
    step.loop = entry->_loop;
    step.hasEvents = entry->_hasEvents;
    _hold = &hold;
    entry->_hold = &hold;
    skeleton._hold = &hold;
    return true;
}

void AnimationState::GiveBack(const QuietStep& step, Skeleton& skeleton, bool stepped) {
    TrackEntry& entry = *_tracks[0];
    _hold = nullptr;
    entry._hold = nullptr;
    skeleton._hold = nullptr;
    if (!stepped) return;
    skeleton._time = step.skeletonTime;
    entry._trackTime = step.trackTime;
    entry._reportedTime = step.trackTime;
    skeleton.BeginBonePose();
    skeleton.AddToBonePose(entry.AnimationPtr(), entry._trackTime, entry._loop);
}

} // namespace engine
