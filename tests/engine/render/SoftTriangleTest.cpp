// Textured triangles blended on the CPU against SDL's software renderer drawing the same triangles onto the same
// pixels: byte for byte over tiles, sprites, turned quads, loose triangles, tints and translucency; what it leaves
// to SDL; and the large tiles whose texels SDL's 32-bit arithmetic loses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/render/SdlMeshPainter.h"
#include "engine/render/SoftTriangle.h"
#include "engine/ui/DrawList.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

/// An ARGB surface with SDL's software renderer on it, and a texture of random texels (a quarter of them clear,
/// a quarter opaque) both SDL and the CPU code read.
class SdlReference {
public:
    // If either step fails, _renderer stays null. Callers check Ok() before using anything else.
    SdlReference(int width, int height) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    }
    ~SdlReference() {
        // Taken down in the reverse order of use: the texture belongs to the renderer, and the
        // renderer draws into the surface's memory.
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    bool Ok() const { return _renderer != nullptr; }
    void UseTexture(int width, int height, std::mt19937& rng) {
        if (_texture) SDL_DestroyTexture(_texture);
        // `texture` below points into this buffer and is valid only until the next UseTexture
        // call, which may move the bytes.
        texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(rng());
        // Starts at 3 because alpha is the fourth byte of each texel. The clear and opaque
        // extremes would be rare among random bytes, and blending often treats them apart.
        for (size_t i = 3; i < texels.size(); i += 4)
            if (rng() % 2 == 0) texels[i] = rng() % 2 ? 0 : 255;
        // ABGR8888 names the packed 32-bit value. On a little-endian machine its bytes lie in
        // memory as r, g, b, a, the order the CPU code reads from the same buffer.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(_texture, nullptr, texels.data(), width * 4);
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        texture = {texels.data(), width, height};
    }
    /// Fills the surface with random bytes and returns them.
    std::vector<uint8_t> Scramble(std::mt19937& rng) {
        // Sized by pitch, not by width, so the copy has the surface's exact layout and the two can
        // be compared in one memcmp.
        std::vector<uint8_t> bytes(static_cast<size_t>(_surface->h) * static_cast<size_t>(_surface->pitch));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        std::memcpy(_surface->pixels, bytes.data(), bytes.size());
        return bytes;
    }
    /// SDL draws the triangles (three indices each) in one call.
    void Draw(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
        SDL_RenderGeometry(_renderer, _texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        // SDL queues draw calls. Without the flush the surface could still hold the old pixels
        // when the test reads it.
        SDL_RenderFlush(_renderer);
    }
    const uint8_t* Pixels() const { return static_cast<const uint8_t*>(_surface->pixels); }
    uint8_t* MutablePixels() { return static_cast<uint8_t*>(_surface->pixels); }
    SDL_Renderer* Renderer() { return _renderer; }
    int Pitch() const { return _surface->pitch; }

    std::vector<uint8_t> texels;
    RgbaTexture texture;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
};

// Passes position, texture coordinate and colour on unchanged, so both sides start from identical
// floats.
TriangleCorner Corner(const SDL_Vertex& v) {
    return {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, {v.color.r, v.color.g, v.color.b, v.color.a}};
}

/// A quad as the world's sprites and tiles make it: corners left-bottom, left-top, right-top, right-bottom,
/// triangles 0 1 2 and 2 3 0.
void AddQuad(std::vector<SDL_Vertex>& v, std::vector<int>& idx, SDL_FRect r, SDL_FRect uv, SDL_Color c) {
    // Indices count from the start of the whole list, so each quad is shifted by the vertices
    // already there.
    const int base = static_cast<int>(v.size());
    v.push_back({{r.x, r.y + r.h}, c, {uv.x, uv.y + uv.h}});
    v.push_back({{r.x, r.y}, c, {uv.x, uv.y}});
    v.push_back({{r.x + r.w, r.y}, c, {uv.x + uv.w, uv.y}});
    v.push_back({{r.x + r.w, r.y + r.h}, c, {uv.x + uv.w, uv.y + uv.h}});
    for (int i : {0, 1, 2, 2, 3, 0}) idx.push_back(base + i);
}

struct Shape {
    // Forms the first half of the test's name and takes part in its random seed.
    std::string name;
    /// Adds one case's triangles.
    void (*make)(std::mt19937& rng, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx);
};

float Uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Every shape gives all its corners one colour and keeps texture coordinates within 0 to 1,
// because BlendTriangle refuses anything else and the test does not allow a refusal.
const Shape kShapes[] = {
    {"TilesPastTheEdges",
     [](std::mt19937& rng, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
         const float w = Uniform(rng, 40, 700), h = Uniform(rng, 20, 500);
         // Tiles may start far left of and above the 320 x 200 surface, so the interpolation has
         // to begin in the middle of a triangle.
         const float x = Uniform(rng, -900, 100), y = Uniform(rng, -300, 180);
         // Four tiles side by side share their edges. With a translucent tint, a column drawn
         // twice or left out at a seam changes the bytes.
         for (int t = 0; t < 4; ++t) AddQuad(v, idx, {x + static_cast<float>(t) * w, y, w, h}, {0, 0, 1, 1}, c);
     }},
    {"SpritesOfAnAtlas",
     [](std::mt19937& rng, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
         for (int s = 0; s < 3; ++s) {
             // The sprite's size is drawn from 0 to 1 - u and 0 to 1 - t, so it never reaches past
             // the texture: u = 0.6 leaves at most 0.4.
             const float u = Uniform(rng, 0, 0.6f), t = Uniform(rng, 0, 0.6f);
             AddQuad(v, idx, {Uniform(rng, -20, 300), Uniform(rng, -20, 180), Uniform(rng, 1, 90), Uniform(rng, 1, 90)},
                     {u, t, Uniform(rng, 0, 1 - u), Uniform(rng, 0, 1 - t)}, c);
         }
     }},
    {"TurnedQuads",
     [](std::mt19937& rng, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
         const float cx = Uniform(rng, 0, 320), cy = Uniform(rng, 0, 200), r = Uniform(rng, 5, 150);
         const float a = Uniform(rng, 0, 6.3f);
         const int base = static_cast<int>(v.size());
         const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
         for (int k = 0; k < 4; ++k) {
             // Steps of a quarter turn, pi / 2, on a circle of radius r put the four corners on a
             // square turned by `a`.
             const float angle = a + static_cast<float>(k) * 1.5707964f;
             v.push_back({{cx + r * std::cos(angle), cy + r * std::sin(angle)}, c, {uv[k][0], uv[k][1]}});
         }
         for (int i : {0, 1, 2, 2, 3, 0}) idx.push_back(base + i);
     }},
    {"LooseTriangles",
     [](std::mt19937& rng, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
         // Gives 3 to 8 vertices.
         const int n = 3 + static_cast<int>(rng() % 6);
         for (int i = 0; i < n; ++i)
             v.push_back({{Uniform(rng, -100, 420), Uniform(rng, -100, 300)}, c, {Uniform(rng, 0, 1), Uniform(rng, 0, 1)}});
         // Indices are picked freely, so a triangle may use one vertex twice and be flat, or wind
         // either way. Both must still match SDL.
         for (int t = 0; t < 5; ++t)
             for (int k = 0; k < 3; ++k) idx.push_back(static_cast<int>(rng() % static_cast<unsigned>(n)));
     }},
};

struct Tint {
    std::string name;
    SDL_Color color;
};

// Covers colour and alpha separately and together, as each may take its own path through the
// blend.
const Tint kTints[] = {{"White", {255, 255, 255, 255}},
                       {"Faded", {255, 255, 255, 150}},
                       {"Tinted", {200, 90, 30, 255}},
                       {"TintedAndFaded", {30, 240, 120, 60}}};

class SoftTriangleCases : public ::testing::TestWithParam<std::tuple<Shape, Tint>> {};

TEST_P(SoftTriangleCases, DrawTheSamePixelsAsSdl) {
    const auto& [shape, tint] = GetParam();
    SdlReference sdl(kWidth, kHeight);
    ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
    // Seeding from the names gives every combination of shape and tint its own sequence of trials.
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(shape.name + tint.name)));
    for (int trial = 0; trial < 40; ++trial) {
        sdl.UseTexture(1 + static_cast<int>(rng() % 64), 1 + static_cast<int>(rng() % 64), rng);
        // Surface and copy start from the same random bytes, so errors in blending show against
        // every kind of background, and a pixel touched by only one side shows as well.
        std::vector<uint8_t> mine = sdl.Scramble(rng);
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        shape.make(rng, tint.color, v, idx);
        sdl.Draw(v, idx);
        const PixelRows rows{mine.data(), kWidth, kHeight, sdl.Pitch()};
        // Triangles are blended one at a time in index order. The order matters where translucent
        // ones overlap, and it has to be the one SDL uses for its single call.
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            ASSERT_TRUE(BlendTriangle(rows, {0, 0, kWidth, kHeight}, sdl.texture, Corner(v[idx[i]]),
                                      Corner(v[idx[i + 1]]), Corner(v[idx[i + 2]])))
                << "trial " << trial << ": a triangle of one colour inside its texture is drawn here";
        // Compares whole rows, including pixels outside the triangles, with no tolerance.
        ASSERT_EQ(std::memcmp(mine.data(), sdl.Pixels(), mine.size()), 0) << "trial " << trial;
    }
}

