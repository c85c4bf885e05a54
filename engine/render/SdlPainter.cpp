// Executing draw commands with SDL2: fills, textured geometry for fills and rotation, SDL_ttf text, clip pieces.
#include "engine/render/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SoftBlend.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

// Text runs unused this many frames give their texture back.
constexpr int64_t kTextIdleFrames = 120;
// Idle entries go only on these frames: a run last drawn on frame 1 survives the sweep at 120 (120
// - 120 = 0) and goes at 180 (180 - 120 = 60).
constexpr int64_t kSweepEvery = 60;
// Counted in entries and checked after the commands, so one busy frame may exceed it for a while.
constexpr size_t kTextCacheLimit = 4096;
// Stretched sprite copies: at most this many bytes in all (about eight full portrait frames), none larger than
// this many times the surface (beyond that the image is drawn the plain way, slowly but without the memory).
constexpr size_t kStretchBudgetBytes = size_t{64} << 20;
// For a 1080x1920 surface this allows 4,147,200 pixels, about 16.6 MB for one copy.
constexpr int64_t kStretchMaxSurfaces = 2;

// Rounds to the nearest byte, so 0.5 becomes 127.5 and then 128.
Uint8 To8(float v) {
    if (!(v > 0)) return 0; // also NaN
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// The clip piece's alpha scales only the alpha channel: 0.5 under a piece of 0.0625 gives 0.03125,
// which is byte 8.
SDL_Color ToSdl(Color c, float alpha) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a * alpha)}; }

// Execute drops commands that fail this, because casting NaN or infinity to int further down would
// be undefined.
bool Finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// A stable colour per sprite name, so the same missing sprite looks the same in every screenshot.
Color PlaceholderColor(const std::string& name) {
    // The hash relies on unsigned wraparound. Its three low bytes become red, green and blue
    // between 0.35 and 0.8, so no placeholder comes out black or white before tinting.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    auto channel = [&](int shift) { return 0.35f + 0.45f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1};
}

// Pixels a command can touch, for skipping clip pieces it cannot reach; empty for "draws nothing".
PixelRect CommandBounds(const DrawCommand& c) {
    // A rotated image stays inside the circle through its corners, whatever the angle. A 30x40
    // rectangle has a half diagonal of 25, so its box is 51 pixels wide, one of them spare for
    // rounding.
    if (c.kind == DrawCommandKind::IMAGE && c.rotation != 0) {
        if (!Finite(c.rect) || c.rect.width <= 0 || c.rect.height <= 0) return {};
        float r = std::sqrt(c.rect.width * c.rect.width + c.rect.height * c.rect.height) / 2;
        Vector2 m = c.rect.Center();
        return PixelRect::FromRect({m.x - r, m.y - r, 2 * r + 1, 2 * r + 1});
    }
    return PixelRect::FromRect(c.rect);
}

// Position in surface pixels plus texture coordinates; the single colour of the quad is added only
// when these become SDL vertices.
struct Vertex {
    float x, y, u, v;
};

} // namespace

// The font library is held by reference and has to outlive the drawing done here.
SdlPainter::SdlPainter(SDL_Renderer* renderer, int width, int height, FontLibrary& fonts)
    : _renderer(renderer), _width(width), _height(height), _fonts(fonts), _clips({0, 0, width, height}) {
    SDL_RendererInfo info{};
    // Decides whether CPU pixel copies of sprites are kept; a null renderer or a failed query
    // counts as not software.
    _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Has to run while the SDL renderer still exists, since destroying a renderer frees its textures
// as well.
SdlPainter::~SdlPainter() {
    for (auto& [key, entry] : _texts) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
    }
    DropSprites();
    if (_white) SDL_DestroyTexture(_white);
}

