// Placeholder skeletons: the body plans (bones, coloured parts per slot, clips with their hit frames) and the table
// walk that decides which skeletons exist.
#include "app/pack/SkeletonGenerator.h"

#include "app/pack/TableRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <tuple>

#include "data/tables/Table.h"
#include "data/tables/TableEnums.h"
#include "data/tables/Tables.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skin.h"
#include "engine/assets/BuiltInResources.h"

namespace pack {

namespace {

using engine::Animation;
using engine::Color;

// Colours. Each skeleton's own hue comes from its name, so every monster looks different and the same name always
// gives the same colours.

enum class Tone { SKIN, PRIMARY, SECONDARY, HAIR, METAL, DARK, FACE, HURT, DEAD, EFFECT };

// FNV-1a over the bytes: xor, then multiply, with the product wrapping in 32 bits. Bytes are read
// as unsigned char so that a name with bytes above 127 hashes alike whether plain char is signed
// or not. std::hash would not do here, since its values may differ between library implementations
// and the colours would change with them.
uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Takes hue in degrees from 0 upwards; fmod wraps values past 360 but would keep a minus sign. The
// hue is split into one of six sectors and the fraction f within it. For example hue 210,
// saturation 0.55 and value 0.85 give 3.5, so sector 3 and f 0.5, then p 0.3825 and q about 0.616,
// and the colour {p, q, value}.
Color Hsv(float hue, float saturation, float value, float alpha = 1) {
    hue = std::fmod(hue, 360.0f) / 60.0f;
    const int sector = static_cast<int>(hue);
    const float f = hue - static_cast<float>(sector);
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
    }
}

// One hue drives the body, hair and effect tones, while skin, metal, face and state tones are
// fixed. Offsets may run past 360 because Hsv wraps them: hue 300 gives a secondary hue of 340 and
// a hair hue of 480, which becomes 120.
struct Palette {
    float hue;
    Color Of(Tone tone) const {
        switch (tone) {
        case Tone::SKIN: return {0.96f, 0.8f, 0.66f, 1};
        case Tone::PRIMARY: return Hsv(hue, 0.55f, 0.85f);
        case Tone::SECONDARY: return Hsv(hue + 40, 0.45f, 0.6f);
        case Tone::HAIR: return Hsv(hue + 180, 0.5f, 0.45f);
        case Tone::METAL: return {0.75f, 0.77f, 0.8f, 1};
        case Tone::DARK: return {0.25f, 0.22f, 0.2f, 1};
        case Tone::FACE: return {1, 0.92f, 0.85f, 1};
        case Tone::HURT: return {0.95f, 0.35f, 0.35f, 1};
        case Tone::DEAD: return {0.5f, 0.5f, 0.55f, 1};
        case Tone::EFFECT: return Hsv(hue, 0.8f, 1, 0.85f);
        }
        // Reached only by a value outside the enumerators; each named tone returns inside the
        // switch.
        return Color::White();
    }
};

// Body plans: bones (parents first) and parts (one slot each, in draw order, back to front).

struct BoneSpec {
    const char* name;
    // Null marks the root. Any other parent must stand earlier in the same array, because AddBones
    // looks it up among the bones already added.
    const char* parent;
    // Offset from the parent bone, before the root's scale is applied.
    float x, y;
};

struct PartSpec {
    // Names both the slot and its template attachment in the skin, so renaming a part changes what
    // clips and costume lookups must ask for.
    const char* slot;
    const char* bone;
    float x, y, width, height;
    Tone tone;
    /// Shown in the setup pose (the bare body); costume slots start empty.
    bool shown;
};

// Skeleton units are scene units (100 world units): a humanoid stands 1.75 tall, facing +x. "1" parts are the near
// side, "2" parts the far side. "fire" is where projectiles leave; the sockets carry visual effects.
constexpr BoneSpec kHumanoidBones[] = {
    {"root", nullptr, 0, 0},         {"hip", "root", 0, 0.85f},         {"body", "hip", 0, 0.1f},
    {"head", "body", 0, 0.5f},       {"arm_u_b", "body", -0.02f, 0.38f}, {"arm_d_b", "arm_u_b", 0, -0.24f},
    {"hand_b", "arm_d_b", 0, -0.22f}, {"arm_u_f", "body", 0.02f, 0.38f}, {"arm_d_f", "arm_u_f", 0, -0.24f},
    {"hand_f", "arm_d_f", 0, -0.22f}, {"leg_u_b", "hip", -0.06f, -0.02f}, {"leg_d_b", "leg_u_b", 0, -0.4f},
    {"foot_b", "leg_d_b", 0, -0.38f}, {"leg_u_f", "hip", 0.06f, -0.02f}, {"leg_d_f", "leg_u_f", 0, -0.4f},
    {"foot_f", "leg_d_f", 0, -0.38f}, {"fire", "hand_f", 0.45f, 0},     {"socket_head", "head", 0, 0.3f},
    {"socket_body", "body", 0, 0.25f}, {"socket_ground", "root", 0, 0},
};

// Every costume slot of the character, named like the costume slot types, each with its template part.
constexpr PartSpec kHumanoidParts[] = {
    {"wing2", "body", -0.22f, 0.25f, 0.45f, 0.55f, Tone::SECONDARY, false},
    {"wing1", "body", -0.16f, 0.3f, 0.5f, 0.6f, Tone::SECONDARY, false},
    {"tail", "hip", -0.25f, 0.05f, 0.35f, 0.1f, Tone::HAIR, false},
    {"hairb3", "head", -0.08f, 0.0f, 0.3f, 0.45f, Tone::HAIR, false},
    {"hairb2", "head", -0.06f, 0.05f, 0.34f, 0.42f, Tone::HAIR, false},
    {"hairb1", "head", -0.04f, 0.1f, 0.38f, 0.38f, Tone::HAIR, false},
    {"w_2hd_1", "hand_b", 0.12f, 0, 0.5f, 0.06f, Tone::METAL, false},
    {"shield1", "hand_b", 0.05f, 0, 0.1f, 0.42f, Tone::METAL, false},
    {"armu2", "arm_u_b", 0, -0.12f, 0.1f, 0.26f, Tone::SKIN, true},
    {"armu2a", "arm_u_b", 0, -0.1f, 0.12f, 0.2f, Tone::PRIMARY, false},
    {"armu2b", "arm_u_b", 0, -0.16f, 0.12f, 0.1f, Tone::SECONDARY, false},
    {"shoulder2a", "arm_u_b", 0, -0.02f, 0.15f, 0.12f, Tone::PRIMARY, false},
    {"armd2", "arm_d_b", 0, -0.11f, 0.09f, 0.24f, Tone::SKIN, true},
    {"armd2a", "arm_d_b", 0, -0.1f, 0.11f, 0.18f, Tone::PRIMARY, false},
    {"armd2b", "arm_d_b", 0, -0.18f, 0.11f, 0.08f, Tone::SECONDARY, false},
    {"hand2", "hand_b", 0, -0.04f, 0.09f, 0.09f, Tone::SKIN, true},
    {"hand2a", "hand_b", 0, -0.03f, 0.1f, 0.08f, Tone::DARK, false},
    {"legu2", "leg_u_b", 0, -0.2f, 0.13f, 0.42f, Tone::SECONDARY, true},
    {"legu2a", "leg_u_b", 0, -0.15f, 0.15f, 0.3f, Tone::PRIMARY, false},
    {"knee2", "leg_d_b", 0, 0, 0.13f, 0.1f, Tone::DARK, false},
    {"legd2", "leg_d_b", 0, -0.19f, 0.11f, 0.4f, Tone::SECONDARY, true},
    {"legd2a", "leg_d_b", 0.02f, -0.32f, 0.15f, 0.14f, Tone::DARK, false},
    {"body2a", "body", 0, 0.2f, 0.38f, 0.5f, Tone::SECONDARY, false},
    {"body1", "body", 0, 0.2f, 0.34f, 0.46f, Tone::PRIMARY, true},
    {"body1a", "body", 0, 0.3f, 0.36f, 0.26f, Tone::SECONDARY, false},
    {"body1b", "body", 0, 0.05f, 0.36f, 0.14f, Tone::SECONDARY, false},
    {"body1c", "body", 0, 0.0f, 0.38f, 0.06f, Tone::DARK, false},
    {"body1d", "body", 0, 0.4f, 0.3f, 0.08f, Tone::METAL, false},
    {"body1e", "body", 0.1f, 0.25f, 0.12f, 0.12f, Tone::METAL, false},
    {"legu1", "leg_u_f", 0, -0.2f, 0.13f, 0.42f, Tone::SECONDARY, true},
    {"legu1a", "leg_u_f", 0, -0.15f, 0.15f, 0.3f, Tone::PRIMARY, false},
    {"knee1", "leg_d_f", 0, 0, 0.13f, 0.1f, Tone::DARK, false},
    {"legd1", "leg_d_f", 0, -0.19f, 0.11f, 0.4f, Tone::SECONDARY, true},
    {"legd1a", "leg_d_f", 0.02f, -0.32f, 0.15f, 0.14f, Tone::DARK, false},
    {"ear2", "head", -0.15f, 0.15f, 0.06f, 0.1f, Tone::SKIN, false},
    {"head", "head", 0, 0.15f, 0.3f, 0.32f, Tone::SKIN, true},
    {"ear1", "head", 0.15f, 0.15f, 0.06f, 0.1f, Tone::SKIN, false},
    {"face1", "head", 0.06f, 0.13f, 0.16f, 0.1f, Tone::FACE, true},
    {"face1a", "head", 0.07f, 0.18f, 0.14f, 0.04f, Tone::DARK, false},
    {"face1b", "head", 0.07f, 0.06f, 0.1f, 0.04f, Tone::HURT, false},
    {"face2a", "head", 0.08f, 0.2f, 0.12f, 0.03f, Tone::HAIR, false},
    {"face2b", "head", 0.1f, 0.1f, 0.06f, 0.06f, Tone::SECONDARY, false},
    {"face_hit", "head", 0.06f, 0.13f, 0.16f, 0.1f, Tone::HURT, false},
    {"face_dead", "head", 0.06f, 0.13f, 0.16f, 0.1f, Tone::DEAD, false},
    {"hairs2", "head", -0.14f, 0.12f, 0.06f, 0.24f, Tone::HAIR, false},
    {"hairf2", "head", 0, 0.3f, 0.3f, 0.08f, Tone::HAIR, false},
    {"hairf1", "head", 0.02f, 0.28f, 0.34f, 0.12f, Tone::HAIR, true},
    {"hairs1", "head", 0.14f, 0.12f, 0.06f, 0.24f, Tone::HAIR, false},
    {"hat2b", "head", 0, 0.28f, 0.4f, 0.06f, Tone::SECONDARY, false},
    {"hat2", "head", 0, 0.34f, 0.32f, 0.12f, Tone::SECONDARY, false},
    {"hat1b", "head", 0, 0.27f, 0.38f, 0.06f, Tone::METAL, false},
    {"hat1", "head", 0, 0.33f, 0.36f, 0.14f, Tone::METAL, false},
    {"hat1a", "head", 0.04f, 0.42f, 0.12f, 0.1f, Tone::PRIMARY, false},
    {"w_2hd", "hand_f", 0.25f, 0, 0.7f, 0.07f, Tone::METAL, false},
    {"armu1", "arm_u_f", 0, -0.12f, 0.1f, 0.26f, Tone::SKIN, true},
    {"armu1a", "arm_u_f", 0, -0.1f, 0.12f, 0.2f, Tone::PRIMARY, false},
    {"armu1b", "arm_u_f", 0, -0.16f, 0.12f, 0.1f, Tone::SECONDARY, false},
    {"shoulder1a", "arm_u_f", 0, -0.02f, 0.15f, 0.12f, Tone::PRIMARY, false},
    {"armd1", "arm_d_f", 0, -0.11f, 0.09f, 0.24f, Tone::SKIN, true},
    {"armd1a", "arm_d_f", 0, -0.1f, 0.11f, 0.18f, Tone::PRIMARY, false},
    {"armd1b", "arm_d_f", 0, -0.18f, 0.11f, 0.08f, Tone::SECONDARY, false},
    {"w_1hd", "hand_f", 0.2f, 0, 0.45f, 0.06f, Tone::METAL, false},
    {"hand1", "hand_f", 0, -0.04f, 0.09f, 0.09f, Tone::SKIN, true},
    {"hand1a", "hand_f", 0, -0.03f, 0.1f, 0.08f, Tone::DARK, false},
};

// The faces the face slot switches between; the skin holds each on slot "face1" beside the face1 template.
constexpr PartSpec kFaces[] = {
    {"face_hit", "head", 0.06f, 0.13f, 0.16f, 0.1f, Tone::HURT, false},
    {"face_dead", "head", 0.06f, 0.13f, 0.16f, 0.1f, Tone::DEAD, false},
};

// A creature: a blob 1.2 units tall on two feet, facing +x.
constexpr BoneSpec kCreatureBones[] = {
    {"root", nullptr, 0, 0},         {"body", "root", 0, 0.45f},       {"top", "body", 0, 0.3f},
    {"eye", "top", 0.18f, 0.05f},    {"foot_b", "body", -0.16f, -0.36f}, {"foot_f", "body", 0.16f, -0.36f},
    {"fire", "body", 0.42f, 0.05f},  {"socket_head", "top", 0, 0.45f}, {"socket_body", "body", 0, 0},
    {"socket_ground", "root", 0, 0},
};

// Several slots here share a name with a bone. That is no clash, as bones and slots are looked up
// by separate calls, but a clip's Scale or Translate means the bone and its Show means the slot.
constexpr PartSpec kCreatureParts[] = {
    {"foot_b", "foot_b", 0, 0, 0.2f, 0.12f, Tone::DARK, true},
    {"body", "body", 0, 0, 0.8f, 0.6f, Tone::PRIMARY, true},
    {"top", "top", 0, 0.1f, 0.5f, 0.3f, Tone::SECONDARY, true},
    {"eye", "eye", 0, 0, 0.12f, 0.12f, Tone::FACE, true},
    {"foot_f", "foot_f", 0, 0, 0.2f, 0.12f, Tone::DARK, true},
};

// These get no slot of their own: BuildCreature puts them on slot "eye" beside the open eye, under
// the names that the "damage" and "dead" clips show. Only the name, geometry and tone are read
// from these rows.
constexpr PartSpec kCreatureEyes[] = {
    {"eye_hit", "eye", 0, 0, 0.14f, 0.06f, Tone::HURT, false},
    {"eye_dead", "eye", 0, 0, 0.12f, 0.03f, Tone::DEAD, false},
};

// The body part is 1 unit tall around a bone 0.5 up, so an unscaled prop is 100 world units high.
// BuildSkeleton divides a prop's height by 100 for that reason, and the two must change together.
constexpr BoneSpec kPropBones[] = {{"root", nullptr, 0, 0}, {"body", "root", 0, 0.5f}, {"socket_body", "body", 0, 0}};
constexpr PartSpec kPropParts[] = {{"body", "body", 0, 0, 0.8f, 1, Tone::SECONDARY, true}};

// The body bone sits right on the root; BuildEffect lifts the part itself by half its height
// instead.
constexpr BoneSpec kEffectBones[] = {{"root", nullptr, 0, 0}, {"body", "root", 0, 0}};

// The shapes' own heights in world units, which a table's height scales.
constexpr int kHumanoidHeight = 180;
constexpr int kCreatureHeight = 120;

/// The event animations fire on their hit frame.
constexpr std::string_view kHitEvent = "hit";

// Building data.

void AddBones(engine::SkeletonData& data, std::span<const BoneSpec> bones, float scale) {
    // Must run before parts and clips are added, since both turn bone names into indices through
    // the same data.
    for (const BoneSpec& b : bones) {
        engine::BoneData bone;
        bone.name = b.name;
        // The lookup sees only bones added in earlier rounds of this loop, which is why parents
        // come first; -1 stands for no parent.
        bone.parent = b.parent ? data.FindBoneIndex(b.parent) : -1;
        bone.x = b.x;
        bone.y = b.y;
        // Only the root is scaled, so one number sizes the whole figure and the offsets in the
        // arrays stay in unscaled units. No clip here keys "root", which keeps this scale apart
        // from the "body" scaling that clips do.
        if (!b.parent) bone.scaleX = bone.scaleY = scale;
        data.AddBone(std::move(bone));
    }
}

std::shared_ptr<engine::RegionAttachment> Part(const PartSpec& p, std::string_view name, const Palette& palette) {
    auto a = std::make_shared<engine::RegionAttachment>(std::string(name));
    a->x = p.x;
    a->y = p.y;
    a->width = p.width;
    a->height = p.height;
    a->color = palette.Of(p.tone);
    // Has to follow the position and size above, so that it works from their final values.
    a->UpdateOffset();
    return a;
}

/// One slot per part, in order, each with its template named like the slot in `skin`.
void AddParts(engine::SkeletonData& data, engine::Skin& skin, std::span<const PartSpec> parts, const Palette& palette) {
    // The array order becomes the slot order, and with it the draw order. Moving a row changes
    // what covers what.
    for (const PartSpec& p : parts) {
        engine::SlotData slot;
        slot.name = p.slot;
        slot.boneIndex = data.FindBoneIndex(p.bone);
        // A part that is not shown leaves its slot empty in the setup pose, yet its template still
        // goes into the skin below. So "hat1" is invisible on the bare body but can be found when
        // the character is dressed.
        if (p.shown) slot.attachmentName = p.slot;
        const int index = data.AddSlot(std::move(slot));
        // The template's size matters beyond this skeleton: MakeCostumePartArt finds it by slot
        // and name and draws the sprite at 200 pixels per unit. The "hat1" template of 0.36 by
        // 0.14 leads to a sprite of 72 by 28 pixels.
        skin.SetAttachment(index, p.slot, Part(p, p.slot, palette));
    }
}

/// Keys of one clip, gathered per bone and slot, then made into an animation.
class Clip {
public:
    // Key times are given to the methods below as fractions of this duration, so changing the
    // duration stretches the whole clip, hit frame included. The methods return the clip for
    // chaining, and AddTo ends the chain.
    Clip(std::string name, float duration) : _name(std::move(name)), _duration(duration) {}

