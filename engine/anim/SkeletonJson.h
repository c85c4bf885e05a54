// Our skeleton file format (".skel", AssetExtension::Skeleton; JSON): what it holds, its reader (SkeletonData::FromJson) and its writer.
//
// One JSON object:
//   "format": 1                      the format version (required)
//   "name": text                     the skeleton's name (else the asset's name)
//   "bones": [bone...]               parents before children; the first bone is the root and the only one
//                                    without a parent
//       {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"}
//   "slots": [slot...]               in setup draw order
//       {"name", "bone", "color", "attachment"}        "attachment": the setup attachment's name ("" or absent:
//                                                     nothing)
//   "skins": [skin...]               "default" holds what the setup pose and the animations name
//       {"name", "attachments": [{"slot", "name", "type": "region", "path", "x", "y", "rotation", "scaleX",
//                                 "scaleY", "width", "height", "color"}...]}
//   "events": [{"name", "int", "float", "string"}...]
//   "animations": [animation...]     in authored order
//       {"name", "duration",
//        "bones": [{"bone", "rotate": [{"time", "angle", "curve"}...],
//                           "translate": [{"time", "x", "y", "curve"}...], "scale": [{"time", "x", "y", "curve"}...]}...],
//        "slots": [{"slot", "attachment": [{"time", "name"}...]}...],      a name of "" or null shows nothing
//        "events": [{"time", "name", "int", "float", "string"}...]}       values default to the event's own
//
// Units: lengths in skeleton units (one scene unit: 100 world units), angles in degrees counter-clockwise, times
// in seconds, colours as "rrggbb" or "rrggbbaa" hex. Rotate keys add to the setup rotation, translate keys to the
// setup position, scale keys multiply the setup scale; "curve" is "linear" (default) or "stepped". Every key list
// is in ascending time; an animation lasts at least until its last key ("duration" can make it longer). Missing
// numbers take their defaults (0; 1 for scales; white for colours). Files are outside input: anything else (an
// unknown name, a wrong type, a non-finite number, keys out of order, a list above its limit) fails the read with
// a message naming the file and the place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonFwd.h"

namespace engine {

/// The version the reader accepts and the writer writes.
inline constexpr int SkeletonFormatVersion = 1;

/// Limits a file may not exceed (per skeleton, per skin, per timeline).
struct SkeletonJsonLimits {
    static constexpr size_t Bones = 1024;
    static constexpr size_t Slots = 1024;
    static constexpr size_t Skins = 256;
    static constexpr size_t AttachmentsPerSkin = 4096;
    static constexpr size_t Events = 1024;
    static constexpr size_t Animations = 1024;
    static constexpr size_t KeysPerTimeline = 65536;
    /// Event keys of one animation: each may be reported once per pass, up to AnimationState::MaxPassesPerUpdate
    /// passes in one update.
    static constexpr size_t EventKeysPerAnimation = 1024;
};

/// The file text of `data`, read back by SkeletonData::FromJson to equal data. Numbers are written in their
/// shortest form that reads back to the same float; defaults are left out; one bone, slot, attachment, event or
/// timeline per line.
std::string WriteSkeletonJson(const SkeletonData& data);

} // namespace engine
