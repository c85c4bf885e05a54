// Skeleton renderer: building the skeleton from its data and the quads of its posed region attachments.
#include "engine/anim/SkeletonRenderer.h"

#include <array>

#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"

namespace engine {

// Looks for the name in the inline entries first, then in the overflow, so a name is held once and
// setting it again replaces its colour in place. Only a new name takes a fresh entry.
void MaterialPropertyBlock::SetColor(std::string_view name, Color color) {
    // Stops at _count because entries past it may still carry names from before a Clear.
    for (size_t i = 0; i < _count; ++i)
        if (_inline[i].name == name) {
            _inline[i].color = color;
            return;
        }
    for (Entry& e : _more)
        if (e.name == name) {
            e.color = color;
            return;
        }
    if (_count < InlineColors) {
        // assign keeps the slot's string storage: a name that fitted before fits again without allocating.
        _inline[_count].name.assign(name);
        _inline[_count].color = color;
        ++_count;
        return;
    }
    // Reached only with all four inline entries in use, so a fifth distinct name lands here;
    // Empty() can therefore test _count alone.
    _more.push_back(Entry{std::string(name), color});
}

std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view name) const {
    for (size_t i = 0; i < _count; ++i)
        if (_inline[i].name == name) return _inline[i].color;
    for (const Entry& e : _more)
        if (e.name == name) return e.color;
    return std::nullopt;
}

void MaterialPropertyBlock::Clear() {
    // Inline names stay in place as storage for reuse; the count alone makes them invisible to
    // lookups.
    _count = 0;
    _more.clear();
}

SkeletonRenderer::SkeletonRenderer() = default;
SkeletonRenderer::~SkeletonRenderer() = default;

void SkeletonRenderer::Initialize(bool overwrite) {
    GiveBackHeld();
    if (!_data) {
        _built = nullptr;
        _skeleton.reset();
        return;
    }
    if (_skeleton && !overwrite) return;
    // A pooled effect is built anew on every spawn: the skeleton of the same data is set back as built instead of
    // allocated again.
    if (_skeleton && _skeleton->DataPtr() == _data && _skeleton->ResetAsBuilt()) return;
    // Cleared first because emplace destroys the old skeleton: if building the new one throws,
    // GetSkeleton() gives null, not a dangling pointer.
    _built = nullptr;
    _built = &_skeleton.emplace(_data);
}

const SkeletonMesh& SkeletonRenderer::Mesh() const {
    GiveBackHeld();
    if (_meshStale) RebuildMesh();
    return _mesh;
}

void SkeletonRenderer::RebuildMesh() const {
    _meshStale = false;
    _mesh.vertices.clear();
    _mesh.triangles.clear();
    _mesh.quadTextures.clear();
    if (!_built) return;
    const Color& tint = _built->GetColor();
    std::array<float, RegionAttachment::VertexFloats> corners{};
    for (const Slot* slot : _built->DrawOrder()) {
        const auto* region = dynamic_cast<const RegionAttachment*>(slot->GetAttachment().get());
        if (!region) continue;
        const Color& s = slot->GetColor();
        const Color& a = region->color;
        const Color color(tint.r * s.r * a.r, tint.g * s.g * a.g, tint.b * s.b * a.b, tint.a * s.a * a.a);
        // Skipped before anything is appended, so vertices, triangles and quadTextures stay in
        // step.
        if (color.a <= 0) continue;
        region->ComputeWorldVertices(slot->GetBone(), corners);
        const auto uvs = region->UVs();
        // Taken before this quad's vertices are added: for the second quad it is 4, giving
        // triangles 4, 5, 6 and 6, 7, 4.
        const auto first = static_cast<uint32_t>(_mesh.vertices.size());
        for (size_t i = 0; i < corners.size(); i += 2)
            _mesh.vertices.push_back({{corners[i], corners[i + 1]}, {uvs[i], uvs[i + 1]}, color});
        for (uint32_t index : {0u, 1u, 2u, 2u, 3u, 0u}) _mesh.triangles.push_back(first + index);
        const auto& page = region->Region() ? region->Region()->page : nullptr;
        // A quad without a page still adds a null, keeping one entry per quad.
        _mesh.quadTextures.push_back(page ? page->texture : nullptr);
    }
}

} // namespace engine