    // Keys are appended as given and never sorted by time, so list them in rising order. In a clip
    // of 0.6, a key at 0.25 is stored at 0.15. A second call for the same bone adds to the keys
    // already there.
    Clip& Rotate(const char* bone, std::initializer_list<std::pair<float, float>> keys) {
        for (const auto& [t, angle] : keys) Timeline(bone).rotate.push_back({t * _duration, angle});
        return *this;
    }
    // The clips write x and y as offsets with 0, 0 for rest, not as positions: "hip" stands at
    // 0.85, yet its resting key is 0, 0.
    Clip& Translate(const char* bone, std::initializer_list<std::tuple<float, float, float>> keys) {
        for (const auto& [t, x, y] : keys) Timeline(bone).translate.push_back({t * _duration, x, y});
        return *this;
    }
    // Here rest is 1, 1, unlike the 0, 0 of Translate.
    Clip& Scale(const char* bone, std::initializer_list<std::tuple<float, float, float>> keys) {
        for (const auto& [t, x, y] : keys) Timeline(bone).scale.push_back({t * _duration, x, y});
        return *this;
    }
    // The names are attachments, not slots, and must be ones the skin holds on this slot. That is
    // why the hit and dead faces are also registered on "face1", and the eyes on "eye".
    Clip& Show(const char* slot, std::initializer_list<std::pair<float, const char*>> keys) {
        auto& list = _slots[slot];
        for (const auto& [t, name] : keys) list.push_back({t * _duration, name});
        return *this;
    }
    /// The hit frame, as a fraction of the clip.
    Clip& Hit(float t) {
        // Stored by name, which has to match the event that AddHitEvent declares; both take it
        // from kHitEvent. The time is scaled like any key's, so 0.5 in a clip of 0.56 fires at
        // 0.28.
        engine::Event e;
        e.name = std::string(kHitEvent);
        e.time = t * _duration;
        _events.push_back(std::move(e));
        return *this;
    }

