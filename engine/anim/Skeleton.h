// Skeleton: one posed instance of a SkeletonData, with its bones' world transforms, its slots and its skin.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/PoseHold.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonFwd.h"
#include "engine/base/Math.h"

namespace engine {

/// A bone's local pose: position relative to its parent, rotation in degrees, scale.
struct BonePose {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

/// A bone of a skeleton. The local pose is what animations and callers set; the world transform (a 2x2 matrix
/// a b / c d and a translation, in skeleton space) is computed from it by Skeleton::UpdateWorldTransform. When the
/// skeleton holds a pose still to be computed (Skeleton::BeginBonePose), every read or change of the local pose or
/// the world transform computes it first, so a reader sees what an eager pose would have given.
class Bone {
public:
    /// `skeleton` is the one whose bones this is (null for a bone on its own).
    Bone(const BoneData& data, Bone* parent, Skeleton* skeleton = nullptr)
        : _data(&data), _parent(parent), _skeleton(skeleton) {
        SetupPose();
    }

    const BoneData& Data() const { return *_data; }
    const std::string& Name() const { return _data->name; }
    Bone* Parent() const { return _parent; }

    BonePose& Pose() {
        Posed();
        return _pose;
    }
    const BonePose& Pose() const {
        Posed();
        return _pose;
    }
    void SetToSetupPose() {
        Posed();
        SetupPose();
    }
    /// Computes the world transform from the local pose and the parent's world transform (which must be current).
    void UpdateWorldTransform() {
        Posed();
        ComputeWorldTransform();
    }

    float WorldX() const { return Posed()._worldX; }
    float WorldY() const { return Posed()._worldY; }
    float A() const { return Posed()._a; }
    float B() const { return Posed()._b; }
    float C() const { return Posed()._c; }
    float D() const { return Posed()._d; }
    /// Direction of the bone's x axis in skeleton space, in degrees.
    float WorldRotationX() const;
    /// That direction seen from the parent's space (the root: skeleton space), in degrees.
    float WorldToLocalRotationX() const;
    /// A point of the bone's space in skeleton space.
    Vector2 LocalToWorld(Vector2 local) const;

private:
    friend class Skeleton;

    /// This bone after its skeleton's waiting pose, if any, was computed.
    const Bone& Posed() const;
    void SetupPose();
    void ComputeWorldTransform();

    const BoneData* _data;
    Bone* _parent;
    Skeleton* _skeleton;
    BonePose _pose;
    float _a = 1, _b = 0, _c = 0, _d = 1;
    float _worldX = 0, _worldY = 0;
};

/// A slot of a skeleton: the attachment it shows now and its colour.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(&data), _bone(&bone), _color(data.color) {}

    const SlotData& Data() const { return *_data; }
    const std::string& Name() const { return _data->name; }
    int Index() const { return _data->index; }
    Bone& GetBone() const { return *_bone; }
    Color& GetColor() { return _color; }
    const Color& GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// What the slot shows; null for nothing.
    const AttachmentPtr& GetAttachment() const { return _attachment; }
    void SetAttachment(AttachmentPtr attachment) { _attachment = std::move(attachment); }

private:
    const SlotData* _data;
    Bone* _bone;
    Color _color;
    AttachmentPtr _attachment;
};

/// Built in its setup pose with no skin of its own (attachments come from the data's default skin). Time only
/// moves when Update is called: nothing here reads a clock. Reading a bone may compute a waiting pose, so even
/// reads are for one thread at a time.
class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData& Data() const { return *_data; }
    const SkeletonDataPtr& DataPtr() const { return _data; }

    /// In data order; parents before children.
    std::span<Bone> Bones() { return _bones; }
    std::span<const Bone> Bones() const { return _bones; }
    Bone* RootBone() { return _bones.empty() ? nullptr : &_bones.front(); }
    Bone* FindBone(std::string_view name);
    std::span<Slot> Slots() { return _slots; }
    std::span<const Slot> Slots() const { return _slots; }
    Slot* FindSlot(std::string_view name);
    /// The slots in the order they are drawn (the setup order until changed).
    std::vector<Slot*>& DrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& DrawOrder() const { return _drawOrder; }

    /// World transforms of every bone from their local poses, parents first. With a pose waiting, nothing to do:
    /// computing it ends with the world transforms.
    void UpdateWorldTransform();

