// Skeleton instances: bone world transforms, the setup pose, skins and attachment lookup.
#include "engine/anim/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skin.h"

namespace engine {

namespace {
// Turns local bone poses into world transforms and decides what each slot shows. The constructor
// links bones and slots, applies the setup pose and computes the first transforms. Animations
// queued for a waiting pose are stored as steps, and PoseBones replays them over the setup pose
// when a bone is next needed. Steps kept by a holder are given back before a pose or reset uses
// them. Attachment lookups go through the current skin, then the data's default one.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
} // namespace

// Writes the raw pose without going through Posed(), so PoseBones can call it while it is
// computing.
void Bone::SetupPose() {
    _pose = BonePose{_data->x, _data->y, _data->rotation, _data->scaleX, _data->scaleY};
}

// Builds rotation times scale, then multiplies by the parent's matrix. With rotation 90, scaleX 2
// and scaleY 1, a root gets a=0, b=-1, c=2, d=0: its x axis points up at length 2. The parent's
// fields are read raw, so the parent must have been computed first.
void Bone::ComputeWorldTransform() {
    const float radians = _pose.rotation * kDegToRad;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    const float la = cos * _pose.scaleX;
    const float lb = -sin * _pose.scaleY;
    const float lc = sin * _pose.scaleX;
    const float ld = cos * _pose.scaleY;
    if (!_parent) {
        _a = la;
        _b = lb;
        _c = lc;
        _d = ld;
        _worldX = _pose.x;
        _worldY = _pose.y;
        return;
    }
    const Bone& p = *_parent;
    _a = p._a * la + p._b * lc;
    _b = p._a * lb + p._b * ld;
    _c = p._c * la + p._d * lc;
    _d = p._c * lb + p._d * ld;
    _worldX = p._a * _pose.x + p._b * _pose.y + p._worldX;
    _worldY = p._c * _pose.x + p._d * _pose.y + p._worldY;
}

float Bone::WorldRotationX() const {
    Posed();
    // Scale drops out of the angle unless it is negative, and the result wraps at 180: a rotation
    // of 270 reads as -90.
    return std::atan2(_c, _a) * kRadToDeg;
}

float Bone::WorldToLocalRotationX() const {
    Posed();
    if (!_parent) return WorldRotationX();
    const Bone& p = *_parent;
    // The world x axis (a, c) taken through the inverse of the parent's matrix. Only the determinant's sign
    // matters for the angle: a mirrored parent flips the direction it sees.
    const float sign = p._a * p._d - p._b * p._c < 0 ? -1.0f : 1.0f;
    // With a parent mirrored by scaleX -1 and a local rotation of 30, a is -0.87 and c is 0.5; the
    // sign turns both arguments positive and gives 30 again.
    return std::atan2(sign * (p._a * _c - p._c * _a), sign * (p._d * _a - p._b * _c)) * kRadToDeg;
}

Vector2 Bone::LocalToWorld(Vector2 local) const {
    Posed();
    return {local.x * _a + local.y * _b + _worldX, local.x * _c + local.y * _d + _worldY};
}

Skeleton::Skeleton(SkeletonDataPtr data) : _data(std::move(data)) {
    const auto& bones = _data->Bones();
    // Children keep pointers into this vector, so it must not reallocate while it fills. A parent
    // must also come before its children, as its element is addressed here.
    _bones.reserve(bones.size());
    for (const BoneData& b : bones)
        _bones.emplace_back(b, b.parent < 0 ? nullptr : &_bones[static_cast<size_t>(b.parent)], this);
    const auto& slots = _data->Slots();
    _slots.reserve(slots.size());
    for (const SlotData& s : slots) _slots.emplace_back(s, _bones[static_cast<size_t>(s.boneIndex)]);
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = _data->FindBoneIndex(name);
    return i < 0 || static_cast<size_t>(i) >= _bones.size() ? nullptr : &_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = _data->FindSlotIndex(name);
    return i < 0 || static_cast<size_t>(i) >= _slots.size() ? nullptr : &_slots[static_cast<size_t>(i)];
}

void Skeleton::UpdateWorldTransform() {
    if (_posePending) return;
    for (Bone& b : _bones) b.ComputeWorldTransform();
}

Skeleton::PoseTime* Skeleton::NextPoseStepSlow(const std::shared_ptr<const Animation>& animation) {
    // Step 0 lives in _firstPoseStep and step i in _morePoseSteps[i - 1]. With one step taken and
    // the vector empty, 1 > 0 appends the element that step 1 uses; otherwise an old element is
    // reused.
    if (_poseSteps > _morePoseSteps.size()) _morePoseSteps.emplace_back();
    PoseStep& step = PoseStepAt(_poseSteps++);
    if (step.animation != animation) step.animation = animation;
    // Points into storage that a later append may move, so the caller fills it in at once.
    return &step.at;
}

void Skeleton::PoseBones() {
    // What a holder stepped belongs to the pose.
    GiveBackHeld();
    // Cleared first: the bones read below must not start the pose again.
    _posePending = false;
    for (Bone& b : _bones) b.SetupPose();
    for (size_t i = 0; i < _poseSteps; ++i) {
        const PoseStep& step = PoseStepAt(i);
        // Track time is mapped into the animation here; a plain time is used as given.
        const float time = step.at.trackTime ? step.animation->TimeAt(step.at.time, step.at.loop) : step.at.time;
        step.animation->ApplyBones(*this, time);
    }
    for (Bone& b : _bones) b.ComputeWorldTransform();
}

bool Skeleton::ResetAsBuilt() {
    GiveBackHeld();
    // Checked before anything is reset, so a mismatch leaves skin, colour and pose alone.
    if (_bones.size() != _data->Bones().size() || _slots.size() != _data->Slots().size()) return false;
    // Dropped before the slots are set up, since GetAttachment would otherwise prefer this skin's
    // attachments.
    _skin.reset();
    _color = Color();
    _time = 0;
    // Everything below is set anew, so a waiting pose has nothing left to give.
    _posePending = false;
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    UpdateWorldTransform();
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    // A waiting pose is computed first: its world transforms stay until the next UpdateWorldTransform, as they
    // would have had it been computed eagerly.
    if (_posePending) PoseBones();
    for (Bone& b : _bones) b.SetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    _drawOrder.clear();
    for (Slot& s : _slots) {
        _drawOrder.push_back(&s);
        s.SetColor(s.Data().color);
        const std::string& name = s.Data().attachmentName;
        // A setup name found in neither skin also leaves the slot showing nothing.
        s.SetAttachment(name.empty() ? nullptr : GetAttachment(s.Index(), name));
    }
}

void Skeleton::SetSkin(SkinPtr skin) {
    if (skin == _skin) return;
    if (skin) {
        if (_skin) {
            for (const Skin::Entry& e : _skin->Entries()) {
                if (e.slotIndex < 0 || static_cast<size_t>(e.slotIndex) >= _slots.size()) continue;
                Slot& slot = _slots[static_cast<size_t>(e.slotIndex)];
                // Compares the attachment itself, not its name, so a slot showing something from
                // elsewhere keeps it.
                if (slot.GetAttachment() != e.attachment) continue;
                if (AttachmentPtr replacement = skin->GetAttachment(e.slotIndex, e.name)) slot.SetAttachment(replacement);
            }
        } else {
            for (Slot& slot : _slots) {
                const std::string& name = slot.Data().attachmentName;
                if (name.empty()) continue;
                // Replaces whatever the slot shows, even nothing; without a match the slot is left
                // as it is.
                if (AttachmentPtr a = skin->GetAttachment(slot.Index(), name)) slot.SetAttachment(std::move(a));
            }
        }
    }
    // Assigned last because the loop above still walks the old skin's entries.
    _skin = std::move(skin);
}

bool Skeleton::SetSkin(std::string_view skinName) {
    if (skinName.empty()) {
        // A typed null selects the SkinPtr overload instead of calling this one again.
        SetSkin(SkinPtr());
        return true;
    }
    SkinPtr skin = _data->FindSkin(skinName);
    if (!skin) return false;
    SetSkin(std::move(skin));
    return true;
}

AttachmentPtr Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (_skin)
        if (AttachmentPtr a = _skin->GetAttachment(slotIndex, attachmentName)) return a;
    const SkinPtr& fallback = _data->DefaultSkin();
    return fallback ? fallback->GetAttachment(slotIndex, attachmentName) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->SetAttachment(nullptr);
        return true;
    }
    AttachmentPtr a = GetAttachment(slot->Index(), attachmentName);
    // An unknown name leaves the slot's current attachment in place, unlike an empty one, which
    // clears it.
    if (!a) return false;
    slot->SetAttachment(std::move(a));
    return true;
}

} // namespace engine
