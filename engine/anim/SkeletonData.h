// SkeletonData: the shared, loaded description of a skeleton: bones, slots, skins, events and animations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/SkeletonFwd.h"
#include "engine/assets/Fwd.h"
#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace engine {

/// A bone's setup pose relative to its parent: position, rotation (degrees) and scale.
struct BoneData {
    int index = 0;
    std::string name;
    /// Index of the parent bone, which always comes earlier; -1 for the root.
    int parent = -1;
    float length = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

/// A slot: a place on a bone that shows one attachment at a time, in draw order.
struct SlotData {
    int index = 0;
    std::string name;
    int boneIndex = 0;
    Color color;
    /// The attachment shown in the setup pose; empty shows nothing. Changing it changes the setup pose of every
    /// skeleton made from this data (costumes and the hurt face rely on that).
    std::string attachmentName;
};

/// An event a timeline can fire, with its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// Made once per skeleton asset and shared (by std::shared_ptr) by every skeleton and animation state made from
/// it. Every bone and slot is added before the first skeleton is made from it (skeletons point at them); slot
/// setup attachment names and skins may be changed by the game afterwards. Names are unique within each kind.
class SkeletonData {
public:
    /// Name of the skin that holds every attachment the setup pose and the animations name.
    static constexpr std::string_view DefaultSkinName = "default";

    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    /// Reads our JSON format (see SkeletonJson.h); never throws.
    static Result<SkeletonDataPtr> FromJson(std::string_view text, std::string_view origin);
    /// Reads a skeleton asset (".skel"); an error for other kinds.
    static Result<SkeletonDataPtr> FromAsset(const AssetPtr& asset);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// Adds a bone; its parent must be an earlier bone (or -1). Returns its index.
    int AddBone(BoneData bone);
    /// Adds a slot on an existing bone; its place is the end of the draw order. Returns its index.
    int AddSlot(SlotData slot);
    void AddSkin(SkinPtr skin);
    void AddEvent(EventData event);
    void AddAnimation(std::shared_ptr<const Animation> animation);

    const std::vector<BoneData>& Bones() const { return _bones; }
    const BoneData* FindBone(std::string_view name) const;
    /// -1 when there is none.
    int FindBoneIndex(std::string_view name) const;

    /// In setup draw order.
    const std::vector<SlotData>& Slots() const { return _slots; }
    SlotData* FindSlot(std::string_view name);
    const SlotData* FindSlot(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    /// The slot of that index, or null.
    SlotData* SlotAt(int index);

    const std::vector<SkinPtr>& Skins() const { return _skins; }
    SkinPtr FindSkin(std::string_view name) const;
    /// The skin named "default", or null.
    const SkinPtr& DefaultSkin() const { return _defaultSkin; }

    const std::vector<EventData>& Events() const { return _events; }
    const EventData* FindEvent(std::string_view name) const;

    /// In authored order.
    const std::vector<std::shared_ptr<const Animation>>& Animations() const { return _animations; }
    /// The animation of exactly that name, or null.
    std::shared_ptr<const Animation> FindAnimation(std::string_view name) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    static int Lookup(const NameIndex& index, std::string_view name);

    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<SkinPtr> _skins;
    SkinPtr _defaultSkin;
    std::vector<EventData> _events;
    std::vector<std::shared_ptr<const Animation>> _animations;
    NameIndex _boneIndex;
    NameIndex _slotIndex;
    NameIndex _skinIndex;
    NameIndex _eventIndex;
    NameIndex _animationIndex;
};

} // namespace engine
