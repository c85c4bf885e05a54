// WorldDraw: the scene's skeleton meshes and sprites as screen-space triangles, sorted by layer and order, for a 2D view.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class SceneRuntime;
struct DrawList;

/// What the view shows: the scene point at the centre of the screen and half the visible height, in scene units.
struct WorldCamera {
    Vector2 center;
    float halfHeight = 6;
};

/// Sorting layer names, back to front. A layer not listed draws with "Default" (or first, without one).
struct WorldSortingLayers {
    std::vector<std::string> names{"Default"};
    int Rank(const std::string& name) const;
};

/// Adds one MESH command per visible skeleton mesh and sprite of the active scene objects to `list` (skeletons a
/// canvas shows through a SkeletonGraphic excepted), back to front:
/// by sorting layer, then sorting order, then scene order. Skeleton vertices go through their object's transform
/// (a facing turned half about the vertical axis mirrors them); the "_Color" property of a skeleton's applied block
/// tints it. Screen y grows downwards; `width` x `height` is the surface in pixels.
void AddWorldDraw(SceneRuntime& scenes, const WorldCamera& camera, const WorldSortingLayers& layers, int width,
                  int height, DrawList& list);

} // namespace engine