    // Turns names into indices, so the skeleton's bones and slots must be complete by now. It
    // moves the gathered keys and events out of the clip, so call it once and last.
    void AddTo(engine::SkeletonData& data) {
        std::vector<Animation::BoneTimeline> bones;
        for (auto& [name, timeline] : _bones) {
            timeline.boneIndex = data.FindBoneIndex(name);
            bones.push_back(std::move(timeline));
        }
        // The map hands the bones over in alphabetical order. Sorting puts them in skeleton order
        // instead: on the humanoid "arm_u_f" comes before "body" in the map, but "body" is bone 2
        // and "arm_u_f" is bone 7.
        std::sort(bones.begin(), bones.end(), [](const auto& a, const auto& b) { return a.boneIndex < b.boneIndex; });
        std::vector<Animation::SlotTimeline> slots;
        for (auto& [name, keys] : _slots) slots.push_back({data.FindSlotIndex(name), std::move(keys)});
        std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.slotIndex < b.slotIndex; });
        data.AddAnimation(std::make_shared<Animation>(_name, _duration, std::move(bones), std::move(slots),
                                                      std::move(_events)));
    }

private:
    // Creates the entry on first use, so the rotate, translate and scale keys of one bone end up
    // in a single timeline whatever order the calls come in.
    Animation::BoneTimeline& Timeline(const char* bone) { return _bones[bone]; }

    std::string _name;
    float _duration;
    // Keyed by std::string, so two literals with the same text reach the same entry; a const char*
    // key would compare addresses.
    std::map<std::string, Animation::BoneTimeline> _bones;
    std::map<std::string, std::vector<Animation::AttachmentKey>> _slots;
    std::vector<engine::Event> _events;
};

