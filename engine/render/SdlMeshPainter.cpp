// SdlMeshPainter: SDL_RenderGeometry per run, with the texture cache keyed by the engine texture.
#include "engine/render/SdlMeshPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/render/SoftTriangle.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {
constexpr int64_t kUnusedFrames = 120;

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// What a run without a texture samples: the white pixel SDL is given for it.
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

// SDL refuses a whole call whose indices leave the vertices or do not make whole triangles; such a run is left to
// it, as are runs reading outside 0..1 of their texture.
bool RunDrawableOnCpu(const DrawMesh& mesh, const DrawMesh::Run& run, const std::vector<SDL_Vertex>& vertices) {
    if (run.indexCount % 3 != 0 || vertices.size() < 3) return false;
    for (uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i)
        if (mesh.indices[i] < 0 || static_cast<size_t>(mesh.indices[i]) >= vertices.size()) return false;
    for (const SDL_Vertex& v : vertices)
        if (!(v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1)) return false;
    return true;
}

// How SDL's software renderer goes through one call's triangles: a triangle that shares two corners with the one
// before, the two making an upright rectangle of one colour, is drawn with the one before as a rectangle copy;
// every other triangle on its own. `pair` < 0: the triangle at `first` alone; else the triangles at `pair` and
// `first` as one rectangle (offsets into the run's indices).
struct Step {
    uint32_t first = 0;
    int64_t pair = -1;
};

std::vector<Step> SdlSteps(const int* indices, uint32_t count, const std::vector<SDL_Vertex>& v) {
    std::vector<Step> steps;
    int prev[3] = {-1, -1, -1};
    uint32_t prevAt = 0;
    auto at = [&](int k) -> const SDL_Vertex& { return v[static_cast<size_t>(k)]; };
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
        int shared = 0;
        for (int k : prev) shared += (k == k0 || k == k1 || k == k2) ? 1 : 0;
        bool rectangle = shared == 2;
        int a = -1, b = -1, c = -1, c2 = -1;
        if (rectangle) {
            const float x0 = at(k0).position.x, y0 = at(k0).position.y, x1 = at(k1).position.x, y1 = at(k1).position.y;
            const float x2 = at(k2).position.x, y2 = at(k2).position.y;
            // The top-left and bottom-right corners of this triangle, its third corner and the other triangle's.
            if (x0 <= x1 && y0 <= y1) a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
            else a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
            if (x0 >= x1 && y0 >= y1) b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
            else b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
            c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
            c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
            const SDL_FPoint pa = at(a).position, pb = at(b).position;
            for (int k : {c, c2}) {
                const SDL_FPoint p = at(k).position;
                if (!((pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x))) rectangle = false;
            }
        }
        if (rectangle) {
            auto same = [&](int k) { return std::memcmp(&at(a).color, &at(k).color, sizeof(SDL_Color)) == 0; };
            rectangle = same(b) && same(c) && same(c2);
        }
        if (rectangle) {
            steps.push_back({i, static_cast<int64_t>(prevAt)});
            prev[0] = prev[1] = prev[2] = -1;
            continue;
        }
        if (prev[0] != -1) steps.push_back({prevAt, -1});
        prev[0] = k0, prev[1] = k1, prev[2] = k2;
        prevAt = i;
    }
    if (prev[0] != -1) steps.push_back({prevAt, -1});
    return steps;
}
} // namespace

SdlMeshPainter::~SdlMeshPainter() {
    for (auto& [key, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SdlMeshPainter::TextureOf(const std::shared_ptr<const Texture2D>& texture) {
    auto it = _textures.find(texture.get());
    // The same address may be a new texture once the old one is gone: the weak reference tells them apart.
    if (it != _textures.end() && it->second.source.lock() != texture) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
        it = _textures.end();
    }
    if (it == _textures.end()) {
        Entry entry;
        entry.source = texture;
        if (texture->Width() > 0 && texture->Height() > 0) {
            entry.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                              texture->Width(), texture->Height());
            if (entry.texture) {
                SDL_UpdateTexture(entry.texture, nullptr, texture->Rgba().data(), texture->Width() * 4);
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = _textures.emplace(texture.get(), entry).first;
    }
    it->second.lastUsed = _frame;
    return it->second.texture;
}

void SdlMeshPainter::Draw(const DrawMesh& mesh, SDL_Texture* white, const PixelRows* target) {
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const DrawMesh::Vertex& v : mesh.vertices)
        vertices.push_back({{v.position.x, v.position.y},
                            {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                            {v.uv.x, v.uv.y}});
    const auto vertexCount = static_cast<int>(vertices.size());
    // Whatever SDL still holds queued lands first, so the triangles keep their order.
    if (target) SDL_RenderFlush(_renderer);
    for (const DrawMesh::Run& run : mesh.runs) {
        if (run.indexCount == 0 || run.firstIndex + run.indexCount > mesh.indices.size()) continue;
        const int* indices = mesh.indices.data() + run.firstIndex;
        const bool textured = run.texture && run.texture->Width() > 0 && run.texture->Height() > 0 &&
                              run.texture->Rgba().size() >= static_cast<size_t>(run.texture->Width()) *
                                                                static_cast<size_t>(run.texture->Height()) * 4;
        if (target && (textured || !run.texture) && RunDrawableOnCpu(mesh, run, vertices)) {
            const RgbaTexture pixels = textured ? RgbaTexture{run.texture->Rgba().data(), run.texture->Width(),
                                                              run.texture->Height()}
                                                : RgbaTexture{kWhite, 1, 1};
            auto corner = [&](int index) {
                const SDL_Vertex& v = vertices[static_cast<size_t>(index)];
                return TriangleCorner{v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y,
                                      {v.color.r, v.color.g, v.color.b, v.color.a}};
            };
            for (const Step& step : SdlSteps(indices, run.indexCount, vertices)) {
                const uint32_t i = step.first;
                if (step.pair < 0 && BlendTriangle(*target, {0, 0, target->width, target->height}, pixels,
                                                   corner(indices[i]), corner(indices[i + 1]), corner(indices[i + 2])))
                    continue;
                SDL_Texture* texture = run.texture ? TextureOf(run.texture) : white;
                if (!texture) continue;
                if (step.pair < 0) {
                    SDL_RenderGeometry(_renderer, texture, vertices.data(), vertexCount, indices + i, 3);
                } else {
                    // The same two triangles in one call make the same rectangle.
                    const auto p = static_cast<uint32_t>(step.pair);
                    const int six[6] = {indices[p], indices[p + 1], indices[p + 2], indices[i], indices[i + 1], indices[i + 2]};
                    SDL_RenderGeometry(_renderer, texture, vertices.data(), vertexCount, six, 6);
                }
                SDL_RenderFlush(_renderer);
            }
            continue;
        }
        SDL_Texture* texture = run.texture ? TextureOf(run.texture) : white;
        if (!texture) continue;
        SDL_RenderGeometry(_renderer, texture, vertices.data(), vertexCount, indices, static_cast<int>(run.indexCount));
        if (target) SDL_RenderFlush(_renderer);
    }
}

void SdlMeshPainter::EndFrame() {
    ++_frame;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired() && _frame - it->second.lastUsed > kUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
