// SdlPainter: executes a DrawList on an SDL renderer (rects, tinted and filled images, text, clips, placeholders).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/render/ClipRegion.h"
#include "engine/render/SdlMeshPainter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawCommand;
struct DrawList;
class FontLibrary;
class ISpriteSource;

/// Draws onto one SDL_Renderer of `width` x `height` logical pixels, keeping that renderer's textures: sprites
/// (until the source's version changes), text runs (dropped when unused for a while) and the placeholder texture.
/// Neither the renderer, the fonts nor the sprite source are owned.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, int width, int height, FontLibrary& fonts);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    /// Where sprite names find their pixels; nullptr draws every image as placeholder art.
    void SetSpriteSource(const ISpriteSource* sprites);
    /// Clears the target to `background`, then draws `list` in order.
    void Paint(const DrawList& list, Color background);
    /// Cached text textures now (tests watch the cache stay bounded).
    size_t CachedTextRuns() const { return _texts.size(); }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };
    struct SpriteEntry {
        SDL_Texture* texture = nullptr; // nullptr: no image, draw a placeholder
        int width = 0;
        int height = 0;
    };

    void Execute(const DrawCommand& command);
    void DrawRect(const DrawCommand& command, float alpha);
    void DrawImage(const DrawCommand& command, float alpha);
    void DrawTexturedQuad(SDL_Texture* texture, const DrawCommand& command, Color color, float alpha);
    void DrawPlaceholder(const DrawCommand& command, float alpha);
    void DrawText(const DrawCommand& command, float alpha);
    void DrawLabel(const std::string& text, float fontSize, bool bold, Rect rect, int alignment, Color color,
                   float alpha);
    const TextEntry* Text(const std::string& text, float fontSize, bool bold);
    const SpriteEntry& Sprite(const std::string& name);
    SDL_Texture* White();
    void DropSprites();
    void SweepTexts();

    SDL_Renderer* _renderer;
    int _width;
    int _height;
    FontLibrary& _fonts;
    const ISpriteSource* _sprites = nullptr;
    uint64_t _spriteVersion = 0;
    ClipStack _clips;
    std::unordered_map<std::string, TextEntry> _texts;
    std::unordered_map<std::string, SpriteEntry> _spriteCache;
    SDL_Texture* _white = nullptr;
    int64_t _frame = 0;
    bool _warnedUnbalanced = false;
    SdlMeshPainter _meshes{_renderer};
};

} // namespace engine
