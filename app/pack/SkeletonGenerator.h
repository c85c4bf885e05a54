// Placeholder skeletons: which ones the sample tables name, and building each from a small description in code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFwd.h"

namespace pack {

/// The body plan a placeholder skeleton is built on.
enum class SkeletonShape : int {
    HUMANOID = 0, ///< players and human NPCs: every costume slot, weapon-class clips ("1hd_idle", "2hd_run", ...)
    CREATURE = 1, ///< monsters, bosses and creature NPCs: a blob with feet and an eye
    PROP = 2,     ///< objects: one part that idles
    EFFECT = 3,   ///< projectiles, area effects and visual effects: one glowing part and the clips the table names
};

/// One skeleton to make: its name (the template name the tables use), the resources folder its template lives in
/// ("Prefab/Actor"), its shape, its height in world units (the shape's own height when 0) or its size for effects,
/// and for effects the clips to give it.
struct SkeletonRecipe {
    std::string name;
    std::string folder;
    SkeletonShape shape = SkeletonShape::PROP;
    int height = 0;
    int radius = 0;
    std::vector<std::string> clips;
};

/// Every skeleton the tables in `tables` name: each distinct actor template (by prefab type) and the town's dummy
/// body "c_dummy", projectile and area
/// effect template, visual-effect item template with a file name and town building template; in table order, each
/// name once. False with
/// `error` set when a table cannot be read.
bool SkeletonRecipesFromTables(const std::filesystem::path& tables, std::vector<SkeletonRecipe>& out,
                               std::string& error);

/// Builds the skeleton of a recipe. The same recipe always gives the same data (colours come from the name).
engine::SkeletonDataPtr BuildSkeleton(const SkeletonRecipe& recipe);

/// Where the skeleton's file goes below a resources root: folder/name/name.skel.
std::filesystem::path SkeletonFilePath(const SkeletonRecipe& recipe);

} // namespace pack
