// Texture crops: the rectangle is clipped to the source, and a rectangle with nothing inside gives no texture.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "core/atlas/Texture2DExtensions.h"

namespace {

using engine::Color32;
using engine::Texture2D;

/// 4 x 3, each pixel naming its own column and row, so a result shows exactly where it was taken from.
Texture2D Source() {
    // The coordinates go directly into the first two components, so the pixel at column 3, row 2
    // is {3, 2, 7, 255}.
    Texture2D source(4, 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            source.SetPixel(column, row, Color32{static_cast<uint8_t>(column), static_cast<uint8_t>(row), 7, 255});
    return source;
}

// The first numbers are the rectangle asked for, the last four the part expected back. When `some`
// is false the last four are never read and stay zero.
struct CropCase {
    const char* what;
    int left, top, width, height;
    bool some;      // whether a texture comes back
    int x0, y0;     // where in the source it starts
    int w, h;       // its size
};

// GoogleTest finds this overload through the argument's namespace and prints the description in
// place of the raw bytes of the struct.
void PrintTo(const CropCase& c, std::ostream* os) { *os << c.what; }

class Crop : public ::testing::TestWithParam<CropCase> {};

TEST_P(Crop, TakesThePartInsideTheSource) {
    const CropCase& c = GetParam();
    const auto cropped = Texture2DExtensions::CropTexture(Source(), c.left, c.top, c.width, c.height);
    // This has to be an ASSERT: the lines below dereference the optional, which must not happen
    // when it is empty.
    ASSERT_EQ(cropped.has_value(), c.some);
    if (!c.some) return;
    ASSERT_EQ(cropped->Width(), c.w);
    ASSERT_EQ(cropped->Height(), c.h);
    for (int i = 0; i < c.h; ++i)
        for (int j = 0; j < c.w; ++j)
            EXPECT_EQ(cropped->GetPixel(j, i),
                      (Color32{static_cast<uint8_t>(c.x0 + j), static_cast<uint8_t>(c.y0 + i), 7, 255}))
                << "row " << i << ", column " << j;
}

// A negative start costs size as well: left -1 with width 3 covers columns -1 to 1, so columns 0
// and 1 remain, a width of 2 starting at 0. In the last case INT_MIN + INT_MAX is -1, so the
// rectangle ends left of the source, while 1 + INT_MAX does not fit an int at all.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, Crop,
    ::testing::Values(
        CropCase{"inside", 1, 1, 2, 1, true, 1, 1, 2, 1},
        CropCase{"the whole source", 0, 0, 4, 3, true, 0, 0, 4, 3},
        CropCase{"past the right edge", 2, 0, 5, 3, true, 2, 0, 2, 3},
        CropCase{"past the bottom edge", 0, 1, 4, 10, true, 0, 1, 4, 2},
        CropCase{"negative left shortens the width", -1, 0, 3, 3, true, 0, 0, 2, 3},
        CropCase{"negative top shortens the height", 0, -2, 4, 3, true, 0, 0, 4, 1},
        CropCase{"wider than the source on both sides", -2, -1, 10, 10, true, 0, 0, 4, 3},
        CropCase{"entirely left", -5, 0, 3, 3, false, 0, 0, 0, 0},
        CropCase{"ends on the left edge", -3, 0, 3, 3, false, 0, 0, 0, 0},
        CropCase{"entirely above", 0, -3, 4, 3, false, 0, 0, 0, 0},
        CropCase{"starts on the right edge", 4, 0, 2, 3, false, 0, 0, 0, 0},
        CropCase{"entirely right", 6, 0, 2, 3, false, 0, 0, 0, 0},
        CropCase{"entirely below", 0, 5, 4, 3, false, 0, 0, 0, 0},
        CropCase{"zero width", 1, 1, 0, 1, false, 0, 0, 0, 0},
        CropCase{"negative height", 1, 1, 1, -2, false, 0, 0, 0, 0},
        // Sums that would wrap in 32 bits still clip.
        CropCase{"huge size", 1, 1, INT_MAX, INT_MAX, true, 1, 1, 3, 2},
        CropCase{"far left with a huge width", INT_MIN, 0, INT_MAX, 3, false, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CropCase>& info) {
        // GoogleTest wants unique parameter names without spaces, so "zero width" becomes
        // "zerowidth". Two descriptions that differ only in spaces or punctuation would collide.
        // The cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(CropEmpty, AnEmptySourceGivesNothing) {
    // A default-constructed texture has no pixel that even a 1 x 1 rectangle at the origin could
    // take.
    EXPECT_FALSE(Texture2DExtensions::CropTexture(Texture2D(), 0, 0, 1, 1));
}

} // namespace
