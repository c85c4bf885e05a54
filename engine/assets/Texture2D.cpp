// RGBA pixel images and their PNG form, through SDL2_image.
#include "engine/assets/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/assets/Asset.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Converts between PNG bytes and a tightly packed RGBA array, using SDL surfaces as the
// intermediate form. Decoding reads the claimed size from the header, refuses it if out of range,
// and only then lets SDL_image decode, convert and copy row by row. Encoding wraps the pixel array
// in a surface without copying and saves it through a custom SDL stream whose callbacks write into
// a string. Pixel access shares the same row-by-row layout and checks its bounds first.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers with the highest byte first: 00 00 01 00 reads as 256. Widening each byte
// before the shift keeps the top one out of the sign bit of an int.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// Reads the size from the header chunk before anything is decoded: the decoder would otherwise allocate
/// whatever a damaged or hostile file claims.
bool PngSize(std::string_view bytes, uint32_t& width, uint32_t& height) {
    // signature, chunk length, "IHDR", width, height
    if (bytes.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The chunk type sits at 12, after the 8 signature bytes and the 4-byte chunk length; width
    // and height follow at 16 and 20.
    if (std::memcmp(p, kPngSignature, sizeof kPngSignature) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    width = BigEndian32(p + 16);
    height = BigEndian32(p + 20);
    return true;
}

/// An SDL stream that appends everything written to a string, for encoding into memory.
struct StringSink {
    std::string* out;
    // Offset of the next write, kept apart from the string's size so that the encoder can seek
    // back and overwrite.
    Sint64 position = 0;
};

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->out->size()); }

// Computes the target from the start, the current position or the end, and moves only if it is not
// negative. At position 40 of 100 bytes, RW_SEEK_CUR with -10 gives 30. A target past the end is
// accepted; the next write fills the gap with zero bytes.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
    const Sint64 size = static_cast<Sint64>(sink->out->size());
    Sint64 target = offset;
    if (whence == RW_SEEK_CUR) target = sink->position + offset;
    else if (whence == RW_SEEK_END) target = size + offset;
    if (target < 0) return SDL_SetError("seek before the start");
    sink->position = target;
    return target;
}

// The stream is for writing, so a read reports zero objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
    const size_t bytes = size * count;
    const size_t at = static_cast<size_t>(sink->position);
    // Grows only when the write passes the end: 20 bytes at position 90 of 100 make the string 110
    // long, while a write wholly inside it replaces bytes and keeps the length.
    if (sink->out->size() < at + bytes) sink->out->resize(at + bytes);
    std::memcpy(sink->out->data() + at, data, bytes);
    sink->position += static_cast<Sint64>(bytes);
    return count;
}

// Releases just the stream structure; the sink and its string belong to EncodeToPNG.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

Texture2D::Texture2D(int width, int height) {
    // Returning before any field is set leaves the members at their defaults, an empty 0 x 0
    // texture.
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::optional<Texture2D> Texture2D::FromRgba(int width, int height, std::vector<uint8_t> rgba) {
    // A 2 x 3 image needs exactly 24 bytes. Negative sides are rejected before the casts, and a
    // zero side is accepted only with an empty array.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return std::nullopt;
    Texture2D texture;
    if (width == 0 || height == 0) return texture;
    texture._width = width;
    texture._height = height;
    texture._rgba = std::move(rgba);
    return texture;
}

namespace {
/// Decoding failures are logged where they happen, so a bad image is never silent, and returned to the caller.
Error Refuse(std::string message) {
    Log::Error(message);
    return Error{std::move(message)};
}
} // namespace

Result<Texture2D> Texture2D::DecodePng(std::string_view bytes, std::string_view origin) {
    uint32_t claimedWidth = 0, claimedHeight = 0;
    if (!PngSize(bytes, claimedWidth, claimedHeight)) return Refuse("not a PNG image: " + std::string(origin));
    // Both sides are checked before the decoder allocates. The byte count must also fit an int,
    // because the SDL stream below takes its length as one.
    if (claimedWidth == 0 || claimedHeight == 0 || claimedWidth > MaxSide || claimedHeight > MaxSide ||
        bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return Refuse("PNG image of " + std::to_string(claimedWidth) + "x" + std::to_string(claimedHeight) +
                      " pixels refused: " + std::string(origin));
    }
    // The stream reads straight from the caller's bytes without copying, so they must stay alive
    // until decoding ends.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL_image close the stream, whether or not decoding succeeds.
    SDL_Surface* loaded = source ? IMG_LoadTyped_RW(source, 1, "PNG") : nullptr;
    if (!loaded) return Refuse("cannot decode PNG " + std::string(origin) + ": " + IMG_GetError());
    // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order, which is what GetPixel
    // expects.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return Refuse("cannot convert PNG " + std::string(origin) + ": " + SDL_GetError());
    Texture2D texture(converted->w, converted->h);
    SDL_LockSurface(converted);
    const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
    const size_t rowBytes = static_cast<size_t>(converted->w) * 4;
    // Copied one row at a time because the surface's pitch may include padding, while the texture
    // has none: a row 3 pixels wide takes 12 bytes here.
    for (int row = 0; row < converted->h; ++row)
        std::memcpy(texture._rgba.data() + static_cast<size_t>(row) * rowBytes,
                    pixels + static_cast<size_t>(row) * static_cast<size_t>(converted->pitch), rowBytes);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return texture;
}

Result<Texture2D> Texture2D::FromAsset(const AssetPtr& asset) {
    if (!asset) return Error{"no image asset"};
    if (asset->Kind() != AssetKind::Texture && asset->Kind() != AssetKind::Sprite)
        return Refuse("not an image asset: " + asset->Origin());
    return DecodePng(asset->Bytes(), asset->Origin());
}

Color32 Texture2D::GetPixel(int column, int row) const {
    if (column < 0 || row < 0 || column >= _width || row >= _height) return {};
    const uint8_t* p = _rgba.data() + Offset(column, row);
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int column, int row, Color32 color) {
    if (column < 0 || row < 0 || column >= _width || row >= _height) return;
    uint8_t* p = _rgba.data() + Offset(column, row);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::string Texture2D::EncodeToPNG() const {
    if (_width == 0 || _height == 0) {
        Log::Error("cannot encode an empty texture as PNG");
        return {};
    }
    // SDL only reads through this pointer while saving.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_rgba.data()), _width, _height, 32,
                                                              _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("cannot wrap a texture for PNG encoding: ") + SDL_GetError());
        return {};
    }
    std::string out;
    // The sink points at the local string, so both must outlive the save.
    StringSink sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    // Stays -1 when no stream could be allocated, so that case ends in the same error branch as a
    // failed save.
    int saved = -1;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = SinkSize;
        rw->seek = SinkSeek;
        rw->read = SinkRead;
        rw->write = SinkWrite;
        rw->close = SinkClose;
        rw->hidden.unknown.data1 = &sink;
        // The final 1 has the stream closed by the save, which runs SinkClose; it must not be
        // freed again here.
        saved = IMG_SavePNG_RW(surface, rw, 1);
    }
    // Frees the surface but not the pixels, which remain owned by the texture.
    SDL_FreeSurface(surface);
    if (saved != 0) {
        Log::Error(std::string("cannot encode PNG: ") + IMG_GetError());
        return {};
    }
    return out;
}

} // namespace engine
