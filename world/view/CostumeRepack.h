// CostumeRepack: the rectangle maths of repacking: a packed rectangle turned into an atlas region, and the packing of
// part textures into one atlas.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/anim/Attachment.h"
#include "engine/base/Math.h"

namespace engine {
class Texture2D;
}

/// Static, pure.
class CostumeRepack {
public:
    CostumeRepack() = delete;

    /// The region of a packed rectangle `uv` (x, y, width, height in 0..1, y counted from the bottom) on a page of
    /// `pageWidth` x `pageHeight` pixels, after the reference region it replaces: pixel rectangle flipped to count
    /// from the top and truncated, width and height exchanged for a rotated reference, untrimmed size and offsets
    /// scaled from the reference and rounded half to even. Id, name and rotation come from the reference; index -1;
    /// the texture coordinates are the rectangle's in this engine's top-left convention.
    static engine::AtlasRegion RegionFromPackedRect(const engine::Rect& uv, int pageWidth, int pageHeight,
                                                    const engine::AtlasRegion& reference);

    /// Where each texture went when packed, and the atlas size in the end.
    struct Packing {
        /// One per texture, in order: x, y, width, height in 0..1 of the final atlas, y counted from the bottom.
        std::vector<engine::Rect> rects;
        int width = 0;
        int height = 0;
        /// 1 when everything fit at full size; 1/2, 1/4... when the textures had to be shrunk to fit.
        float scale = 1;
    };
    /// Packs textures of the given pixel sizes `padding` pixels apart into at most `maxSize` square: rows of
    /// textures sorted tallest first, the atlas shrunk to the power-of-two width and height that hold them, and
    /// every texture halved again while they do not fit. A zero size takes no room.
    static Packing Pack(std::span<const engine::Vector2> sizes, int padding, int maxSize);
    /// The atlas of a packing: each texture copied to its rectangle (nearest pixel when shrunk); a null texture
    /// leaves its rectangle clear.
    static std::shared_ptr<engine::Texture2D> Blit(const Packing& packing,
                                                    std::span<const std::shared_ptr<const engine::Texture2D>> textures);
};