// Declares the event on the skeleton itself. Only the plans whose clips call Hit, humanoid and
// creature, need it.
void AddHitEvent(engine::SkeletonData& data) {
    engine::EventData hit;
    hit.name = std::string(kHitEvent);
    data.AddEvent(std::move(hit));
}

/// The humanoid's clips for one weapon class: "1hd_" holds a weapon in the near hand, "2hd_" with both hands.
void AddHumanoidClips(engine::SkeletonData& data, const std::string& prefix, bool twoHands) {
    // Resting arm angles for this weapon class. The idle, run, attack and dead clips start from or
    // swing around them, so a change here moves the whole set together.
    const float farArm = twoHands ? 40.0f : 5.0f;
    const float nearArm = twoHands ? 30.0f : -5.0f;
    // First and last keys are equal, as in "idle_town", "run" and "victory", so the clip can loop
    // without a jump.
    Clip(prefix + "idle", 1.2f)
        .Translate("body", {{0, 0, 0}, {0.5f, 0, -0.015f}, {1, 0, 0}})
        .Rotate("arm_u_f", {{0, nearArm}, {0.5f, nearArm - 4}, {1, nearArm}})
        .Rotate("arm_u_b", {{0, farArm}, {0.5f, farArm + 4}, {1, farArm}})
        .AddTo(data);
    Clip(prefix + "idle_town", 1.6f)
        .Translate("body", {{0, 0, 0}, {0.5f, 0, -0.01f}, {1, 0, 0}})
        .Rotate("head", {{0, 0}, {0.5f, 3}, {1, 0}})
        .Rotate("arm_u_f", {{0, nearArm}, {1, nearArm}})
        .Rotate("arm_u_b", {{0, farArm}, {1, farArm}})
        .AddTo(data);
    // The legs swing in opposite phase, and each arm swings against the leg on its own side. The
    // hip rises twice, at 0.25 and 0.75, once for each step of the cycle.
    Clip(prefix + "run", 0.6f)
        .Rotate("body", {{0, -8}, {1, -8}})
        .Translate("hip", {{0, 0, 0}, {0.25f, 0, 0.04f}, {0.5f, 0, 0}, {0.75f, 0, 0.04f}, {1, 0, 0}})
        .Rotate("leg_u_f", {{0, 30}, {0.5f, -30}, {1, 30}})
        .Rotate("leg_d_f", {{0, -20}, {0.5f, 0}, {1, -20}})
        .Rotate("leg_u_b", {{0, -30}, {0.5f, 30}, {1, -30}})
        .Rotate("leg_d_b", {{0, 0}, {0.5f, -20}, {1, 0}})
        .Rotate("arm_u_f", {{0, nearArm - 25}, {0.5f, nearArm + 25}, {1, nearArm - 25}})
        .Rotate("arm_u_b", {{0, farArm + 25}, {0.5f, farArm - 25}, {1, farArm + 25}})
        .AddTo(data);
    // Six attacks, each a wind-up and a strike at mid-clip, where it hits; longer and wider as the number rises.
    for (int k = 1; k <= 6; ++k) {
        // With k = 1 and one hand the arm winds up to 110, strikes to -45 and the clip lasts 0.56.
        // With k = 6 and both hands it is 160, -70 and 0.96, with the hip lunging 0.24 forward.
        const float n = static_cast<float>(k);
        const float windUp = 100 + 10 * n;
        const float strike = -40 - 5 * n;
        Clip clip(prefix + "attack" + std::to_string(k), (twoHands ? 0.6f : 0.5f) + 0.06f * n);
        // The arm reaches its strike angle, the body its deepest lean and the hip its furthest
        // point all at 0.5, the same fraction given to Hit. Move one and the others have to
        // follow, or the hit will no longer match the picture.
        clip.Rotate("arm_u_f", {{0, nearArm}, {0.35f, windUp}, {0.5f, strike}, {1, nearArm}})
            .Rotate("arm_d_f", {{0, 0}, {0.35f, 20}, {0.5f, 0}, {1, 0}})
            .Rotate("body", {{0, 0}, {0.35f, 6}, {0.5f, -12}, {1, 0}})
            .Translate("hip", {{0, 0, 0}, {0.5f, 0.04f * n, 0}, {1, 0, 0}})
            .Hit(0.5f);
        // The far arm follows the near one, 10 short at both ends: 100 and -35 for the first
        // attack. Adding it after the chain is fine, because keys are gathered per bone.
        if (twoHands) clip.Rotate("arm_u_b", {{0, farArm}, {0.35f, windUp - 10}, {0.5f, strike + 10}, {1, farArm}});
        clip.AddTo(data);
    }
    // The last key puts the plain face back at the end of the clip; without it the clip would
    // finish on the hit face.
    Clip(prefix + "damage", 0.3f)
        .Rotate("body", {{0, 0}, {0.33f, 12}, {1, 0}})
        .Translate("hip", {{0, 0, 0}, {0.33f, -0.06f, 0}, {1, 0, 0}})
        .Show("face1", {{0, "face_hit"}, {1, "face1"}})
        .AddTo(data);
    // The body is down at 0.7, and the repeated keys hold that pose to the end. The hip drops from
    // 0.85 to 0.15 above the root as it turns. Nothing restores the face, so the clip ends on
    // "face_dead".
    Clip(prefix + "dead", 1.0f)
        .Rotate("hip", {{0, 0}, {0.3f, 20}, {0.7f, 85}, {1, 85}})
        .Translate("hip", {{0, 0, 0}, {0.7f, 0, -0.7f}, {1, 0, -0.7f}})
        .Rotate("arm_u_f", {{0, nearArm}, {0.7f, 120}, {1, 120}})
        .Rotate("arm_u_b", {{0, farArm}, {0.7f, 150}, {1, 150}})
        .Show("face1", {{0, "face_dead"}})
        .AddTo(data);
    // Both arms are raised whatever the weapon class, so the two prefixes get the same movement
    // here.
    Clip(prefix + "victory", 1.2f)
        .Translate("hip", {{0, 0, 0}, {0.25f, 0, 0.08f}, {0.5f, 0, 0}, {0.75f, 0, 0.08f}, {1, 0, 0}})
        .Rotate("arm_u_f", {{0, 150}, {0.5f, 170}, {1, 150}})
        .Rotate("arm_u_b", {{0, 160}, {0.5f, 140}, {1, 160}})
        .AddTo(data);
}

