// SdlPainter: executes a DrawList on an SDL renderer (rects, tinted and filled images, text, clips, placeholders).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/render/ClipRegion.h"
#include "engine/render/SdlMeshPainter.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct DrawCommand;
struct DrawList;
class FontLibrary;
class ISpriteSource;

/// Draws onto one SDL_Renderer of `width` x `height` logical pixels, keeping that renderer's textures: sprites
/// (until the source's version changes), text runs and, on a software renderer, sprites stretched to the sizes
/// they are drawn at (both dropped when unused for a while), and the placeholder texture.
/// Neither the renderer, the fonts nor the sprite source are owned.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, int width, int height, FontLibrary& fonts);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    /// The surface a software renderer draws into; with one in 32-bit ARGB, blended fills, same-size copies and
    /// world meshes are blended here on the CPU, faster than the renderer's own. nullptr (the default) leaves all drawing to SDL.
    void SetTargetSurface(SDL_Surface* surface);
    /// Whether stretched images are filtered (a window) or take the nearest pixel (the default, so offscreen frames
    /// are the same whatever else the process opened). Applies to textures made from then on.
    void SetSmoothScaling(bool smooth) { _smooth = smooth; }
    /// Where sprite names find their pixels; nullptr draws every image as placeholder art.
    void SetSpriteSource(const ISpriteSource* sprites);
    /// Clears the target to `background`, then draws `list` in order.
    void Paint(const DrawList& list, Color background);
    /// Cached text textures now (tests watch the cache stay bounded).
    size_t CachedTextRuns() const { return _texts.size(); }
    /// Cached stretched sprites now (software renderer only; tests watch the cache stay bounded).
    size_t CachedStretches() const { return _stretches.size(); }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr; // with a target surface: the run's pixels, blended from here
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };
    struct SpriteEntry {
        SDL_Texture* texture = nullptr; // nullptr: no image, draw a placeholder
        SDL_Surface* pixels = nullptr;  // software renderer: the image, kept to stretch copies from (ARGB with a
                                        // target surface)
        int width = 0;
        int height = 0;
    };
    /// A sprite stretched to one drawn size: pixels with a target surface, a texture without; neither when it
    /// could not be made (drawn the plain way).
    struct StretchEntry {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        int64_t lastUsed = 0;
    };

    void Execute(const DrawCommand& command);
    void DrawRect(const DrawCommand& command, float alpha);
    void DrawImage(const DrawCommand& command, float alpha);
    /// `sprite`: where a software renderer may take a stretched copy of `texture` from (nullptr: never).
    void DrawTexturedQuad(SDL_Texture* texture, const SpriteEntry* sprite, const DrawCommand& command, Color color,
                          float alpha);
    void DrawPlaceholder(const DrawCommand& command, float alpha);
    void DrawText(const DrawCommand& command, float alpha);
    void DrawLabel(const std::string& text, float fontSize, bool bold, Rect rect, int alignment, Color color,
                   float alpha);
    const TextEntry* Text(const std::string& text, float fontSize, bool bold);
    const SpriteEntry& Sprite(const std::string& name);
    const StretchEntry& Stretched(const SpriteEntry& sprite, const std::string& name, const SDL_Rect& source,
                                  bool whole, int width, int height);
    /// Blends `pixels` (or its `part`) onto the target surface at (x, y) inside the current clip piece.
    void BlendOnTarget(SDL_Surface* pixels, const SDL_Rect* part, int x, int y, const SDL_Color& mod);
    SDL_Texture* White();
    /// Gives a texture just made the painter's blending and scaling.
    void Adopt(SDL_Texture* texture) const;
    void DropSprites();
    void SweepTexts();
    void SweepStretches(bool overBudget);

    SDL_Renderer* _renderer;
    int _width;
    int _height;
    FontLibrary& _fonts;
    const ISpriteSource* _sprites = nullptr;
    uint64_t _spriteVersion = 0;
    ClipStack _clips;
    PixelRect _clip; // the piece being drawn into now (the whole surface when unclipped)
    SDL_Surface* _target = nullptr;
    std::unordered_map<std::string, TextEntry> _texts;
    std::unordered_map<std::string, SpriteEntry> _spriteCache;
    std::unordered_map<std::string, StretchEntry> _stretches;
    size_t _stretchBytes = 0;
    bool _software = false; // blits on the CPU: stretching and blending at once is its slowest path
    bool _smooth = false;
    SDL_Texture* _white = nullptr;
    int64_t _frame = 0;
    bool _warnedUnbalanced = false;
    SdlMeshPainter _meshes{_renderer};
};

} // namespace engine
