// Skeleton data: building the bone, slot, skin, event and animation lists and looking them up by name.
#include "engine/anim/SkeletonData.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Skin.h"

namespace engine {

// Keeps each kind of part in a list in the order added, beside a map from name to list position.
// The Add methods append and record the position; the Find methods go through Lookup, whose -1 for
// an unknown name becomes null where a pointer is returned. Bones go in before their children and
// before the slots on them, as the asserts demand. Pointers into the bone, slot and event lists
// hold until the next add of that kind, which may move the list.
int SkeletonData::Lookup(const NameIndex& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

int SkeletonData::AddBone(BoneData bone) {
    const int index = static_cast<int>(_bones.size());
    // This order lets a skeleton build its bones and compute their transforms in one forward pass.
    ENGINE_ASSERT(bone.parent < index && bone.parent >= -1, "a bone's parent comes before it");
    bone.index = index;
    // The name is copied before the bone is moved away. emplace keeps an existing entry, so with a
    // repeated name the lookup still finds the first bone.
    _boneIndex.emplace(bone.name, index);
    _bones.push_back(std::move(bone));
    return index;
}

int SkeletonData::AddSlot(SlotData slot) {
    const int index = static_cast<int>(_slots.size());
    ENGINE_ASSERT(slot.boneIndex >= 0 && slot.boneIndex < static_cast<int>(_bones.size()), "a slot sits on a bone");
    slot.index = index;
    _slotIndex.emplace(slot.name, index);
    _slots.push_back(std::move(slot));
    return index;
}

void SkeletonData::AddSkin(SkinPtr skin) {
    if (!skin) return;
    _skinIndex.emplace(skin->Name(), static_cast<int>(_skins.size()));
    // Kept on its own so that the fallback lookup of attachments needs no search by name.
    if (skin->Name() == DefaultSkinName) _defaultSkin = skin;
    _skins.push_back(std::move(skin));
}

void SkeletonData::AddEvent(EventData event) {
    _eventIndex.emplace(event.name, static_cast<int>(_events.size()));
    _events.push_back(std::move(event));
}

void SkeletonData::AddAnimation(std::shared_ptr<const Animation> animation) {
    if (!animation) return;
    _animationIndex.emplace(animation->Name(), static_cast<int>(_animations.size()));
    _animations.push_back(std::move(animation));
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
    const int i = Lookup(_boneIndex, name);
    return i < 0 ? nullptr : &_bones[static_cast<size_t>(i)];
}

int SkeletonData::FindBoneIndex(std::string_view name) const { return Lookup(_boneIndex, name); }

// SlotAt turns the -1 of an unknown name into null.
SlotData* SkeletonData::FindSlot(std::string_view name) { return SlotAt(Lookup(_slotIndex, name)); }

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    const int i = Lookup(_slotIndex, name);
    return i < 0 ? nullptr : &_slots[static_cast<size_t>(i)];
}

int SkeletonData::FindSlotIndex(std::string_view name) const { return Lookup(_slotIndex, name); }

SlotData* SkeletonData::SlotAt(int index) {
    if (index < 0 || index >= static_cast<int>(_slots.size())) return nullptr;
    return &_slots[static_cast<size_t>(index)];
}

SkinPtr SkeletonData::FindSkin(std::string_view name) const {
    const int i = Lookup(_skinIndex, name);
    return i < 0 ? nullptr : _skins[static_cast<size_t>(i)];
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
    const int i = Lookup(_eventIndex, name);
    return i < 0 ? nullptr : &_events[static_cast<size_t>(i)];
}

std::shared_ptr<const Animation> SkeletonData::FindAnimation(std::string_view name) const {
    const int i = Lookup(_animationIndex, name);
    return i < 0 ? nullptr : _animations[static_cast<size_t>(i)];
}

} // namespace engine