// Chooses between blending on the CPU straight into `surface` and leaving the drawing to SDL. A
// surface of another format or size, or a renderer that is not software, selects SDL without an
// error. The surface stays the caller's: nothing here frees it.
void SdlPainter::SetTargetSurface(SDL_Surface* surface) {
    // The blending code reads bytes as blue, green, red, alpha: ARGB words on a little-endian machine.
    bool usable = surface && _software && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                  std::endian::native == std::endian::little && surface->w == _width && surface->h == _height;
    // Setting the same target again must return early, or the caches would be rebuilt each time.
    if ((usable ? surface : nullptr) == _target) return;
    _target = usable ? surface : nullptr;
    // Cached pixels and textures are kept in the form the new mode draws from.
    DropSprites();
    for (auto& [key, entry] : _texts) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
    }
    _texts.clear();
}

// Cached entries are keyed by name alone, so they have to go when another source may give the same
// name other pixels. Recording the version here spares the next Paint a second drop.
void SdlPainter::SetSpriteSource(const ISpriteSource* sprites) {
    if (sprites == _sprites) return;
    _sprites = sprites;
    DropSprites();
    _spriteVersion = sprites ? sprites->Version() : 0;
}

// The stretched copies go together with the sprites because they were made from their pixels; the
// byte total restarts at zero to match the empty cache.
void SdlPainter::DropSprites() {
    for (auto& [name, entry] : _spriteCache) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
    }
    _spriteCache.clear();
    for (auto& [key, entry] : _stretches) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
    }
    _stretches.clear();
    _stretchBytes = 0;
}