// The order of steps matters: parts need the bones' indices, the extra faces need the "face1"
// slot, and clips need both bones and slots.
void BuildHumanoid(engine::SkeletonData& data, const Palette& palette, float scale) {
    AddBones(data, kHumanoidBones, scale);
    auto skin = std::make_shared<engine::Skin>(std::string(engine::SkeletonData::DefaultSkinName));
    AddParts(data, *skin, kHumanoidParts, palette);
    const int face = data.FindSlotIndex("face1");
    // "face_hit" and "face_dead" are also slots in kHumanoidParts. The copies made here sit on
    // "face1" instead, where clips can switch to them and where a costume part for that slot can
    // find them by name.
    for (const PartSpec& f : kFaces) skin->SetAttachment(face, f.slot, Part(f, f.slot, palette));
    data.AddSkin(skin);
    AddHitEvent(data);
    // Both calls add the same twelve clip names under different prefixes, so whichever weapon
    // class is in use finds a full set.
    AddHumanoidClips(data, "1hd_", false);
    AddHumanoidClips(data, "2hd_", true);
}

// Follows the same order as BuildHumanoid, but the clips carry no weapon prefix.
void BuildCreature(engine::SkeletonData& data, const Palette& palette, float scale) {
    AddBones(data, kCreatureBones, scale);
    auto skin = std::make_shared<engine::Skin>(std::string(engine::SkeletonData::DefaultSkinName));
    AddParts(data, *skin, kCreatureParts, palette);
    const int eye = data.FindSlotIndex("eye");
    for (const PartSpec& e : kCreatureEyes) skin->SetAttachment(eye, e.slot, Part(e, e.slot, palette));
    data.AddSkin(skin);
    AddHitEvent(data);
    // Squash and stretch are paired so the blob seems to keep its volume: 1.06 times 0.94 is about
    // 1.
    Clip("idle", 1.0f).Scale("body", {{0, 1, 1}, {0.5f, 1.06f, 0.94f}, {1, 1, 1}}).AddTo(data);
    Clip("run", 0.5f)
        .Translate("body", {{0, 0, 0}, {0.5f, 0, 0.1f}, {1, 0, 0}})
        .Rotate("foot_f", {{0, 20}, {0.5f, -20}, {1, 20}})
        .Rotate("foot_b", {{0, -20}, {0.5f, 20}, {1, -20}})
        .AddTo(data);
    // The basic attack under both names the game uses, then six more, each a lunge that hits at its peak.
    const char* const basics[] = {"attack", "attack0"};
    // Two separate clips with the same keys. The body draws back to -0.08, then reaches its
    // furthest point, 0.3, at 0.5, where the hit fires.
    for (const char* name : basics)
        Clip(name, 0.6f)
            .Translate("body", {{0, 0, 0}, {0.33f, -0.08f, 0}, {0.5f, 0.3f, 0.02f}, {1, 0, 0}})
            .Scale("body", {{0, 1, 1}, {0.33f, 0.9f, 1.1f}, {0.5f, 1.15f, 0.9f}, {1, 1, 1}})
            .Hit(0.5f)
            .AddTo(data);
    // Starts at 1 because "attack0" is already made above. For k = 6 the clip lasts 0.85, the body
    // pulls back 0.3 and up 0.3, then lunges 0.43 forward as the hit fires at 0.425.
    for (int k = 1; k <= 6; ++k) {
        const float n = static_cast<float>(k);
        Clip("attack" + std::to_string(k), 0.55f + 0.05f * n)
            .Translate("body", {{0, 0, 0}, {0.3f, -0.05f * n, 0.05f * n}, {0.5f, 0.25f + 0.03f * n, 0}, {1, 0, 0}})
            .Rotate("top", {{0, 0}, {0.3f, 10 + 2 * n}, {0.5f, -15 - 2 * n}, {1, 0}})
            .Hit(0.5f)
            .AddTo(data);
    }
    // Ends on the attachment "eye", which bears the slot's own name, so the open eye returns after
    // the flinch.
    Clip("damage", 0.3f)
        .Translate("body", {{0, 0, 0}, {0.33f, -0.08f, 0}, {1, 0, 0}})
        .Scale("body", {{0, 1, 1}, {0.33f, 0.92f, 1.08f}, {1, 1, 1}})
        .Show("eye", {{0, "eye_hit"}, {1, "eye"}})
        .AddTo(data);
    // Flattens the body to 0.15 of its height while lowering it from 0.45 to 0.1, so that it lies
    // near the ground. There is no closing key for the eye, so the dead eye is still showing at
    // the end.
    Clip("dead", 0.8f)
        .Scale("body", {{0, 1, 1}, {1, 1.3f, 0.15f}})
        .Translate("body", {{0, 0, 0}, {1, 0, -0.35f}})
        .Show("eye", {{0, "eye_dead"}})
        .AddTo(data);
    Clip("victory", 1.0f).Translate("body", {{0, 0, 0}, {0.5f, 0, 0.2f}, {1, 0, 0}}).AddTo(data);
}

