// Texture2D: an 8-bit RGBA pixel image in memory, read from and written to PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fwd.h"
#include "engine/base/Result.h"

namespace engine {

/// One straight-alpha pixel.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// Pixels are kept row by row in the order of the pixel array: row 0 first, which is the top row of a PNG.
/// A value type; a default-made texture is empty (0 x 0).
class Texture2D {
public:
    /// Largest width or height a decoded image may claim, so a small file cannot ask for gigabytes.
    static constexpr int MaxSide = 16384;

    Texture2D() = default;
    /// A `width` x `height` texture of transparent black; negative sizes give an empty texture.
    Texture2D(int width, int height);

    /// The texture of `rgba` (4 bytes per pixel, rows in order); no value when the size does not match.
    static std::optional<Texture2D> FromRgba(int width, int height, std::vector<uint8_t> rgba);
    /// Decodes PNG bytes; an error (also logged, naming `origin`) when they are not a PNG or exceed MaxSide.
    static Result<Texture2D> DecodePng(std::string_view bytes, std::string_view origin);
    /// Decodes a texture or sprite asset; an error (logged) for no asset, other kinds or undecodable bytes.
    static Result<Texture2D> FromAsset(const AssetPtr& asset);

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Straight-alpha RGBA, 4 bytes per pixel.
    std::span<const uint8_t> Rgba() const { return _rgba; }

    /// The pixel at `column`, `row`; transparent black outside the texture.
    Color32 GetPixel(int column, int row) const;
    /// Sets one pixel; ignored outside the texture.
    void SetPixel(int column, int row, Color32 color);

    /// The texture as PNG bytes (RGBA); empty (logged) for an empty texture or when encoding fails.
    std::string EncodeToPNG() const;

private:
    size_t Offset(int column, int row) const {
        return (static_cast<size_t>(row) * static_cast<size_t>(_width) + static_cast<size_t>(column)) * 4;
    }

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
};

} // namespace engine