// Runs one frame: refresh stale sprites, clear, execute the commands in list order, then trim the
// caches. The frame number goes up first because cache entries are stamped with it and the sweeps
// compare against it.
void SdlPainter::Paint(const DrawList& list, Color background) {
    ++_frame;
    if (_sprites && _sprites->Version() != _spriteVersion) {
        DropSprites();
        _spriteVersion = _sprites->Version();
    }
    _clips.Reset({0, 0, _width, _height});
    // `_clip` mirrors SDL's clip rectangle for the CPU blending, which writes to the surface
    // directly and is not limited by SDL's clip. The two have to change together.
    _clip = {0, 0, _width, _height};
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_Color bg = ToSdl(background, 1);
    SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(_renderer);
    // Blending is the standing draw mode while commands run. DrawRect leaves it for opaque fills
    // and has to restore it, since the placeholder outline sets no mode of its own.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.commands) Execute(command);
    // Logged once per painter, not per frame; the Reset at the start of the next Paint discards
    // the open regions.
    if (_clips.Depth() > 0 && !_warnedUnbalanced) {
        _warnedUnbalanced = true;
        Log::Warning("renderer: a draw list left clip regions open; they were closed at its end");
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Sweeping waits until the commands are done, so an entry handed out by Text or Stretched is
    // not erased while a draw still uses it.
    if (_frame % kSweepEvery == 0 || _texts.size() > kTextCacheLimit) SweepTexts();
    if (_frame % kSweepEvery == 0 || _stretchBytes > kStretchBudgetBytes)
        SweepStretches(_stretchBytes > kStretchBudgetBytes);
    _meshes.EndFrame();
}

// If one frame alone uses more runs than the limit, all of them stay, since each carries the
// current frame number, and the sweep repeats on the next frame.
void SdlPainter::SweepTexts() {
    // Past the limit, keep only this frame's runs; otherwise drop the ones idle for a while.
    int64_t keepFrom = _texts.size() > kTextCacheLimit ? _frame : _frame - kTextIdleFrames;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (it->second.lastUsed < keepFrom) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Over budget, copies not used in this frame go at once; otherwise those idle for more than 120
// frames go. Taking each entry's bytes off keeps `_stretchBytes` equal to the sum over the cache;
// failed entries carry 0.
void SdlPainter::SweepStretches(bool overBudget) {
    int64_t keepFrom = overBudget ? _frame : _frame - kTextIdleFrames;
    for (auto it = _stretches.begin(); it != _stretches.end();) {
        if (it->second.lastUsed < keepFrom) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
            _stretchBytes -= it->second.bytes;
            it = _stretches.erase(it);
        } else {
            ++it;
        }
    }
}

// Clip commands only change the clip stack and meshes go to their own painter. Rectangles, images
// and text are drawn once per visible clip piece with that piece's alpha.
void SdlPainter::Execute(const DrawCommand& command) {
    switch (command.kind) {
    case DrawCommandKind::PUSH_CLIP:
        _clips.Push(command.rect, command.clip, command.softness);
        return;
    case DrawCommandKind::POP_CLIP:
        // Pop leaves the stack unchanged when no region is open, so an extra close costs one
        // warning and nothing else. It shares its flag with the warning in Paint, so only the
        // first of the two is logged.
        if (!_clips.Pop() && !_warnedUnbalanced) {
            _warnedUnbalanced = true;
            Log::Warning("renderer: a draw list closed a clip region it never opened; ignored");
        }
        return;
    case DrawCommandKind::MESH:
        if (command.mesh) {
            // The rows are described afresh for each command, from the surface's current pixel
            // pointer and pitch.
            if (_target) {
                const PixelRows target{static_cast<uint8_t*>(_target->pixels), _target->w, _target->h, _target->pitch};
                _meshes.Draw(*command.mesh, White(), &target);
            } else {
                _meshes.Draw(*command.mesh, White());
            }
        }
        return;
    case DrawCommandKind::RECT:
    case DrawCommandKind::IMAGE:
    case DrawCommandKind::TEXT:
        break;
    default:
        return;
    }
    if (!Finite(command.rect)) return;
    bool textRun = command.kind == DrawCommandKind::TEXT;
    // Text gets the whole surface as its bounds because DrawLabel does not cut a run to its
    // rectangle: a long one sticks out, and skipping pieces by the rectangle would lose that part.
    PixelRect bounds = textRun ? PixelRect{0, 0, _width, _height} : CommandBounds(command);
    if (bounds.Empty()) return;

    auto draw = [&](float alpha) {
        if (command.kind == DrawCommandKind::RECT) DrawRect(command, alpha);
        else if (command.kind == DrawCommandKind::IMAGE) DrawImage(command, alpha);
        else DrawText(command, alpha);
    };
    // One pass without touching SDL's clip rectangle; `_clip` already covers the surface here.
    if (_clips.Unclipped()) {
        draw(1);
        return;
    }
    // The pieces do not overlap, so a translucent command is not blended twice on a pixel. An
    // image around a cutout in its middle is drawn four times, once for each band left.
    for (const ClipPiece& piece : _clips.Pieces()) {
        if (!textRun && PixelRect::Intersect(piece.rect, bounds).Empty()) continue;
        SDL_Rect r{piece.rect.x, piece.rect.y, piece.rect.w, piece.rect.h};
        SDL_RenderSetClipRect(_renderer, &r);
        _clip = piece.rect;
        draw(piece.alpha);
    }
    // Both clips go back to the whole surface, which the fast path and the next command count on.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clip = {0, 0, _width, _height};
}

void SdlPainter::DrawRect(const DrawCommand& command, float alpha) {
    SDL_Color c = ToSdl(command.color, alpha);
    if (c.a == 0) return;
    // Needs the target's pixels, so without a target translucent fills go through SDL below, as
    // opaque ones do in either case.
    if (_target && c.a < 255) {
        // The software renderer's own blended fill is several times slower; its rectangle truncates to whole
        // pixels the same way.
        SDL_RenderFlush(_renderer);
        // The casts cut towards zero: x 10.7 with width 20.9 fills the 20 pixels from 10 to 29.
        const Rect& f = command.rect;
        PixelRect area{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.width),
                       static_cast<int>(f.height)};
        BlendFill({static_cast<uint8_t*>(_target->pixels), _target->w, _target->h, _target->pitch}, area, _clip,
                  {c.r, c.g, c.b, c.a});
        return;
    }
    // An opaque fill replaces what is below: the plain fill is several times faster than blending at alpha 1.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r{command.rect.x, command.rect.y, command.rect.width, command.rect.height};
    SDL_RenderFillRectF(_renderer, &r);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// An entry without a texture stands for an unknown name or a failed load, and both are drawn as a
// placeholder.
void SdlPainter::DrawImage(const DrawCommand& command, float alpha) {
    const SpriteEntry& sprite = Sprite(command.sprite);
    if (sprite.texture) DrawTexturedQuad(sprite.texture, &sprite, command, command.color, alpha);
    else DrawPlaceholder(command, alpha);
}

// Draws a texture region in one of three ways, cheapest first: a CPU blend or copy at final size,
// SDL's scaled copy, or triangles for partial fills, flips and rotation. `sprite` is null when the
// texture is the white pixel, which has no CPU copy to blend from.
void SdlPainter::DrawTexturedQuad(SDL_Texture* texture, const SpriteEntry* sprite, const DrawCommand& command,
                                  Color color, float alpha) {
    SDL_Color c = ToSdl(color, alpha);
    if (c.a == 0) return;
    const Rect& r = command.rect;
    // Texture coordinates run from the image's top-left corner (0, 0) to its bottom-right (1, 1).
    float u0 = command.uv.x, v0 = command.uv.y;
    // A negative uv width or height makes the end smaller than the start, which mirrors the image.
    float u1 = command.uv.x + command.uv.width, v1 = command.uv.y + command.uv.height;
    if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1)) return;
    // A fill amount that is not finite counts as 0, so a partial fill with it draws nothing.
    float amount = std::isfinite(command.fillAmount) ? std::clamp(command.fillAmount, 0.0f, 1.0f) : 0.0f;
    FillKind fill = command.fill;
    // Unknown fill kinds from the data show the whole image instead of hiding it.
    if (fill != FillKind::HORIZONTAL && fill != FillKind::VERTICAL && fill != FillKind::RADIAL_360)
        fill = FillKind::NONE;
    if (fill != FillKind::NONE && amount <= 0) return;
    // A complete fill equals no fill, and treating it so lets it take the cheaper copy below.
    if (fill != FillKind::NONE && amount >= 1) fill = FillKind::NONE;
    float rotation = std::isfinite(command.rotation) ? command.rotation : 0.0f;

    if (fill == FillKind::NONE && rotation == 0) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
        // A source rectangle cannot have a negative size, so mirrored regions go on to the
        // triangles.
        bool flipped = u1 < u0 || v1 < v0;
        if (whole || !flipped) {
            // The modulation stays on the texture, which other commands share, so it is set before
            // each copy.
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            // On a 64-pixel-wide texture, u from 0.25 to 0.75 gives x 16 and width 32.
            SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                         static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                         static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                         static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
            SDL_FRect dst{r.x, r.y, r.width, r.height};
            // With smoothing on this is skipped, because the prepared copies are sampled by
            // nearest pixel and would look different.
            if (_software && !_smooth && sprite && sprite->pixels) {
                // The software renderer places a copy on the whole pixels its rectangle truncates to; a copy
                // already of that size is a plain blend, several times faster than stretching while blending.
                SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                            static_cast<int>(dst.h)};
                bool sameSize = whole ? at.w == tw && at.h == th : at.w == src.w && at.h == src.h;
                // A size below one pixel, such as a width of 0.8, truncates to 0 and draws
                // nothing.
                if (at.w <= 0 || at.h <= 0) return;
                if (sameSize && _target) {
                    BlendOnTarget(sprite->pixels, whole ? nullptr : &src, at.x, at.y, c);
                    return;
                }
                if (!sameSize) {
                    // The tint is left out of the stretched copy and applied at the draw, so one
                    // copy serves every colour and alpha. An entry with neither pixels nor texture
                    // falls through to SDL's scaled copy.
                    const StretchEntry& stretched = Stretched(*sprite, command.sprite, src, whole, at.w, at.h);
                    if (stretched.pixels && _target) {
                        BlendOnTarget(stretched.pixels, nullptr, at.x, at.y, c);
                        return;
                    }
                    if (stretched.texture) {
                        SDL_SetTextureColorMod(stretched.texture, c.r, c.g, c.b);
                        SDL_SetTextureAlphaMod(stretched.texture, c.a);
                        SDL_RenderCopy(_renderer, stretched.texture, nullptr, &at);
                        return;
                    }
                }
            }
            SDL_RenderCopyF(_renderer, texture, whole ? nullptr : &src, &dst);
            return;
        }
    }

    // Everything else is triangles: a sub-quad for linear fills, a fan for the radial one; then rotation.
    std::vector<Vertex> points;
    std::vector<int> indices;
    // Position and texture coordinate come from the same fractions, so a partial fill uncovers
    // part of the image instead of squeezing it all into a smaller area.
    auto at = [&](float fx, float fy) { // fx, fy: 0..1 across the rect, top-left origin
        points.push_back({r.x + fx * r.width, r.y + fy * r.height, u0 + fx * (u1 - u0), v0 + fy * (v1 - v0)});
    };
    // The indices assume `points` was empty, so this can be used only once per command.
    auto quad = [&](float x0, float y0, float x1, float y1) {
        at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1);
        indices = {0, 1, 2, 0, 2, 3};
    };
    if (fill == FillKind::NONE) {
        quad(0, 0, 1, 1);
    } else if (fill == FillKind::HORIZONTAL) {
        // At amount 0.25, origin 0 covers fractions 0 to 0.25 from the left; any other origin
        // covers 0.75 to 1.
        if (command.fillOrigin == 0) quad(0, 0, amount, 1);
        else quad(1 - amount, 0, 1, 1);
    } else if (fill == FillKind::VERTICAL) {
        if (command.fillOrigin == 0) quad(0, 1 - amount, 1, 1); // from the bottom
        else quad(0, 0, 1, amount);
    } else {
        // Clockwise from 12 o'clock on screen (y grows downwards); a vertex at every corner the sweep passes.
        const float pi = std::numbers::pi_v<float>;
        float end = amount * 2 * pi;
        float hw = r.width / 2, hh = r.height / 2;
        // Angle from 12 o'clock to the top-right corner: 45 degrees for a square, about 63.4 for
        // 200x100. The other corners follow by symmetry, at about 116.6, 243.4 and 296.6 for that
        // rectangle.
        float corner = std::atan2(hw, hh);
        float stops[] = {0, corner, pi - corner, pi + corner, 2 * pi - corner};
        auto edgePoint = [&](float angle) {
            // Follows the ray from the centre to whichever side it meets first. A ray parallel to
            // a pair of sides never meets them, so its distance becomes huge instead of a division
            // by zero; angle 0 lands on the top centre (0.5, 0).
            float dx = std::sin(angle), dy = -std::cos(angle);
            float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f,
                               std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
            at(0.5f + dx * t / std::max(r.width, 1e-6f), 0.5f + dy * t / std::max(r.height, 1e-6f));
        };
        at(0.5f, 0.5f);
        // Half a fill of a 200x100 image ends at 180 degrees: stops 0, 63.4 and 116.6 come before
        // it, then the end point, making three triangles around the centre. The strict comparison
        // avoids a doubled point when the end falls on a stop.
        for (float s : stops)
            if (s < end) edgePoint(s);
        edgePoint(end);
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    }
    if (rotation != 0) {
        // Counter-clockwise as the player sees it, which is a negative angle with y pointing down.
        float a = -rotation * std::numbers::pi_v<float> / 180.0f;
        // With rotation 90, cs is 0 and sn is -1, so a point to the right of the centre (1, 0)
        // moves to (0, -1), above it on screen. Texture coordinates stay as they are, so the
        // picture turns with its shape.
        float cs = std::cos(a), sn = std::sin(a);
        Vector2 m = r.Center();
        for (Vertex& p : points) {
            float dx = p.x - m.x, dy = p.y - m.y;
            p.x = m.x + dx * cs - dy * sn;
            p.y = m.y + dx * sn + dy * cs;
        }
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (const Vertex& p : points) vertices.push_back({{p.x, p.y}, c, {p.u, p.v}});
    // Geometry takes its colour from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Stands in for a sprite without a texture. Partial fills and rotated images reuse the quad path
// with the white pixel, so they keep the shape the real sprite would have.
void SdlPainter::DrawPlaceholder(const DrawCommand& command, float alpha) {
    SDL_Texture* white = White();
    if (!white) return;
    Color base = PlaceholderColor(command.sprite);
    Color tint = command.color;
    // Opacity comes from the tint alone, so an image faded by its command fades as a placeholder
    // too.
    Color fillColor{base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a};
    // The plain rectangle is a fill (far faster than stretching a texture) with an outline and a glyph.
    bool plain = (command.fill == FillKind::NONE || command.fillAmount >= 1) && command.rotation == 0;
    if (!plain) {
        DrawTexturedQuad(white, nullptr, command, fillColor, alpha);
        return;
    }
    DrawCommand flat;
    flat.rect = command.rect;
    flat.color = fillColor;
    DrawRect(flat, alpha);
    const Rect& r = command.rect;
    // Below 4 pixels on a side there is no room for an outline and an inside.
    if (r.width < 4 || r.height < 4) return;
    Color edge{fillColor.r * 0.55f, fillColor.g * 0.55f, fillColor.b * 0.55f, tint.a};
    SDL_Color e = ToSdl(edge, alpha);
    SDL_SetRenderDrawColor(_renderer, e.r, e.g, e.b, e.a);
    // One thirty-second of the shorter side, between 1 and 3 pixels: 60 gives 1.875, and from 96
    // on it stays 3.
    float t = std::clamp(std::min(r.width, r.height) / 32.0f, 1.0f, 3.0f);
    // The left and right strips leave out the corners, which belong to the top and bottom ones, so
    // a translucent outline is not blended twice there.
    SDL_FRect sides[4] = {{r.x, r.y, r.width, t},
                          {r.x, r.y + r.height - t, r.width, t},
                          {r.x, r.y + t, t, r.height - 2 * t},
                          {r.x + r.width - t, r.y + t, t, r.height - 2 * t}};
    SDL_RenderFillRectsF(_renderer, sides, 4);
    // No text: a name written over the image reads as a fault. An icon-shaped image gets a diamond in a lighter
    // shade in its middle, which marks it as a stand-in; a wide or tall one (a button, a band, a panel), where a
    // caption usually lies, and an image without a sprite name stay a plain framed fill.
    if (command.sprite.empty() || std::max(r.width, r.height) > 1.5f * std::min(r.width, r.height)) return;
    const float side = std::min(r.width, r.height) * 0.34f;
    // The diamond therefore needs a shorter side of about 18 pixels: 17 gives 5.78 and none is
    // drawn.
    if (side < 6) return;
    DrawCommand glyph;
    glyph.rect = {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
    // A square turned by 45 degrees is the diamond; its width is then about 0.48 of the image's
    // shorter side, so it stays inside the frame.
    glyph.rotation = 45;
    // Moves a channel 45% of the way to 1, so 0.4 becomes 0.67 and the result stays lighter than
    // the fill for any channel below 1.
    const auto lighter = [](float v) { return v + (1 - v) * 0.45f; };
    DrawTexturedQuad(white, nullptr, glyph, {lighter(fillColor.r), lighter(fillColor.g), lighter(fillColor.b), tint.a}, alpha);
}

void SdlPainter::DrawText(const DrawCommand& command, float alpha) {
    DrawLabel(command.text, command.fontSize, command.bold, command.rect, static_cast<int>(command.alignment),
              command.color, alpha);
}

// Places one cached text run in the rectangle at its natural size, with no wrapping, scaling or
// cutting.
void SdlPainter::DrawLabel(const std::string& text, float fontSize, bool bold, Rect rect, int alignment, Color color,
                           float alpha) {
    SDL_Color c = ToSdl(color, alpha);
    if (c.a == 0) return;
    const TextEntry* entry = Text(text, fontSize, bold);
    if (!entry) return;
    if (alignment < 0 || alignment > 8) alignment = 0;
    // The nine alignments are a 3x3 grid read row by row: 5 gives column 2 and row 1, the right
    // edge at middle height. Values outside 0 to 8 have become the top-left one.
    int column = alignment % 3, row = alignment / 3;
    float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    // Column 0, 1 or 2 takes none, half or all of the free width. With text wider than its
    // rectangle that is negative: 120 pixels centred in 100 start 10 to the left.
    float x = rect.x + (rect.width - w) * 0.5f * static_cast<float>(column);
    float y = rect.y + (rect.height - h) * 0.5f * static_cast<float>(row);
    // Whole pixels keep glyph edges crisp.
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry->width, entry->height};
    if (entry->pixels) {
        BlendOnTarget(entry->pixels, nullptr, dst.x, dst.y, c);
        return;
    }
    SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry->texture, c.a);
    SDL_RenderCopy(_renderer, entry->texture, nullptr, &dst);
}