// No hit event is declared, as the single idle clip has none to fire.
void BuildProp(engine::SkeletonData& data, const Palette& palette, float scale) {
    AddBones(data, kPropBones, scale);
    auto skin = std::make_shared<engine::Skin>(std::string(engine::SkeletonData::DefaultSkinName));
    AddParts(data, *skin, kPropParts, palette);
    data.AddSkin(skin);
    Clip("idle", 2.0f).Scale("body", {{0, 1, 1}, {0.5f, 1, 1.02f}, {1, 1, 1}}).AddTo(data);
}

// The root keeps scale 1 because the radius goes straight into the part's size. Scaling both would
// count it twice.
void BuildEffect(engine::SkeletonData& data, const Palette& palette, const SkeletonRecipe& recipe) {
    AddBones(data, kEffectBones, 1);
    // As wide as the effect's circle (world units), and a slim band for what flies.
    const float width = recipe.radius > 0 ? static_cast<float>(recipe.radius) * 0.02f : 0.6f;
    // A radius of 50 is a circle 100 world units across, so the width is 1.0; a projectile then
    // gets a height of 0.15 and other effects are capped at 0.6. With no radius the width is 0.6,
    // giving 0.09 for a projectile and 0.6 otherwise.
    const float height = recipe.folder == "Prefab/Projectile" ? std::max(0.06f, width * 0.15f) : std::min(width, 0.6f);
    // The drawn width has its own floor of 0.2, applied after the height was worked out: radius 5
    // gives a width of 0.1, drawn as 0.2, while an area effect's height stays 0.1. Half the height
    // as y stands the part on the root.
    const PartSpec part{"body", "body", 0, height / 2, std::max(width, 0.2f), height, Tone::EFFECT, true};
    auto skin = std::make_shared<engine::Skin>(std::string(engine::SkeletonData::DefaultSkinName));
    AddParts(data, *skin, std::span(&part, 1), palette);
    data.AddSkin(skin);
    // The clip's name alone picks its movement: "start" grows from nothing, "end" shrinks to
    // nothing, and any other name gets a pulse that ends where it began. An empty list leaves the
    // skeleton with just its setup pose.
    for (const std::string& name : recipe.clips) {
        if (name == "start") {
            Clip(name, 0.3f).Scale("body", {{0, 0, 0}, {1, 1, 1}}).AddTo(data);
        } else if (name == "end") {
            Clip(name, 0.3f).Scale("body", {{0, 1, 1}, {1, 0, 0}}).AddTo(data);
        } else {
            Clip(name, 0.5f).Scale("body", {{0, 1, 1}, {0.5f, 1.1f, 1.1f}, {1, 1, 1}}).AddTo(data);
        }
    }
}

