// SdlMeshPainter: SDL_RenderGeometry per run, with the texture cache keyed by the engine texture.
#include "engine/render/SdlMeshPainter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {
constexpr int64_t kUnusedFrames = 120;

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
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

void SdlMeshPainter::Draw(const DrawMesh& mesh, SDL_Texture* white) {
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const DrawMesh::Vertex& v : mesh.vertices)
        vertices.push_back({{v.position.x, v.position.y},
                            {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                            {v.uv.x, v.uv.y}});
    const auto vertexCount = static_cast<int>(vertices.size());
    for (const DrawMesh::Run& run : mesh.runs) {
        if (run.indexCount == 0 || run.firstIndex + run.indexCount > mesh.indices.size()) continue;
        SDL_Texture* texture = run.texture ? TextureOf(run.texture) : white;
        if (!texture) continue;
        SDL_RenderGeometry(_renderer, texture, vertices.data(), vertexCount, mesh.indices.data() + run.firstIndex,
                           static_cast<int>(run.indexCount));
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