// Returns the cached picture of a run, rendering it on first use, or nullptr when there is nothing
// to draw. The entry belongs to the cache, and SweepTexts may free it once the frame is over.
const SdlPainter::TextEntry* SdlPainter::Text(const std::string& text, float fontSize, bool bold) {
    // SDL_ttf stops at a NUL byte; draw what it would.
    std::string_view run(text.data(), std::min(text.size(), text.find('\0')));
    if (run.empty()) return nullptr;
    // The key uses the rounded size, so runs at 15.6 and 16.2 share one texture.
    int px = FontLibrary::PixelSize(fontSize);
    std::string key;
    key.reserve(run.size() + 8);
    // Only digits and one letter follow the last separator, so even a text that contains the
    // separator cannot produce another run's key.
    key.append(run).push_back('\x1f');
    key.append(std::to_string(px)).push_back(bold ? 'b' : 'r');
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.lastUsed = _frame;
        // A run that failed is remembered without a texture, so it is not rendered again each
        // frame while it stays in use.
        return it->second.texture ? &it->second : nullptr;
    }
    TextEntry entry;
    entry.lastUsed = _frame;
    if (TTF_Font* font = _fonts.Font(fontSize, bold)) {
        std::string owned(run);
        // Rendered in white so that colour modulation can give any tint; colour is therefore not
        // part of the key.
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255})) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            if (_target && entry.texture)
                entry.pixels = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                   ? surface
                                   : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            // The surface is freed unless it became the entry's own pixels, in which case the
            // cache frees it later.
            if (entry.pixels != surface) SDL_FreeSurface(surface);
            if (entry.texture) Adopt(entry.texture);
        }
    }
    auto& stored = _texts[std::move(key)] = entry;
    return stored.texture ? &stored : nullptr;
}