    /// Starts a pose of the bones that is computed only when one of them is first read or changed: the setup
    /// pose, then each animation added with AddToBonePose applied over it in order, then the world transforms;
    /// exactly what SetBonesToSetupPose, Animation::ApplyBones for each and UpdateWorldTransform give at that
    /// moment. A pose still waiting is dropped (the new one starts from the setup pose anyway). A skeleton posed
    /// every tick and read now and then so pays for the reads only.
    void BeginBonePose() {
        GiveBackHeld();
        _posePending = true;
        _poseSteps = 0;
    }
    /// Adds `animation` at `time` seconds into it to the waiting pose.
    void AddToBonePose(const std::shared_ptr<const Animation>& animation, float time) {
        GiveBackHeld();
        if (PoseTime* at = NextPoseStep(animation)) *at = PoseTime{time, false, false};
    }
    /// Adds `animation` after `trackTime` seconds of play (Animation::TimeAt) to the waiting pose; the time within
    /// it is worked out only if the pose is computed.
    void AddToBonePose(const std::shared_ptr<const Animation>& animation, float trackTime, bool loop) {
        GiveBackHeld();
        if (PoseTime* at = NextPoseStep(animation)) *at = PoseTime{trackTime, true, loop};
    }
    /// True while a pose begun by BeginBonePose is not computed yet.
    bool IsBonePosePending() const {
        GiveBackHeld();
        return _posePending;
    }
    /// Back to what the constructor makes of the same data: setup pose with its world transforms, no skin of its
    /// own, white, time 0. False (nothing changed) when the data's bones or slots no longer match this skeleton's.
    bool ResetAsBuilt();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    /// Every slot's colour and attachment (by its data's current setup attachment name) and the draw order back
    /// to the setup pose.
    void SetSlotsToSetupPose();

    const SkinPtr& GetSkin() const { return _skin; }
    /// Changes the skin. From no skin, each slot takes the new skin's attachment of its setup name; otherwise a slot
    /// showing an attachment of the old skin takes the new skin's attachment of the same name, if it has one. Null
    /// removes the skin (slots keep what they show).
    void SetSkin(SkinPtr skin);
    /// The skin of that name from the data; an empty name removes the skin. False when the data has no such skin.
    bool SetSkin(std::string_view skinName);
    /// The attachment for (slot, name): from the skin, else from the data's default skin; null when neither has it.
    AttachmentPtr GetAttachment(int slotIndex, std::string_view attachmentName) const;
    /// Shows `attachmentName` in the slot (empty: nothing). False when the slot or the attachment is missing.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    /// Tint of the whole skeleton; its alpha fades every slot.
    Color& GetColor() { return _color; }
    void SetColor(Color color) { _color = color; }
    /// Seconds the skeleton has been advanced by Update.
    float Time() const {
        GiveBackHeld();
        return _time;
    }
    void Update(float delta) {
        GiveBackHeld();
        _time += delta;
    }

private:
    friend class Bone;
    friend class AnimationState;

    /// Whoever holds this skeleton's quiet steps gives them back before anything reads or changes its time or pose.
    void GiveBackHeld() const {
        if (_hold) [[unlikely]]
            _hold->GiveBack();
    }

    /// When an animation of the waiting pose is applied: at `time` itself, or with `trackTime` at the animation's
    /// TimeAt(time, loop).
    struct PoseTime {
        float time = 0;
        bool trackTime = false;
        bool loop = false;
    };
    /// An animation of the waiting pose and when it is applied.
    struct PoseStep {
        std::shared_ptr<const Animation> animation;
        PoseTime at;
    };
    /// Where the next animation of the waiting pose goes, holding it; null without a waiting pose or an animation.
    /// A skeleton posed every tick adds the same one animation again and again: that costs a compare and no count.
    PoseTime* NextPoseStep(const std::shared_ptr<const Animation>& animation) {
        if (!_posePending || !animation) return nullptr;
        if (_poseSteps == 0 && _firstPoseStep.animation == animation) [[likely]] {
            _poseSteps = 1;
            return &_firstPoseStep.at;
        }
        return NextPoseStepSlow(animation);
    }
    PoseTime* NextPoseStepSlow(const std::shared_ptr<const Animation>& animation);
    PoseStep& PoseStepAt(size_t i) { return i == 0 ? _firstPoseStep : _morePoseSteps[i - 1]; }

    /// Computes the waiting pose.
    void PoseBones();

    // What every tick changes comes first, on a line of its own, so that a tick touches one line of the skeleton.
    alignas(64) float _time = 0;
    bool _posePending = false;
    size_t _poseSteps = 0;
    /// Who holds the quiet steps of this skeleton, if anyone (see PoseHold).
    PoseHold* _hold = nullptr;
    /// The waiting pose's animations: the first `_poseSteps` of them, the first one here (a skeleton mostly plays
    /// one track) and the others after it. The rest keep their animations only so that the next pose of the same
    /// animations takes no reference count.
    PoseStep _firstPoseStep;
    std::vector<PoseStep> _morePoseSteps;
    SkeletonDataPtr _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    SkinPtr _skin;
    Color _color;
};

inline const Bone& Bone::Posed() const {
    if (_skeleton && _skeleton->_posePending) [[unlikely]]
        _skeleton->PoseBones();
    return *this;
}

} // namespace engine
