// Forward declarations of the skeletal part of the animation module.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
// Names the skeletal types without defining them, so that headers which merely point or refer to
// them need no full definition. The enums state their underlying type, which makes them usable by
// value here and must match their definitions.
struct BoneData;
struct SlotData;
struct EventData;
struct Event;
struct AtlasPage;
struct AtlasRegion;
enum class AttachmentType : uint8_t;
enum class CurveType : uint8_t;
class Attachment;
class RegionAttachment;
class Skin;
class Animation;
class SkeletonData;
class Bone;
class Slot;
class Skeleton;
class TrackEntry;
class AnimationState;
class SkeletonRenderer;
struct SkeletonMesh;
class MaterialPropertyBlock;
using SkeletonDataPtr = std::shared_ptr<SkeletonData>;
using SkinPtr = std::shared_ptr<Skin>;
using AttachmentPtr = std::shared_ptr<Attachment>;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;
} // namespace engine
