// Pixel textures: decoding a PNG made by another encoder, the round trip through our encoder, and refusing bad bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

namespace {

using engine::Color32;
using engine::Texture2D;

/// A 2 x 2 RGBA PNG written without SDL: row 0 red, half-transparent green; row 1 blue at alpha 0, a dim colour.
const std::vector<uint8_t> kForeignPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x16, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0x40, 0x34, 0x97, 0x88, 0x9c,
    0x06, 0x00, 0x36, 0xa9, 0x04, 0xe1, 0x66, 0x07, 0x05, 0x49, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae,
    0x42, 0x60, 0x82};

// Copies by iterator range, so the zero bytes inside the PNG are kept.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Collects the text of error-level log lines while a test runs, so that a test can demand silence
// for a good image and exactly one line for each refused one.
class Textures : public ::testing::Test {
protected:
    void SetUp() override {
        hook = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            // The text arrives as a view, so it is copied into a string that can still be read
            // after the handler returns.
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
    }
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { engine::Log::RemoveHandler(hook); }
    std::vector<std::string> errors;
    int hook = 0;
};

TEST_F(Textures, APngFromAnotherEncoderDecodesRowByRowWithStraightAlpha) {
    const auto texture = Texture2D::DecodePng(Bytes(kForeignPng), "fixture");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel(1, 0), (Color32{0, 255, 0, 128}));
    // Blue survives at alpha 0, and the next pixel keeps 10, 20, 30 at alpha 40. Colours
    // multiplied by alpha would have come back as 0 here and as about 2, 3, 5 there.
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{0, 0, 255, 0}));
    EXPECT_EQ(texture->GetPixel(1, 1), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(texture->GetPixel(2, 0), Color32{}) << "outside the texture";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Textures, EncodedPngDecodesToTheSamePixels) {
    // Odd sizes, so a row stride or channel order mix-up shows.
    Texture2D texture(5, 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            texture.SetPixel(column, row,
                             Color32{static_cast<uint8_t>(column * 50), static_cast<uint8_t>(row * 100),
                                     static_cast<uint8_t>(255 - column), static_cast<uint8_t>(column * 60 + row)});
    const std::string png = texture.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    const auto back = Texture2D::DecodePng(png, "round trip");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    // The four-iterator form compares the lengths too, so a shorter or longer pixel buffer fails
    // as well.
    EXPECT_TRUE(std::equal(back->Rgba().begin(), back->Rgba().end(), texture.Rgba().begin(), texture.Rgba().end()));

    const auto asset = std::make_shared<engine::Asset>("page", engine::AssetKind::Texture, png, "page.png");
    EXPECT_TRUE(Texture2D::FromAsset(asset));
}

TEST_F(Textures, BadInputIsRefusedWithALogLine) {
    std::string oversized = Bytes(kForeignPng);
    // The width follows the 8-byte signature and the header chunk's 4-byte length and 4-byte type,
    // so it starts at byte 16, most significant byte first.
    oversized[16] = 0x00; // width 0x00010002: well past MaxSide, in a file of 79 bytes
    oversized[17] = 0x01;
    std::string damaged = Bytes(kForeignPng);
    // The header chunk ends at byte 33, and the next chunk's length and type take 8 more, so pixel
    // data starts at 41 and this is its fifth byte.
    damaged[45] ^= 0x5a; // inside the compressed pixels
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not an image at all, just some text"},
        {"signature only", Bytes(kForeignPng).substr(0, 8)},
        {"cut after the header", Bytes(kForeignPng).substr(0, 33)},
        {"oversized", oversized},
        {"damaged pixels", damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of one belongs to this input alone.
        errors.clear();
        EXPECT_FALSE(Texture2D::DecodePng(c.bytes, c.what));
        EXPECT_EQ(errors.size(), 1u);
    }

    errors.clear();
    // The bytes are the valid PNG decoded earlier, so only the asset's kind can be the reason for
    // the refusal.
    EXPECT_FALSE(Texture2D::FromAsset(
        std::make_shared<engine::Asset>("Item", engine::AssetKind::DataAsset, Bytes(kForeignPng), "Item.xml")));
    EXPECT_EQ(errors.size(), 1u) << "an asset of another kind is no image, whatever its bytes";
    EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
    // Two by two pixels at four bytes each need 16 bytes, so 15 must be refused rather than
    // padded.
    EXPECT_FALSE(Texture2D::FromRgba(2, 2, std::vector<uint8_t>(15))) << "one byte short";
}

} // namespace
