// SkeletonGraphic: placing the skeleton's mesh on the rectangle, and joining a mesh's texture runs.
#include "engine/ui/SkeletonGraphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Places a skeleton's mesh on its rectangle and keeps the mesh's list of texture runs short.
// PopulateDrawList hands the mapping from skeleton space to pixels to SkeletonScreenMesh, which
// appends each quad's indices and then calls AddMeshRun. A run grows only when the texture is the
// same and the new indices follow it directly, so draw order is kept.
void detail::AddMeshRun(DrawMesh& mesh, const std::shared_ptr<const Texture2D>& texture, size_t firstIndex) {
    const auto first = static_cast<uint32_t>(firstIndex);
    const auto count = static_cast<uint32_t>(mesh.indices.size() - firstIndex);
    if (count == 0) return;
    if (!mesh.runs.empty() && mesh.runs.back().texture == texture &&
        mesh.runs.back().firstIndex + mesh.runs.back().indexCount == first) {
        mesh.runs.back().indexCount += count;
        return;
    }
    mesh.runs.push_back({texture, first, count});
}

bool SkeletonGraphic::Raycast(Vector2, const ICameraProjection*) const { return false; }

void SkeletonGraphic::PopulateDrawList(UiDrawContext& context) const {
    const auto* renderer = Owner().GetComponent<SkeletonRenderer>();
    const RectTransform* rect = GetRectTransform();
    if (!renderer || !rect || !renderer->Enabled() || !renderer->IsMeshVisible()) return;
    const Rect screen = context.ScreenRect(*rect);
    if (screen.height <= 0) return;
    const Vector2 pivot = rect->Pivot();
    // Screen y grows downwards but the pivot counts from the bottom: at y 100 and height 200,
    // pivot.y 0.25 gives 100 + 0.75 * 200 = 250.
    const Vector2 origin{screen.x + pivot.x * screen.width, screen.y + (1 - pivot.y) * screen.height};
    const float scale = screen.height / _unitsShown;
    Color tint = DrawColor();
    tint.a *= context.alpha;
    auto mesh = SkeletonScreenMesh(
        renderer->Mesh(), [&](Vector2 p) { return Vector2{origin.x + p.x * scale, origin.y - p.y * scale}; }, tint);
    if (mesh && !mesh->runs.empty()) context.list.AddMesh(std::move(mesh));
}

} // namespace engine
