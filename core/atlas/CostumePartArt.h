// CostumePartArt: placeholder art of a costume part sprite, made from its path so that pack and the run draw the same.
#pragma once

#include <string_view>

#include "engine/assets/Texture2D.h"

/// Static. The colour comes from the costume's folder (one costume, one colour), the pattern from its category
/// folder (body, chest, head...: stripes of a spacing of their own), so each part and each layer shows apart.
class CostumePartArt {
public:
    CostumePartArt() = delete;

    /// A `width` x `height` sprite (at least 1 x 1) with a dark outline.
    static engine::Texture2D Make(std::string_view spritePath, int width, int height);
};
