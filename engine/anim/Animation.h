// Animation: keyed bone rotation, translation and scale, slot attachment changes and events over a duration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFwd.h"

namespace engine {

/// How a key's value moves on to the next key's: straight, or held until the next key.
enum class CurveType : uint8_t { LINEAR = 0, STEPPED = 1 };

/// An event as a timeline fires it: the event's name, the time keyed in the animation and its values.
struct Event {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// Immutable once made; shared by every animation state playing it.
class Animation {
public:
    struct RotateKey {
        float time = 0;
        /// Degrees added to the bone's setup rotation.
        float angle = 0;
        CurveType curve = CurveType::LINEAR;
    };
    /// Translate keys are added to the setup position, scale keys multiply the setup scale.
    struct VectorKey {
        float time = 0;
        float x = 0;
        float y = 0;
        CurveType curve = CurveType::LINEAR;
    };
    struct AttachmentKey {
        float time = 0;
        /// The attachment shown from this key on; empty shows nothing.
        std::string name;
    };
    /// The keys of one bone; each list in ascending time.
    struct BoneTimeline {
        int boneIndex = 0;
        std::vector<RotateKey> rotate;
        std::vector<VectorKey> translate;
        std::vector<VectorKey> scale;
    };
    struct SlotTimeline {
        int slotIndex = 0;
        std::vector<AttachmentKey> attachment;
    };

    /// `events` in ascending time. The duration is at least the time of the last key of any timeline.
    Animation(std::string name, float duration, std::vector<BoneTimeline> bones, std::vector<SlotTimeline> slots,
              std::vector<Event> events);

    const std::string& Name() const { return _name; }
    /// Seconds.
    float Duration() const { return _duration; }
    const std::vector<BoneTimeline>& BoneTimelines() const { return _bones; }
    const std::vector<SlotTimeline>& SlotTimelines() const { return _slots; }
    const std::vector<Event>& Events() const { return _events; }

    /// The time within the animation after `trackTime` seconds of play: wrapped into the duration when looping
    /// (0 when it has no length), else held at its end.
    float TimeAt(float trackTime, bool loop) const;
    /// Poses `skeleton` at `time` seconds into the animation: each keyed bone property is set from its setup value
    /// and the keys around `time` (before the first key it is left alone); each keyed slot shows the attachment of
    /// the last key at or before `time`, or its setup attachment before the first key. Unkeyed bones and slots are
    /// not touched.
    void Apply(Skeleton& skeleton, float time) const;
    /// The bone half of Apply: bones only, slots untouched.
    void ApplyBones(Skeleton& skeleton, float time) const;
    /// The slot half of Apply: slots only, bones untouched.
    void ApplySlots(Skeleton& skeleton, float time) const;
    /// Appends the events keyed after `from` and up to `to` (both in seconds into the animation, `from` < `to`
    /// or equal); a negative `from` takes those keyed at 0 as well.
    void EventsBetween(float from, float to, std::vector<const Event*>& out) const;

private:
    std::string _name;
    float _duration = 0;
    std::vector<BoneTimeline> _bones;
    std::vector<SlotTimeline> _slots;
    std::vector<Event> _events;
};

} // namespace engine