// Looks a sprite up in the cache, then in the source. Failures are stored as well, so a missing or
// broken sprite is looked up and logged once until DropSprites empties the cache.
const SdlPainter::SpriteEntry& SdlPainter::Sprite(const std::string& name) {
    if (auto it = _spriteCache.find(name); it != _spriteCache.end()) return it->second;
    SpriteEntry entry;
    std::optional<SpriteImage> image = _sprites ? _sprites->Find(name) : std::nullopt;
    if (image) {
        SDL_Surface* surface = nullptr;
        if (!image->rgba.empty()) {
            // The surface is laid directly over these bytes with no size of its own to check, so
            // the count has to match exactly: 16x16 needs 1024.
            if (image->width > 0 && image->height > 0 &&
                image->rgba.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
                surface = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                                             image->width * 4, SDL_PIXELFORMAT_RGBA32);
            } else {
                Log::Warning("renderer: sprite '" + name + "' has " + std::to_string(image->rgba.size()) +
                             " bytes for " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                             "; drawn as a placeholder");
            }
        } else if (!image->pngPath.empty()) {
            surface = IMG_Load(image->pngPath.c_str());
            if (!surface)
                Log::Warning("renderer: sprite '" + name + "': cannot read '" + image->pngPath + "' (" +
                             IMG_GetError() + "); drawn as a placeholder");
        }
        if (surface) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            // A surface made over the image's pixels needs its own copy to outlive them; the target surface's
            // blending reads ARGB.
            if (_target && entry.texture) entry.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            else if (_software && entry.texture)
                entry.pixels = image->rgba.empty() ? surface : SDL_DuplicateSurface(surface);
            // A loaded PNG's surface may itself be the kept copy; in the other cases it is a
            // temporary and goes here.
            if (entry.pixels != surface) SDL_FreeSurface(surface);
            if (entry.texture) Adopt(entry.texture);
        }
    }
    return _spriteCache[name] = entry;
}