// Drops empty names and repeats, keeping the first position. Callers can therefore add fixed names
// after a row's own without checking.
void AddClip(std::vector<std::string>& clips, const std::string& name) {
    if (!name.empty() && std::find(clips.begin(), clips.end(), name) == clips.end()) clips.push_back(name);
}

} // namespace

bool SkeletonRecipesFromTables(const std::filesystem::path& tables, std::vector<SkeletonRecipe>& out,
                               std::string& error) {
    std::vector<ActorTable::ActorData> actors;
    std::vector<ProjectileTable::ProjectileData> projectiles;
    std::vector<AreaEffectTable::AreaEffectData> areas;
    std::vector<VisualEffectItemTable::VisualEffectItemData> effects;
    std::vector<BuildingTable::BuildingData> buildings;
    // All five tables are read before `out` is touched, so a failure leaves the caller's list as
    // it was. Reading stops at the first table that fails, and `error` speaks of that one.
    if (!ReadRows(tables, "Actor", actors, error) || !ReadRows(tables, "Projectile", projectiles, error) ||
        !ReadRows(tables, "AreaEffect", areas, error) || !ReadRows(tables, "VisualEffectItem", effects, error) ||
        !ReadRows(tables, "Building", buildings, error))
        return false;
    out.clear();
    // Holds folder and name together, so an actor and a building may share a name and still both
    // get a skeleton.
    std::set<std::string> seen;
    // Gives back the stored recipe, or null when the name is refused or already taken. The pointer
    // is good only until the next add, since growing the vector may move its elements; use it at
    // once.
    auto add = [&](SkeletonRecipe recipe) -> SkeletonRecipe* {
        // The name becomes both a directory and a file name in SkeletonFilePath, so it must be a
        // single path piece. The insert stands last so that only names passing the other checks
        // are recorded.
        if (recipe.name.empty() || !engine::BuiltInResources::IsSafeRelativePath(recipe.name) ||
            recipe.name.find('/') != std::string::npos || !seen.insert(recipe.folder + "/" + recipe.name).second)
            return nullptr;
        out.push_back(std::move(recipe));
        return &out.back();
    };
    for (const auto& a : actors) {
        // Any prefab type other than HUMAN or CREATURE falls through to the one-part prop.
        const SkeletonShape shape = a.prefab_type == ACTOR_PREFAB_TYPE::HUMAN      ? SkeletonShape::HUMANOID
                                    : a.prefab_type == ACTOR_PREFAB_TYPE::CREATURE ? SkeletonShape::CREATURE
                                                                                   : SkeletonShape::PROP;
        // The first row to name a prefab decides its shape and height. If two rows share one with
        // heights 180 and 240, the skeleton is built for 180.
        add({a.prefab, "Prefab/Actor", shape, a.height, a.collider_radius, {}});
    }
    // Other players enter the town on the dummy body until their job's own template takes its place; it has the
    // character's slots so it can be dressed.
    add({"c_dummy", "Prefab/Actor", SkeletonShape::HUMANOID, 0, 0, {}});
    for (const auto& p : projectiles) {
        // The flying state plays "idle0"; the row's own names come first.
        if (SkeletonRecipe* r = add({p.prefab_name, "Prefab/Projectile", SkeletonShape::EFFECT, 0, p.collider_radius, {}})) {
            // A row with names "fly", "fly" and an empty one ends up with "fly" and "idle0". A
            // later row with the same prefab gets null from add, so its clip names are not merged
            // in.
            for (const std::string& name : p.animation_names) AddClip(r->clips, name);
            AddClip(r->clips, "idle0");
        }
    }
    for (const auto& a : areas) {
        if (SkeletonRecipe* r = add({a.prefab_name, "Prefab/AreaEffect", SkeletonShape::EFFECT, 0, a.collider_radius, {}})) {
            for (const std::string& name : a.animation_names) AddClip(r->clips, name);
            // Added even when the row leaves them out; BuildEffect gives these two names their
            // grow and shrink movements.
            AddClip(r->clips, "start");
            AddClip(r->clips, "end");
        }
    }
    for (const auto& e : effects) {
        // Items of other resource types get no skeleton. The merging loop at the end applies the
        // same test and must stay in step with it.
        if (e.resource_type != RESOURCE_TYPE::EFFECT) continue;
        if (SkeletonRecipe* r = add({e.file_name, "Prefab/VisualEffect", SkeletonShape::EFFECT, 0, 0, {}}))
            for (const std::string& name : e.animation_names) AddClip(r->clips, name);
    }
    // A town building stands a little over twice a character's height.
    for (const auto& b : buildings) add({b.prefab_name, "Prefab/Building", SkeletonShape::PROP, 400, 0, {}});
    // A visual effect named by more than one item plays every item's clips.
    for (const auto& e : effects) {
        // Runs once the list is complete and adds by folder and name, because add turns away the
        // second item of a file. If one item lists "a" and another "a" and "b", the recipe ends
        // with "a" and "b"; going over the first item again changes nothing.
        if (e.resource_type != RESOURCE_TYPE::EFFECT || e.file_name.empty()) continue;
        for (SkeletonRecipe& r : out)
            if (r.folder == "Prefab/VisualEffect" && r.name == e.file_name)
                for (const std::string& name : e.animation_names) AddClip(r.clips, name);
    }
    return true;
}

