// Placeholder world art for the sample game: costume part sprites, background and tile templates with their layer
// textures. Each part and each layer gets its own look, so a picture shows dressing and ordering apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/resources/AssetBundleType.h"
#include "engine/anim/SkeletonFwd.h"

namespace pack {

/// One generated file: where it goes below a resources root, what it holds, and the bundle it ships in.
struct ArtFile {
    std::filesystem::path path;
    std::string bytes;
    std::string bundle;
    AssetBundleType type = AssetBundleType::Prefab;
};

/// Background names the worlds spawn besides the stage rows' `bg_name`s.
inline constexpr const char* FixedBackgrounds[] = {"bg_tower", "bg_arena", "Town"};
/// The one tile template the tile system spawns.
inline constexpr const char* TileName = "Forest00";

/// A sprite for every part of the VisualCostume table, sized like the slot's template attachment in `humanoid` (the
/// skeleton the parts are dressed on) at the costume systems' pixels per unit, each in the bundle its path names.
/// Parts whose slot has no template attachment there are left out. False with `error` when a table cannot be read.
bool MakeCostumePartArt(const std::filesystem::path& tables, const engine::SkeletonData& humanoid,
                        std::vector<ArtFile>& out, std::string& error);

/// Every background the stage and idle-stage tables name and the fixed ones, and the tile: one template each
/// (Prefab/Bg/<name>/<name>.json, Prefab/Tile/<name>/<name>.json) with its layer textures (Texture/Bg/<name>/...),
/// template and textures in bundles of the background's name. Far 0.9, middle 0.7, near 0.4, terrain and tile edge 0.
bool MakeBackgroundArt(const std::filesystem::path& tables, std::vector<ArtFile>& out, std::string& error);

} // namespace pack
