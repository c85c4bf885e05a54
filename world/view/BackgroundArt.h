// BackgroundArt: placeholder background templates: five parallax layers of generated art per background name.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

/// Static. Used where the Bg pool holds no template of the name (the sample game ships none): the same name always
/// gives the same colours, each layer its own shape, so a picture shows the layers apart and scrolling.
class BackgroundArt {
public:
    BackgroundArt() = delete;

    /// Sorting layer of the backgrounds, drawn behind everything else.
    static constexpr std::string_view SortingLayer = "Bg";
    /// Width of one layer tile in scene units (the layers repeat after it).
    static constexpr float TileWidth = 24;

    /// A new object named `name` with a ParallaxBg, a StageBg and one child per layer (sprite renderer and
    /// parallax): far 0.9, middle 0.7, near 0.4, terrain and its tile edge 0.
    static engine::SceneObject* Make(std::string_view name);
};
