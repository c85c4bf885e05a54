// WorldDraw: gathering renderers, the stable layer sort, and skeleton and sprite quads mapped to screen pixels.
#include "engine/render/WorldDraw.h"

#include <algorithm>
#include <memory>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SkeletonGraphic.h"

namespace engine {

// Turns the scene's skeletons and sprites into screen-space meshes in drawing order. AddWorldDraw
// gathers what is visible into items, with Rank turning each sorting layer name into a number, and
// sorts them back to front. It then builds one mesh per item, passing each vertex through the
// object's transform and then through a ScreenMap shared by the whole call. The items hold plain
// pointers to scene components and live only as long as the call.
int WorldSortingLayers::Rank(const std::string& name) const {
    // Stays 0, the first layer, unless "Default" is listed; an exact match returns before it is
    // used.
    int fallback = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
        if (names[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

namespace {

// One of the two pointers is set, the other null; AddWorldDraw picks the mesh builder by testing
// `skeleton`.
struct Item {
    int layer = 0;
    int order = 0;
    size_t sequence = 0;
    const SkeletonRenderer* skeleton = nullptr;
    const SpriteRenderer* sprite = nullptr;
};

class ScreenMap {
public:
    // Pixels per unit come from the height alone: 600 pixels at halfHeight 6 give 600 / 12 = 50.
    // The lower bound of 0.01 keeps a zero or negative halfHeight from dividing by zero or
    // flipping the picture.
    ScreenMap(const WorldCamera& camera, int width, int height)
        : _camera(camera), _width(static_cast<float>(width)), _height(static_cast<float>(height)),
          _ppu(static_cast<float>(height) / (2 * std::max(0.01f, camera.halfHeight))) {}
    Vector2 operator()(Vector3 p) const {
        // On an 800 x 600 surface at 50 pixels per unit, a point one unit right of and one above
        // the centre lands at (450, 250).
        return {(p.x - _camera.center.x) * _ppu + _width / 2, _height / 2 - (p.y - _camera.center.y) * _ppu};
    }
private:
    WorldCamera _camera;
    float _width, _height, _ppu;
};

std::shared_ptr<DrawMesh> SkeletonQuads(const SkeletonRenderer& renderer, const ScreenMap& map) {
    const Transform& transform = renderer.Owner().GetTransform();
    const Color tint = renderer.PropertyBlock().GetColor("_Color").value_or(Color::White());
    return SkeletonScreenMesh(
        renderer.Mesh(), [&](Vector2 p) { return map(transform.TransformPoint({p.x, p.y, 0})); }, tint);
}

std::shared_ptr<DrawMesh> SpriteQuads(const SpriteRenderer& sprite, const ScreenMap& map) {
    const Transform& transform = sprite.Owner().GetTransform();
    const int tiles = std::max(1, sprite.tiles);
    auto mesh = std::make_shared<DrawMesh>();
    const float left0 = -sprite.pivot.x * sprite.size.x;
    const float bottom = -sprite.pivot.y * sprite.size.y;
    const Rect& uv = sprite.uv;
    for (int t = 0; t < tiles; ++t) {
        // Integer division picks the middle copy: 3 tiles sit at offsets -1, 0, 1 and 4 tiles at
        // -2, -1, 0, 1.
        const float left = left0 + static_cast<float>(t - tiles / 2) * sprite.size.x;
        const Vector3 corners[4] = {{left, bottom, 0},
                                    {left, bottom + sprite.size.y, 0},
                                    {left + sprite.size.x, bottom + sprite.size.y, 0},
                                    {left + sprite.size.x, bottom, 0}};
        // Same order as the corners. Texture v grows downwards while scene y grows upwards, so the
        // bottom corners take uv.y + uv.height.
        const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y},
                                {uv.x + uv.width, uv.y + uv.height}};
        const auto base = static_cast<int>(mesh->vertices.size());
        for (int i = 0; i < 4; ++i)
            mesh->vertices.push_back({map(transform.TransformPoint(corners[i])), uvs[i], sprite.color});
        // Two triangles share the diagonal from corner 0 to corner 2; `base` moves the indices on
        // by 4 per tile.
        for (int i : {0, 1, 2, 2, 3, 0}) mesh->indices.push_back(base + i);
    }
    // All tiles share one texture, so a single run covers them: 3 tiles make 18 indices.
    mesh->runs.push_back({sprite.texture, 0, static_cast<uint32_t>(mesh->indices.size())});
    return mesh;
}

} // namespace

void AddWorldDraw(SceneRuntime& scenes, const WorldCamera& camera, const WorldSortingLayers& layers, int width,
                  int height, DrawList& list) {
    std::vector<Item> items;
    size_t sequence = 0;
    // Skeletons are numbered before sprites, so at equal layer and order a sprite draws over a
    // skeleton.
    for (const SkeletonRenderer* s : scenes.FindObjectsOfType<SkeletonRenderer>())
        if (s->Enabled() && s->IsMeshVisible() && !s->Owner().GetComponent<SkeletonGraphic>())
            items.push_back({layers.Rank(s->SortingLayer()), s->SortingOrder(), sequence++, s, nullptr});
    for (const SpriteRenderer* s : scenes.FindObjectsOfType<SpriteRenderer>())
        if (s->Enabled() && s->texture)
            items.push_back({layers.Rank(s->SortingLayer()), s->SortingOrder(), sequence++, nullptr, s});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    const ScreenMap map(camera, width, height);
    for (const Item& item : items) {
        std::shared_ptr<DrawMesh> mesh = item.skeleton ? SkeletonQuads(*item.skeleton, map) : SpriteQuads(*item.sprite, map);
        if (mesh && !mesh->runs.empty()) list.AddMesh(std::move(mesh));
    }
}

} // namespace engine