// Four shapes and four tints make 16 tests, with joined names such as TurnedQuadsFaded.
INSTANTIATE_TEST_SUITE_P(Shapes, SoftTriangleCases, ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kTints)),
                         [](const auto& info) { return std::get<0>(info.param).name + std::get<1>(info.param).name; });

// Meshes as skeletons make them (quads of two triangles in any corner order, some upright, some turned, mirrored
// texture coordinates, tinted) drawn by the mesh painter on the CPU and by SDL alone: the same bytes. SDL draws an
// upright pair as one rectangle copy, which the painter leaves to it.
TEST(SoftTriangle, TheMeshPainterDrawsWhatSdlDraws) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 150; ++trial) {
        SdlReference cpu(kWidth, kHeight), sdl(kWidth, kHeight);
        ASSERT_TRUE(cpu.Ok() && sdl.Ok());
        const int tw = 1 + static_cast<int>(rng() % 32), th = 1 + static_cast<int>(rng() % 32);
        std::vector<uint8_t> texels(static_cast<size_t>(tw * th * 4));
        for (uint8_t& b : texels) b = static_cast<uint8_t>(rng());
        auto texture = std::make_shared<const Texture2D>(*Texture2D::FromRgba(tw, th, texels));
        auto mesh = std::make_shared<DrawMesh>();
        // Every third trial, starting with trial 0, is tinted and translucent; the others are
        // plain white.
        const Color tint = trial % 3 ? Color{1, 1, 1, 1} : Color{0.8f, 0.3f, 0.6f, 0.7f};
        for (int q = 0; q < 4; ++q) {
            float x = Uniform(rng, -20, 280), y = Uniform(rng, -20, 170), w = Uniform(rng, 2, 60), h = Uniform(rng, 2, 60);
            // About half of the quads sit on whole pixels. The size is at least 2 before rounding
            // down, so none becomes empty.
            if (rng() % 2) x = std::floor(x), y = std::floor(y), w = std::floor(w), h = std::floor(h);
            const Vector2 corners[4] = {{x, y + h}, {x, y}, {x + w, y}, {x + w, y + h}};
            float u0 = 0, u1 = 1;
            // Swapping the two ends mirrors the texture from left to right.
            if (rng() % 2) std::swap(u0, u1);
            const Vector2 uvs[4] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
            // About one quad in three is turned by less than one radian. Exactly 0 marks an
            // upright quad, which skips the rotation and keeps its edges exact.
            const float turn = rng() % 3 == 0 ? Uniform(rng, 0, 1) : 0;
            const int start = static_cast<int>(rng() % 4);
            const bool reverse = rng() % 2;
            const auto base = static_cast<int>(mesh->vertices.size());
            for (int k = 0; k < 4; ++k) {
                // Walks the corners from any start in either direction. With start 1 in reverse
                // the order is 1, 0, 3, 2; the added 4 keeps the value from going negative.
                const int m = reverse ? (start + 4 - k) % 4 : (start + k) % 4;
                Vector2 p = corners[m];
                if (turn != 0) {
                    const float cx = x + w / 2, cy = y + h / 2, dx = p.x - cx, dy = p.y - cy;
                    // Rotates the corner about the quad's own centre, so the texture coordinates
                    // stay with their corners.
                    p = {cx + dx * std::cos(turn) - dy * std::sin(turn), cy + dx * std::sin(turn) + dy * std::cos(turn)};
                }
                mesh->vertices.push_back({p, uvs[m], tint});
            }
            // The first two orders split the quad along the corners 0 and 2, the last two along 1
            // and 3, so a painter that pairs triangles has to recognise both diagonals.
            static const int kOrders[4][6] = {{0, 1, 2, 2, 3, 0}, {0, 1, 2, 0, 2, 3}, {1, 2, 3, 3, 0, 1}, {0, 1, 3, 1, 2, 3}};
            for (int i : kOrders[rng() % 4]) mesh->indices.push_back(base + i);
        }
        // One run covers all the indices, so the four quads share the texture and are drawn in
        // order.
        mesh->runs.push_back({texture, 0, static_cast<uint32_t>(mesh->indices.size())});
        std::vector<uint8_t> start = cpu.Scramble(rng);
        // Both surfaces must begin with the same bytes. They have the same size and format, so one
        // block copy is enough.
        std::memcpy(sdl.MutablePixels(), start.data(), start.size());
        const PixelRows rows{cpu.MutablePixels(), kWidth, kHeight, cpu.Pitch()};
        SdlMeshPainter onCpu(cpu.Renderer()), bySdl(sdl.Renderer());
        // Passing `rows` lets the painter write straight into the surface's memory. This side is
        // compared without a flush here, so whatever the painter left to SDL must be in the pixels
        // when Draw returns.
        onCpu.Draw(*mesh, nullptr, &rows);
        bySdl.Draw(*mesh, nullptr);
        SDL_RenderFlush(sdl.Renderer());
        ASSERT_EQ(std::memcmp(cpu.Pixels(), sdl.Pixels(), start.size()), 0) << "trial " << trial;
    }
}

