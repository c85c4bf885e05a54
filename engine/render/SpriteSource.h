// Sprite sources: where a renderer gets the pixels of a sprite name (RGBA in memory or a PNG file).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The image of one sprite: either RGBA pixels in memory or a PNG file to load.
struct SpriteImage {
    int width = 0;
    int height = 0;
    /// Straight-alpha RGBA, 4 bytes per pixel, rows top to bottom; empty when `pngPath` is set.
    std::vector<uint8_t> rgba;
    /// A PNG file read by the renderer when `rgba` is empty.
    std::string pngPath;
};

/// Looks sprites up by name. The atlas loader implements it; the renderer asks once per name and caches the
/// texture until Version() changes.
class ISpriteSource {
public:
    virtual ~ISpriteSource() = default;
    /// The image of `name`, or nothing (the renderer then draws placeholder art).
    virtual std::optional<SpriteImage> Find(std::string_view name) const = 0;
    /// Changes whenever a lookup may answer differently than before (atlases loaded or unloaded).
    virtual uint64_t Version() const = 0;
};

/// A sprite source filled by hand: tests, tools and generated art.
class MemorySpriteSource final : public ISpriteSource {
public:
    /// Adds or replaces `name`; false (nothing stored) if the pixel count does not match the size.
    bool Add(std::string name, int width, int height, std::vector<uint8_t> rgba);
    /// Adds or replaces `name` as a PNG file read when first drawn.
    void AddFile(std::string name, std::string pngPath);
    void Remove(std::string_view name);
    std::optional<SpriteImage> Find(std::string_view name) const override;
    uint64_t Version() const override { return _version; }

private:
    std::map<std::string, SpriteImage, std::less<>> _images;
    uint64_t _version = 1;
};

} // namespace engine
