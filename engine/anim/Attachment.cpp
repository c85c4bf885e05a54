// Region attachments: the quad on its bone, texture coordinates and re-pointing at an atlas region.
#include "engine/anim/Attachment.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Skeleton.h"
#include "engine/base/Log.h"

namespace engine {

RegionAttachment::RegionAttachment(std::string name) : Attachment(std::move(name)) {}

// The copy takes the computed corners and texture coordinates along with the fields, so it can be
// drawn without calling UpdateOffset until one of its own fields changes.
AttachmentPtr RegionAttachment::Copy() const { return std::make_shared<RegionAttachment>(*this); }

void RegionAttachment::SetUVs(float u, float v, float u2, float v2, bool rotate) {
    // Corners in vertex order (bottom-left, upper-left, upper-right, bottom-right); a region stored turned on its
    // page takes each corner's coordinates from the next corner round.
    if (rotate) {
        // Bottom-left takes u2, v2, which an unturned region gives to bottom-right; the quad's
        // corners themselves do not move.
        _uvs = {u2, v2, u, v2, u, v, u2, v};
    } else {
        _uvs = {u, v2, u, v, u2, v, u2, v2};
    }
}

// On null it returns before anything is written, so the previous region and its trimming stay in
// force.
bool RegionAttachment::SetRegion(std::shared_ptr<AtlasRegion> region) {
    if (!region) {
        Log::Error("region");
        return false;
    }
    SetUVs(region->u, region->v, region->u2, region->v2, region->rotate);
    regionOffsetX = region->offsetX;
    regionOffsetY = region->offsetY;
    regionWidth = static_cast<float>(region->width);
    regionHeight = static_cast<float>(region->height);
    regionOriginalWidth = static_cast<float>(region->originalWidth);
    regionOriginalHeight = static_cast<float>(region->originalHeight);
    // The move empties `region`, so every read from it has to come before this line.
    _region = std::move(region);
    // Has to follow the copies above, because the corners are computed from the region fields just
    // set.
    UpdateOffset();
    return true;
}

void RegionAttachment::UpdateOffset() {
    float localX = -width / 2 * scaleX;
    float localY = -height / 2 * scaleY;
    float localX2 = width / 2 * scaleX;
    float localY2 = height / 2 * scaleY;
    // A trimmed region covers only part of the original rectangle the attachment's size stands for.
    if (regionOriginalWidth > 0 && regionOriginalHeight > 0) {
        // Units per region pixel: width 100 over an original width of 50 at scaleX 1 gives 2.
        const float regionScaleX = width / regionOriginalWidth * scaleX;
        const float regionScaleY = height / regionOriginalHeight * scaleY;
        localX += regionOffsetX * regionScaleX;
        localY += regionOffsetY * regionScaleY;
        // Measured from the left edge already moved: with that factor of 2, offset 5 and trimmed
        // width 30, localX goes from -50 to -40 and localX2 becomes 20.
        localX2 = localX + regionWidth * regionScaleX;
        localY2 = localY + regionHeight * regionScaleY;
    }
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    // The position is added to the cosine terms alone, so each corner sum below contains it
    // exactly once, after scaling and rotation.
    const float localXCos = localX * cos + x;
    const float localXSin = localX * sin;
    const float localYCos = localY * cos + y;
    const float localYSin = localY * sin;
    const float localX2Cos = localX2 * cos + x;
    const float localX2Sin = localX2 * sin;
    const float localY2Cos = localY2 * cos + y;
    const float localY2Sin = localY2 * sin;
    _offsets = {localXCos - localYSin,  localYCos + localXSin,  localXCos - localY2Sin, localY2Cos + localXSin,
                localX2Cos - localY2Sin, localY2Cos + localX2Sin, localX2Cos - localYSin, localYCos + localX2Sin};
}

// Uses the corners from the last UpdateOffset and writes them in the order of the texture
// coordinates, so both arrays pair up by index.
void RegionAttachment::ComputeWorldVertices(const Bone& bone, std::span<float, VertexFloats> out) const {
    for (size_t i = 0; i < VertexFloats; i += 2) {
        const Vector2 p = bone.LocalToWorld({_offsets[i], _offsets[i + 1]});
        out[i] = p.x;
        out[i + 1] = p.y;
    }
}

} // namespace engine
