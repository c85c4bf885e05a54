// BackgroundArt: generated layer textures (sky, hills, bushes, ground, edge) and the layer objects.
#include "world/view/BackgroundArt.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "world/view/ParallaxBg.h"

namespace {

using BG = ParallaxBg::BG_TYPE;

// The 32-bit FNV-1a hash, which gives the same value for a name in every run. The cast to uint8_t
// matters where char is signed: a byte above 127 would otherwise be sign-extended and change the
// upper bits. Overflow wraps, as the algorithm expects.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

struct LayerSpec {
    BG type;
    float speed;
    float bottom;  // scene units below the background's origin (the origin sits 4.5 above the ground)
    float height;
    int order;
    float shade;   // how bright the layer's colour is
    float waves;   // silhouette bumps per tile (0: a flat band)
};

constexpr LayerSpec kLayers[] = {
    {BG::FAR, 0.9f, -4.5f, 9.0f, 0, 1.0f, 0},
    {BG::MIDDLE, 0.7f, -4.5f, 4.5f, 1, 0.75f, 3},
    {BG::NEAR, 0.4f, -4.5f, 2.2f, 2, 0.55f, 7},
    {BG::TERRAIN, 0.0f, -7.0f, 2.5f, 3, 0.4f, 0},
    {BG::TERRAIN_TILE, 0.0f, -4.75f, 0.3f, 4, 0.25f, 24},
};

std::shared_ptr<const engine::Texture2D> LayerTexture(const LayerSpec& spec, uint32_t look) {
    constexpr int W = 192, H = 64;
    // Three bytes of `look` give red, green and blue, each from 90 to 217, so no channel is black
    // or saturated. The top bit of each byte is dropped: 0x00FF8010 gives 106, 90 and 217.
    const float hue[3] = {static_cast<float>(90 + (look & 0x7F)), static_cast<float>(90 + ((look >> 8) & 0x7F)),
                          static_cast<float>(90 + ((look >> 16) & 0x7F))};
    // Starts fully transparent, so pixels skipped above a silhouette need no writing.
    std::vector<uint8_t> rgba(static_cast<size_t>(W) * H * 4, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float fx = static_cast<float>(x) / W, fy = static_cast<float>(y) / H; // fy 0 at the top
            float fill = 1;
            if (spec.waves > 0) {
                // A silhouette whose top waves: the layer is clear above it.
                const float top = 0.35f + 0.25f * std::sin(fx * spec.waves * 6.2831853f);
                fill = fy >= top ? 1.0f : 0.0f;
            }
            if (fill <= 0) continue;
            // Only the far layer is shaded vertically, from 0.6 at the top to almost 1 at the
            // bottom.
            const float gradient = spec.type == BG::FAR ? 0.6f + 0.4f * fy : 1.0f;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::fmin(255.0f, hue[c] * spec.shade * gradient));
            p[3] = 255;
        }
    }
    auto texture = engine::Texture2D::FromRgba(W, H, std::move(rgba));
    return texture ? std::make_shared<engine::Texture2D>(std::move(*texture)) : nullptr;
}

} // namespace

engine::SceneObject* BackgroundArt::Make(std::string_view name) {
    engine::SceneObject* root = engine::SceneObject::Create(std::string(name));
    auto* parallaxBg = root->AddComponent<ParallaxBg>();
    auto* stageBg = root->AddComponent<StageBg>();
    const uint32_t look = Hash(name);
    for (const LayerSpec& spec : kLayers) {
        engine::SceneObject* layer = engine::SceneObject::Create(std::string(name) + "_layer_" +
                                                                 std::to_string(static_cast<int>(spec.type)));
        layer->SetParent(root, false);
        // With the pivot at the bottom centre, this position is the layer's lower edge, as the
        // table's `bottom` values assume.
        layer->GetTransform().SetLocalPosition({0, spec.bottom, 0});
        auto* sprite = layer->AddComponent<engine::SpriteRenderer>();
        // The offset gives the layers of one background different colours. For types one apart,
        // the red value shifts by 81 modulo 128, because 977 is 7 * 128 + 81.
        sprite->texture = LayerTexture(spec, look + static_cast<uint32_t>(spec.type) * 977u);
        sprite->size = {TileWidth, spec.height};
        sprite->pivot = {0.5f, 0};
        sprite->tiles = 5;
        sprite->SetSorting(std::string(SortingLayer), spec.order);
        auto* parallax = layer->AddComponent<Parallax>();
        parallax->_parallaxSpeed = spec.speed;
        // Both components on the root must learn of the layer under the same type: one gets its
        // parallax, the other its sprite.
        parallaxBg->SetParallax(spec.type, parallax);
        stageBg->SetSpriteRenderer(spec.type, sprite);
    }
    return root;
}