TEST(SoftTriangle, LeavesToSdlWhatItDoesNotDrawAlike) {
    std::vector<uint8_t> pixels(16 * 16 * 4, 7);
    const std::vector<uint8_t> before = pixels;
    const PixelRows rows{pixels.data(), 16, 16, 16 * 4};
    const uint8_t texel[4] = {255, 0, 0, 255};
    const RgbaTexture one{texel, 1, 1};
    // The empty braces give all three corners the same default colour. Each case below copies one
    // corner and spoils a single property, so a refusal has only one possible cause.
    const TriangleCorner a{0, 0, 0, 0, {}}, b{15, 0, 1, 0, {}}, c{0, 15, 0, 1, {}};
    TriangleCorner red = c;
    red.color = {255, 0, 0, 255};
    EXPECT_FALSE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, b, red)) << "corners of different colours";
    TriangleCorner past = c;
    past.v = 2;
    EXPECT_FALSE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, b, past)) << "texels below the texture";
    TriangleCorner far = b;
    far.x = 40000;
    EXPECT_FALSE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, far, c)) << "beyond SDL's integer range";
    TriangleCorner nan = b;
    nan.y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, nan, c));
    // A refusal has to come before the first write. Otherwise SDL, drawing the triangle
    // afterwards, would blend over pixels already changed.
    EXPECT_EQ(pixels, before) << "nothing drawn for any of them";
    EXPECT_TRUE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, b, c));
    // In the ARGB8888 layout on a little-endian machine the bytes lie as blue, green, red, alpha,
    // so red is at offset 2.
    EXPECT_EQ(pixels[(2 * 16 + 2) * 4 + 2], 255) << "the triangle itself is drawn: red at (2, 2)";
    // The three corners lie on the line x = y. True means "handled", not "something was drawn", so
    // the caller does not pass the triangle on to SDL.
    EXPECT_TRUE(BlendTriangle(rows, {0, 0, 16, 16}, one, a, {15, 15, 1, 1, {}}, {30, 30, 1, 1, {}}))
        << "a flat triangle draws nothing, and needs no help";
}

