// Animation sampling: the keys around a time, interpolated onto bones and slots; events within a span.
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Skeleton.h"

namespace engine {

namespace {

/// The key in effect at `time` and the fraction of the way to the next one; none before the first key.
template <class Key>
std::optional<std::pair<size_t, float>> Locate(const std::vector<Key>& keys, float time) {
    if (keys.empty() || time < keys.front().time) return std::nullopt;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const size_t at = static_cast<size_t>(next - keys.begin()) - 1;
    if (next == keys.end()) return std::pair{at, 0.0f};
    if constexpr (requires { keys[at].curve; }) {
        if (keys[at].curve == CurveType::STEPPED) return std::pair{at, 0.0f};
    } else {
        return std::pair{at, 0.0f};
    }
    const float span = next->time - keys[at].time;
    return std::pair{at, span > 0 ? (time - keys[at].time) / span : 0.0f};
}

/// std::fmod(time, duration) for time >= 0 and duration > 0, to the last bit, without the library's bit-by-bit
/// loop (which grows with the number of passes played). Below 2^28 passes the whole passes times the duration is
/// exact in a double, and so is the remainder, which a float always holds exactly; a double quotient of two floats
/// does not round across a whole number there, and the two checks keep the remainder in range should it do so.
float LoopTime(float time, float duration) {
    const double passes = std::floor(static_cast<double>(time) / duration);
    if (passes >= 0x1p28) return std::fmod(time, duration);
    double rest = static_cast<double>(time) - passes * static_cast<double>(duration);
    if (rest < 0) rest += duration;
    else if (rest >= duration) rest -= duration;
    return static_cast<float>(rest);
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

std::optional<Vector2> Sample(const std::vector<Animation::VectorKey>& keys, float time) {
    const auto at = Locate(keys, time);
    if (!at) return std::nullopt;
    const auto& [i, t] = *at;
    if (t == 0) return Vector2{keys[i].x, keys[i].y};
    return Vector2{Lerp(keys[i].x, keys[i + 1].x, t), Lerp(keys[i].y, keys[i + 1].y, t)};
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

} // namespace

Animation::Animation(std::string name, float duration, std::vector<BoneTimeline> bones,
                     std::vector<SlotTimeline> slots, std::vector<Event> events)
    : _name(std::move(name)), _duration(duration), _bones(std::move(bones)), _slots(std::move(slots)),
      _events(std::move(events)) {
    for (const BoneTimeline& b : _bones)
        _duration = std::max({_duration, LastTime(b.rotate), LastTime(b.translate), LastTime(b.scale)});
    for (const SlotTimeline& s : _slots) _duration = std::max(_duration, LastTime(s.attachment));
    _duration = std::max(_duration, LastTime(_events));
}

float Animation::TimeAt(float trackTime, bool loop) const {
    if (!loop) return std::min(trackTime, _duration);
    return _duration > 0 ? LoopTime(trackTime, _duration) : 0;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    ApplyBones(skeleton, time);
    ApplySlots(skeleton, time);
}

void Animation::ApplyBones(Skeleton& skeleton, float time) const {
    std::span<Bone> bones = skeleton.Bones();
    for (const BoneTimeline& timeline : _bones) {
        if (timeline.boneIndex < 0 || static_cast<size_t>(timeline.boneIndex) >= bones.size()) continue;
        Bone& bone = bones[static_cast<size_t>(timeline.boneIndex)];
        const BoneData& setup = bone.Data();
        BonePose& pose = bone.Pose();
        if (const auto at = Locate(timeline.rotate, time)) {
            const auto& [i, t] = *at;
            const float angle = t == 0 ? timeline.rotate[i].angle
                                       : Lerp(timeline.rotate[i].angle, timeline.rotate[i + 1].angle, t);
            pose.rotation = setup.rotation + angle;
        }
        if (const auto v = Sample(timeline.translate, time)) {
            pose.x = setup.x + v->x;
            pose.y = setup.y + v->y;
        }
        if (const auto v = Sample(timeline.scale, time)) {
            pose.scaleX = setup.scaleX * v->x;
            pose.scaleY = setup.scaleY * v->y;
        }
    }
}

void Animation::ApplySlots(Skeleton& skeleton, float time) const {
    std::span<Slot> slots = skeleton.Slots();
    for (const SlotTimeline& timeline : _slots) {
        if (timeline.slotIndex < 0 || static_cast<size_t>(timeline.slotIndex) >= slots.size()) continue;
        Slot& slot = slots[static_cast<size_t>(timeline.slotIndex)];
        const auto at = Locate(timeline.attachment, time);
        const std::string& name = at ? timeline.attachment[at->first].name : slot.Data().attachmentName;
        slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(timeline.slotIndex, name));
    }
}

void Animation::EventsBetween(float from, float to, std::vector<const Event*>& out) const {
    for (const Event& e : _events) {
        if (e.time > to) break;
        if (e.time > from) out.push_back(&e);
    }
}

} // namespace engine