// Returns a copy of the sprite, or of its `source` part, already scaled to width x height, from
// the cache if possible. The result is pixels with a target surface and a texture without one; an
// empty entry tells the caller to draw the plain way.
const SdlPainter::StretchEntry& SdlPainter::Stretched(const SpriteEntry& sprite, const std::string& name,
                                                     const SDL_Rect& source, bool whole, int width, int height) {
    static constexpr StretchEntry kNone{};
    if (static_cast<int64_t>(width) * height > kStretchMaxSurfaces * _width * _height) return kNone;
    // The size is part of the key, so an image whose size is animated adds a copy for each size
    // until a sweep. The source rectangle is added only for partial regions.
    std::string key;
    key.reserve(name.size() + 48);
    key.append(name).push_back('\x1f');
    for (int v : {width, height}) key.append(std::to_string(v)).push_back(',');
    if (!whole)
        for (int v : {source.x, source.y, source.w, source.h}) key.append(std::to_string(v)).push_back(',');
    if (auto it = _stretches.find(key); it != _stretches.end()) {
        it->second.lastUsed = _frame;
        return it->second;
    }
    StretchEntry entry;
    entry.lastUsed = _frame;
    // Stretched with the same nearest-pixel sampling the renderer's own scaled copy uses, blending left to the draw.
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
        // Without this the blit would blend the sprite over the empty surface and change its
        // translucent pixels; they have to arrive unchanged to be blended once, at the draw.
        SDL_SetSurfaceBlendMode(sprite.pixels, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(sprite.pixels, whole ? nullptr : &source, out, nullptr) == 0) {
            if (_target) {
                entry.pixels = out;
                out = nullptr;
            } else {
                entry.texture = SDL_CreateTextureFromSurface(_renderer, out);
                if (entry.texture) Adopt(entry.texture);
            }
            // Only copies that exist count against the budget. A failed one is cached with 0
            // bytes, which keeps SweepStretches' subtraction right.
            if (entry.pixels || entry.texture) {
                entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
                _stretchBytes += entry.bytes;
            }
        }
        // `out` is null by now if the entry took it over as its pixels.
        if (out) SDL_FreeSurface(out);
    }
    return _stretches[std::move(key)] = entry;
}

