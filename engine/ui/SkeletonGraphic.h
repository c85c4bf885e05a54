// SkeletonGraphic: a skeleton drawn on a canvas among the other graphics, and the turning of a skeleton's mesh into
// screen triangles that the canvas and the world's drawing share.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace detail {
/// Adds the indices from `firstIndex` on as a run of `texture`, joined to the last run when that one samples the
/// same texture and ends where these start.
void AddMeshRun(DrawMesh& mesh, const std::shared_ptr<const Texture2D>& texture, size_t firstIndex);
} // namespace detail

/// The mesh as screen triangles: each vertex through `toScreen` (skeleton space to screen pixels), its colour times
/// `tint`, one run per change of texture in draw order. Null when the mesh shows nothing.
template <class ToScreen>
std::shared_ptr<DrawMesh> SkeletonScreenMesh(const SkeletonMesh& source, const ToScreen& toScreen, Color tint) {
    if (source.vertices.empty()) return nullptr;
    auto mesh = std::make_shared<DrawMesh>();
    mesh->vertices.reserve(source.vertices.size());
    for (const SkeletonMesh::Vertex& v : source.vertices)
        mesh->vertices.push_back({toScreen(v.position), v.uv,
                                  {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}});
    // One quad per texture entry, four vertices and six indices each, in draw order.
    for (size_t quad = 0; quad < source.quadTextures.size(); ++quad) {
        const size_t first = mesh->indices.size();
        for (size_t i = quad * 6; i < quad * 6 + 6 && i < source.triangles.size(); ++i)
            mesh->indices.push_back(static_cast<int>(source.triangles[i]));
        detail::AddMeshRun(*mesh, source.quadTextures[quad], first);
    }
    return mesh;
}

/// Draws the mesh of the SkeletonRenderer on its own object where the canvas walk meets it, so UI drawn after it
/// covers it and UI drawn before lies beneath. The skeleton's origin sits on the rectangle's pivot, y up, scaled
/// so that the rectangle's height shows `UnitsShown` skeleton units; the rectangle does not clip it. A renderer
/// shown this way is left out of the world's drawing. It catches no pointers, so what lies under it stays tappable.
class SkeletonGraphic : public Graphic {
public:
    float UnitsShown() const { return _unitsShown; }
    /// Values at or below zero are ignored.
    void SetUnitsShown(float units) {
        if (units > 0) _unitsShown = units;
    }

    bool Raycast(Vector2 screen, const ICameraProjection* camera) const override;
    void PopulateDrawList(UiDrawContext& context) const override;

private:
    float _unitsShown = 1;
};

} // namespace engine