engine::SkeletonDataPtr BuildSkeleton(const SkeletonRecipe& recipe) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->SetName(recipe.name);
    // The remainder gives a whole hue from 0 to 359, which is in the range Hsv expects.
    const Palette palette{static_cast<float>(NameHash(recipe.name) % 360)};
    switch (recipe.shape) {
    case SkeletonShape::HUMANOID:
        // A table height of 270 gives 270 / 180 = 1.5, and a height of 0 or less keeps the plan's
        // own size. The casts matter: dividing the integers would cut 1.5 down to 1.
        BuildHumanoid(*data, palette,
                      recipe.height > 0 ? static_cast<float>(recipe.height) / static_cast<float>(kHumanoidHeight) : 1);
        break;
    case SkeletonShape::CREATURE:
        // Measured against the blob's own 120, so the same table height scales a creature more
        // than a humanoid: 180 gives 1.5 here and 1 there.
        BuildCreature(*data, palette,
                      recipe.height > 0 ? static_cast<float>(recipe.height) / static_cast<float>(kCreatureHeight) : 1);
        break;
    case SkeletonShape::PROP:
        // The town buildings' height of 400 gives a scale of 4.
        BuildProp(*data, palette, recipe.height > 0 ? static_cast<float>(recipe.height) / 100.0f : 1);
        break;
    case SkeletonShape::EFFECT: BuildEffect(*data, palette, recipe); break;
    }
    return data;
}

// For the dummy body this gives Prefab/Actor/c_dummy/c_dummy.skel. The path is relative, so the
// caller has to put its resources root in front.
std::filesystem::path SkeletonFilePath(const SkeletonRecipe& recipe) {
    return std::filesystem::path(recipe.folder) / recipe.name / (recipe.name + ".skel");
}

} // namespace pack
