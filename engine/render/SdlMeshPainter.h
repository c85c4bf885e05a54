// SdlMeshPainter: draws DrawMesh triangles on an SDL renderer, keeping one SDL texture per engine texture it met.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/SoftBlend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawMesh;
class Texture2D;

/// Owned by a painter, for one SDL renderer. A texture is uploaded the first time SDL draws with it and kept while
/// its engine texture lives and is drawn now and then; textures neither alive nor drawn for a while are dropped.
class SdlMeshPainter {
public:
    explicit SdlMeshPainter(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlMeshPainter();
    SdlMeshPainter(const SdlMeshPainter&) = delete;
    SdlMeshPainter& operator=(const SdlMeshPainter&) = delete;

    /// Draws every run of `mesh`; `white` stands in for runs without a texture. With `target` (the pixels the
    /// software renderer draws into, 32-bit ARGB) the triangles are blended there on the CPU, the same pixels
    /// SDL would give, and SDL draws only the ones that code leaves to it.
    void Draw(const DrawMesh& mesh, SDL_Texture* white, const PixelRows* target = nullptr);
    /// Ends a frame: textures unused for long enough are released.
    void EndFrame();
    size_t CachedTextures() const { return _textures.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture2D> source;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };
    SDL_Texture* TextureOf(const std::shared_ptr<const Texture2D>& texture);

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture2D*, Entry> _textures;
    int64_t _frame = 0;
};

} // namespace engine
