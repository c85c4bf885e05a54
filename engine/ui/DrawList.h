// DrawList: the flat, ordered list of UI draw commands in screen pixels that a renderer turns into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class SceneRuntime;
class Texture2D;

/// What one command does.
enum class DrawCommandKind : uint8_t {
    RECT = 0,      ///< a filled rectangle of `color`
    IMAGE = 1,     ///< the sprite `sprite` stretched over `rect`, tinted by `color`
    TEXT = 2,      ///< one run of `text` inside `rect`
    PUSH_CLIP = 3, ///< starts a clip region (kind in `clip`) that holds until the matching POP_CLIP
    POP_CLIP = 4,  ///< ends the innermost clip region
    MESH = 5,      ///< the textured triangles of `mesh` (world drawing; clip regions do not apply)
};

/// Triangles in screen pixels, drawn in runs that each sample one texture (none: the vertex colours alone).
struct DrawMesh {
    struct Vertex {
        Vector2 position;
        /// 0..1 texture coordinates, origin at the texture's top-left corner.
        Vector2 uv;
        Color color;
    };
    struct Run {
        std::shared_ptr<const Texture2D> texture;
        /// Range of `indices` the run draws (three per triangle).
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Run> runs;
};

/// How a clip region limits the commands inside it. Regions nest: a command must pass every open one.
enum class ClipKind : uint8_t {
    RECT = 0,           ///< draw only inside `rect`
    INVERSE_CUTOUT = 1, ///< draw only outside `rect` (an image that shows everywhere but a mask's area)
    SOFT_MASK = 2,      ///< draw only outside the clear rectangle `rect`, edges faded over `softness` pixels
};

/// How an image shows only part of itself.
enum class FillKind : uint8_t {
    NONE = 0,       ///< the whole image
    HORIZONTAL = 1, ///< from the left (origin 0) or the right (origin 1), `fillAmount` of the width
    VERTICAL = 2,   ///< from the bottom (origin 0) or the top (origin 1), `fillAmount` of the height
    RADIAL_360 = 3, ///< a pie clockwise from the top (origin 0) swept over `fillAmount` of the full turn
};

/// Where a text run sits inside its rectangle.
enum class TextAlignment : uint8_t {
    UPPER_LEFT = 0, UPPER_CENTER = 1, UPPER_RIGHT = 2,
    MIDDLE_LEFT = 3, MIDDLE_CENTER = 4, MIDDLE_RIGHT = 5,
    LOWER_LEFT = 6, LOWER_CENTER = 7, LOWER_RIGHT = 8,
};

/// One command. Coordinates are screen pixels: origin at the top-left corner, x right, y down.
/// Fields a kind does not use keep their defaults.
struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::RECT;
    /// RECT, IMAGE and TEXT: where to draw; PUSH_CLIP: the clip (or clear) rectangle.
    Rect rect;
    /// Fill colour, image tint or text colour, alpha already multiplied by canvas groups.
    Color color = Color::White();
    /// IMAGE: the sprite name (a renderer draws placeholder art for a name it does not know).
    std::string sprite;
    /// IMAGE: the part of the texture to show, in 0..1 texture coordinates.
    Rect uv{0, 0, 1, 1};
    FillKind fill = FillKind::NONE;
    /// IMAGE with a fill: how much shows, 0..1.
    float fillAmount = 1;
    /// IMAGE with a fill: 0 or 1, see FillKind.
    uint8_t fillOrigin = 0;
    /// IMAGE: degrees counter-clockwise about the rect's centre.
    float rotation = 0;
    /// TEXT: UTF-8, one line; line breaks were resolved by the layout into separate runs.
    std::string text;
    /// TEXT: pixel size of the font.
    float fontSize = 0;
    bool bold = false;
    TextAlignment alignment = TextAlignment::UPPER_LEFT;
    /// PUSH_CLIP: what the region does.
    ClipKind clip = ClipKind::RECT;
    /// PUSH_CLIP with SOFT_MASK: width of the fade at the clear rectangle's edges, pixels.
    float softness = 0;
    /// MESH: the triangles.
    std::shared_ptr<const DrawMesh> mesh;
};

/// Commands in draw order (later ones draw over earlier ones); clip pushes and pops are balanced.
struct DrawList {
    std::vector<DrawCommand> commands;

    void Clear() { commands.clear(); }
    size_t Size() const { return commands.size(); }
    DrawCommand& AddRect(Rect rect, Color color);
    DrawCommand& AddImage(Rect rect, std::string sprite, Color tint);
    DrawCommand& AddText(Rect rect, std::string text, float fontSize, Color color, bool bold, TextAlignment alignment);
    DrawCommand& PushClip(Rect rect, ClipKind kind = ClipKind::RECT, float softness = 0);
    DrawCommand& AddMesh(std::shared_ptr<const DrawMesh> mesh);
    void PopClip();
};

/// The commands of every enabled canvas of the loaded scenes, lowest sorting order first,
/// for a surface of `screenWidth` x `screenHeight` pixels. Lays out dirty canvases first.
DrawList BuildDrawList(SceneRuntime& scenes, int screenWidth, int screenHeight);

} // namespace engine
