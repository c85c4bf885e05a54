// DrawList builders.
#include "engine/ui/DrawList.h"

#include <utility>

namespace engine {

// Records drawing steps as a flat list of commands, appended in call order. Each builder sets the
// kind and the fields it takes, leaving the rest at their defaults, and all but PopClip return the
// new command so that the caller can adjust it further.
DrawCommand& DrawList::AddRect(Rect rect, Color color) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommandKind::RECT;
    c.rect = rect;
    c.color = color;
    return c;
}

DrawCommand& DrawList::AddImage(Rect rect, std::string sprite, Color tint) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommandKind::IMAGE;
    c.rect = rect;
    c.sprite = std::move(sprite);
    c.color = tint;
    return c;
}

DrawCommand& DrawList::AddText(Rect rect, std::string text, float fontSize, Color color, bool bold,
                               TextAlignment alignment) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommandKind::TEXT;
    c.rect = rect;
    c.text = std::move(text);
    c.fontSize = fontSize;
    c.color = color;
    c.bold = bold;
    c.alignment = alignment;
    return c;
}

// Order carries the meaning: the clip is meant for the commands added between this one and its
// PopClip, so the two must be paired.
DrawCommand& DrawList::PushClip(Rect rect, ClipKind kind, float softness) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommandKind::PUSH_CLIP;
    c.rect = rect;
    c.clip = kind;
    c.softness = softness;
    return c;
}

DrawCommand& DrawList::AddMesh(std::shared_ptr<const DrawMesh> mesh) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommandKind::MESH;
    // The command shares ownership of the mesh, which is const through this pointer.
    c.mesh = std::move(mesh);
    return c;
}

void DrawList::PopClip() { commands.emplace_back().kind = DrawCommandKind::POP_CLIP; }

} // namespace engine
