// Animation state: track advance and queue hand-over, per-pass completion and event reports, applying poses.
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"

namespace engine {

void TrackEntry::SetTrackTime(float time) {
    _trackTime = std::max(time, 0.0f);
    _reportedTime = _trackTime > 0 ? _trackTime : -1;
}

float TrackEntry::AnimationTime() const {
    const float duration = _animation->Duration();
    if (!_loop) return std::min(_trackTime, duration);
    return duration > 0 ? std::fmod(_trackTime, duration) : 0;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

const SkeletonData& AnimationState::Data() const { return *_data; }

std::shared_ptr<TrackEntry> AnimationState::MakeCurrent(int track, std::shared_ptr<const Animation> animation,
                                                        bool loop) {
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    TrackEntryPtr& current = _tracks[static_cast<size_t>(track)];
    if (current && current.use_count() == 1) {
        // Nobody else holds the entry being replaced, so nobody can tell it apart from a new one: a fighter that
        // changes animation many times a second then costs no allocation.
        TrackEntry& entry = *current;
        for (const Animation::SlotTimeline& s : entry.GetAnimation().SlotTimelines())
            entry._slotsToReset.push_back(s.slotIndex);
        entry._next.reset();
        entry._animation = std::move(animation);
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
    auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
    if (TrackEntryPtr& old = current) {
        entry->_slotsToReset = std::move(old->_slotsToReset);
        for (const Animation::SlotTimeline& s : old->GetAnimation().SlotTimelines())
            entry->_slotsToReset.push_back(s.slotIndex);
        old->_next.reset();
    }
    _tracks[static_cast<size_t>(track)] = entry;
    return entry;
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    return SetAnimation(track, _data->FindAnimation(name), loop);
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::shared_ptr<const Animation> animation, bool loop) {
    if (!animation || track < 0 || track >= MaxTracks) return nullptr;
    return MakeCurrent(track, std::move(animation), loop);
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return AddAnimation(track, _data->FindAnimation(name), loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::shared_ptr<const Animation> animation, bool loop,
                                           float delay) {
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
    auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
    entry->_delay = delay;
    last->_next = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    if (TrackEntryPtr& entry = _tracks[static_cast<size_t>(track)]) {
        entry->_next.reset();
        entry.reset();
    }
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)];
}

void AnimationState::Advance(TrackEntry& entry, const TrackEntryPtr& owner, float to) {
    const double from = entry._reportedTime;
    entry._trackTime = to;
    entry._reportedTime = to;
    if (to <= from) return;
    const Animation& animation = entry.GetAnimation();
    const double duration = animation.Duration();
    std::vector<const Event*> fired;
    auto report = [&](bool complete) {
        for (const Event* e : fired) _reports.push_back(Report{owner, false, *e});
        fired.clear();
        if (complete) _reports.push_back(Report{owner, true, {}});
    };
    if (!entry._loop || duration <= 0) {
        const double end = std::min<double>(to, duration);
        if (from < end || from < 0) animation.EventsBetween(static_cast<float>(from), static_cast<float>(end), fired);
        report(from < duration && to >= duration);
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
        animation.EventsBetween(static_cast<float>(lo), static_cast<float>(hi), fired);
        report(start < passStart + duration && to >= passStart + duration);
    }
}

void AnimationState::Update(float delta) {
    delta *= _timeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntryPtr entry = _tracks[i];
        if (!entry) continue;
        float step = std::max(delta * entry->_timeScale, 0.0f);
        if (entry->_delay > 0) {
            entry->_delay -= step;
            if (entry->_delay > 0) continue;
            step = -entry->_delay;
            entry->_delay = 0;
        }
        while (true) {
            const TrackEntryPtr next = entry->_next;
            const float target = entry->_trackTime + step;
            if (!next || target < next->_delay) {
                Advance(*entry, entry, target);
                break;
            }
            // The queued entry takes over at its start time; what is left of the step plays on it.
            const float handOver = std::max(next->_delay, entry->_trackTime);
            Advance(*entry, entry, handOver);
            const float left = entry->_timeScale > 0 ? (target - handOver) / entry->_timeScale : 0;
            next->_slotsToReset = std::move(entry->_slotsToReset);
            for (const Animation::SlotTimeline& s : entry->GetAnimation().SlotTimelines())
                next->_slotsToReset.push_back(s.slotIndex);
            entry->_next.reset();
            next->_delay = 0;
            _tracks[i] = next;
            entry = next;
            step = std::max(left * entry->_timeScale, 0.0f);
        }
    }
    // Callbacks may set, queue or clear animations (or update again): run them on a list of their own.
    std::vector<Report> reports;
    reports.swap(_reports);
    for (Report& r : reports) {
        TrackEntry& entry = *r.entry;
        if (r.complete) {
            if (entry._onComplete)
                Log::Guarded("animation completion of " + entry.GetAnimation().Name(), [&] { entry._onComplete(entry); });
        } else if (entry._onEvent) {
            Log::Guarded("animation event " + r.event.name + " of " + entry.GetAnimation().Name(),
                         [&] { entry._onEvent(entry, r.event); });
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    bool bonesReset = false;
    std::span<Slot> slots = skeleton.Slots();
    for (const TrackEntryPtr& entry : _tracks) {
        if (!entry || entry->_delay > 0) continue;
        if (!bonesReset) {
            skeleton.SetBonesToSetupPose();
            bonesReset = true;
        }
        for (int index : entry->_slotsToReset) {
            if (index < 0 || static_cast<size_t>(index) >= slots.size()) continue;
            Slot& slot = slots[static_cast<size_t>(index)];
            const std::string& name = slot.Data().attachmentName;
            slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(index, name));
        }
        entry->_slotsToReset.clear();
        entry->GetAnimation().Apply(skeleton, entry->AnimationTime());
    }
}

} // namespace engine