// Blends `pixels`, or only `part` of it, onto the target with its top-left at x, y, tinted by
// `mod` and limited to `_clip`. Needs a target surface and ARGB8888 pixels, which is the form the
// caches hold while a target is set.
void SdlPainter::BlendOnTarget(SDL_Surface* pixels, const SDL_Rect* part, int x, int y, const SDL_Color& mod) {
    // Whatever SDL still holds queued must land first, so the order of commands stays the order of pixels.
    SDL_RenderFlush(_renderer);
    PixelRows image{static_cast<uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch};
    if (part) {
        SDL_Rect inside{0, 0, pixels->w, pixels->h};
        SDL_Rect p{};
        if (!SDL_IntersectRect(part, &inside, &p)) return;
        // Cutting the part to the image moves the destination by the same amount, so the rest
        // stays in place: a part starting at -4 is drawn 4 pixels further right.
        x += p.x - part->x;
        y += p.y - part->y;
        // Only the start moves; the pitch stays that of the full image, so stepping one row down
        // still lands in the same column.
        image.pixels += static_cast<size_t>(p.y) * static_cast<size_t>(pixels->pitch) + static_cast<size_t>(p.x) * 4;
        image.width = p.w;
        image.height = p.h;
    }
    BlendImage({static_cast<uint8_t*>(_target->pixels), _target->w, _target->h, _target->pitch}, x, y, image, _clip,
               {mod.r, mod.g, mod.b, mod.a});
}

// Made on first use and kept until the destructor. A failed attempt is not remembered, so the next
// call tries again.
SDL_Texture* SdlPainter::White() {
    if (_white) return _white;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    _white = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (_white) Adopt(_white);
    return _white;
}

// Gives a new texture the blend and scale modes the drawing code expects.
void SdlPainter::Adopt(SDL_Texture* texture) const {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Set on each texture: the renderer-wide hint a window sets would otherwise reach offscreen surfaces too.
    SDL_SetTextureScaleMode(texture, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

} // namespace engine
