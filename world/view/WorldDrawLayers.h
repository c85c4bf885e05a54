// WorldDrawLayers: the sorting layers of the game's world, back to front, for the world drawing.
#pragma once

#include "engine/render/WorldDraw.h"

/// Backgrounds behind everything; actors without a layer of their own ("Default") behind the town's buildings,
/// the town's characters in front of them, effects on top.
inline engine::WorldSortingLayers WorldDrawLayers() { return {{"Bg", "Default", "Building", "Actor", "Effect"}}; }
