// Attachments a slot can show (textured or coloured regions) and the atlas regions and pages they point at.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonFwd.h"
#include "engine/assets/Fwd.h"
#include "engine/base/Math.h"

namespace engine {

/// One page of an atlas: a texture that regions cut rectangles out of.
struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
    /// The page's pixels; none when the page has been let go (its regions keep their rectangles).
    std::shared_ptr<const Texture2D> texture;
};

/// A rectangle of an atlas page, in pixels from the page's top-left corner, with its texture coordinates and the
/// transparent border trimmed off it (offsets and original size). Shared by every attachment pointing at it.
struct AtlasRegion {
    /// Who made the region: 0 for regions of authored atlases, a costume part's id for repacked ones.
    int id = 0;
    std::string name;
    std::shared_ptr<AtlasPage> page;
    int index = -1;
    /// The region is stored turned 90 degrees on its page.
    bool rotate = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Size before the transparent border was trimmed.
    int originalWidth = 0;
    int originalHeight = 0;
    /// Where the trimmed rectangle sits inside the original one (pixels from its bottom-left corner).
    float offsetX = 0;
    float offsetY = 0;
    /// Texture coordinates: u, v the top-left corner, u2, v2 the bottom-right one.
    float u = 0;
    float v = 0;
    float u2 = 1;
    float v2 = 1;
};

/// Kinds of attachment our format has; numbers are stable.
enum class AttachmentType : uint8_t { REGION = 0 };

/// Something a slot shows. Owned by skins (shared: a skeleton's slots hold them too), named within its skin entry.
class Attachment {
public:
    virtual ~Attachment() = default;
    const std::string& Name() const { return _name; }
    virtual AttachmentType Type() const = 0;
    /// Whether it is drawn through an atlas region (a texture) rather than being a bare shape.
    virtual bool HasRegion() const = 0;
    /// An independent copy (regions stay shared: they describe pixels, not the attachment).
    virtual AttachmentPtr Copy() const = 0;

protected:
    explicit Attachment(std::string name) : _name(std::move(name)) {}
    Attachment(const Attachment&) = default;

private:
    std::string _name;
};

/// A quad placed on its bone: position, rotation, scale and size in skeleton units, a colour, and optionally the
/// atlas region it draws. Without a region it is drawn as a rectangle of its colour (placeholder art).
class RegionAttachment final : public Attachment {
public:
    /// Vertex order of the quad: bottom-left, upper-left, upper-right, bottom-right; x and y interleaved.
    static constexpr size_t VertexFloats = 8;

    explicit RegionAttachment(std::string name);

    AttachmentType Type() const override { return AttachmentType::REGION; }
    bool HasRegion() const override { return _region != nullptr; }
    AttachmentPtr Copy() const override;

    /// Name of the sprite the region comes from, as authored (empty for coloured shapes).
    std::string path;
    float x = 0;
    float y = 0;
    /// Degrees, counter-clockwise.
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float width = 0;
    float height = 0;
    Color color;

    const std::shared_ptr<AtlasRegion>& Region() const { return _region; }
    /// Re-points the attachment at `region`: texture coordinates (rotation included), trimmed offsets, size and
    /// original size copied from it, vertex offsets recomputed. False (logged as "region") when it is null.
    bool SetRegion(std::shared_ptr<AtlasRegion> region);
    /// Texture coordinates of the quad from the corners u, v (top-left) and u2, v2 (bottom-right).
    void SetUVs(float u, float v, float u2, float v2, bool rotate);
    /// Recomputes the quad's corners on its bone from the fields above and the region's trimming. Call after
    /// changing position, rotation, scale or size.
    void UpdateOffset();

    /// Trimming taken from the region (pixels): offset, trimmed size and original size.
    float regionOffsetX = 0;
    float regionOffsetY = 0;
    float regionWidth = 0;
    float regionHeight = 0;
    float regionOriginalWidth = 0;
    float regionOriginalHeight = 0;

    /// The quad's corners in its bone's space, as UpdateOffset left them.
    std::span<const float, VertexFloats> Offsets() const { return _offsets; }
    std::span<const float, VertexFloats> UVs() const { return _uvs; }
    /// The quad's corners in skeleton space, placed by `bone`'s world transform.
    void ComputeWorldVertices(const Bone& bone, std::span<float, VertexFloats> out) const;

private:
    std::shared_ptr<AtlasRegion> _region;
    std::array<float, VertexFloats> _offsets{};
    std::array<float, VertexFloats> _uvs{0, 1, 0, 0, 1, 0, 1, 1};
};

} // namespace engine