TEST(SoftTriangle, AWideTileShowsItsOwnTexels) {
    // A tile 3840 x 1440 pixels of a 192 x 64 texture whose left half is red and right half green. SDL's 32-bit
    // texel arithmetic overflows on a triangle this large and reads outside the texture; here the left half of the
    // tile is red and the right half green.
    std::vector<uint8_t> texels(192 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 192; ++x) {
            uint8_t* t = &texels[static_cast<size_t>(y * 192 + x) * 4];
            // The texture is in r, g, b, a order, while the target below is read as b, g, r, a.
            t[0] = x < 96 ? 255 : 0, t[1] = x < 96 ? 0 : 255, t[2] = 0, t[3] = 255;
        }
    const int width = 1080, height = 1920;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    const PixelRows rows{pixels.data(), width, height, width * 4};
    const RgbaTexture texture{texels.data(), 192, 64};
    // The tile runs from x = -1380 to 2460, so its middle is -1380 + 1920 = 540. One texel is 3840
    // / 192 = 20 pixels wide: pixel 400 reads texel 1780 / 20 = 89, which is red, and pixel 700
    // reads texel 104, which is green.
    const float left = -1380, top = 200, w = 3840, h = 1440;
    const TriangleCorner lb{left, top + h, 0, 1, {}}, lt{left, top, 0, 0, {}}, rt{left + w, top, 1, 0, {}},
        rb{left + w, top + h, 1, 1, {}};
    // The two triangles meet along the diagonal from left-bottom to right-top, so the probed rows
    // cross both of them.
    ASSERT_TRUE(BlendTriangle(rows, {0, 0, width, height}, texture, lb, lt, rt));
    ASSERT_TRUE(BlendTriangle(rows, {0, 0, width, height}, texture, rt, rb, lb));
    // Points at a pixel's four bytes, where index 1 is green, 2 is red and 3 is alpha. The rows
    // probed are near the top, in the middle and near the bottom of the tile, which covers rows
    // 200 to 1639.
    auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4]; };
    // The middle of the tile is at x = 540: red left of it, green right of it, on every row of the tile.
    for (int y : {201, 900, 1638}) {
        EXPECT_EQ(at(400, y)[2], 255) << "red at row " << y;
        EXPECT_EQ(at(400, y)[1], 0) << "red at row " << y;
        EXPECT_EQ(at(700, y)[1], 255) << "green at row " << y;
        EXPECT_EQ(at(700, y)[2], 0) << "green at row " << y;
    }
    // The buffer starts as zeros, so an alpha of 0 shows that this pixel was never written.
    EXPECT_EQ(at(400, 100)[3], 0) << "nothing above the tile";
}

} // namespace
