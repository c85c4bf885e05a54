// The device-class rule: the 6.5-inch boundary, single precision, and unknown densities at the fallback.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/services/DeviceClass.h"

namespace {

// One row of the table. The size is in pixels, and a dpi that is zero, negative, NaN or infinite
// stands for a density the platform did not report.
struct DiagonalCase {
    const char* name;
    int width, height;
    float dpi;
    bool tablet;
};

// 400 x 960 at 160 dpi is 2.5 x 6 inches: a diagonal of exactly 6.5 in any precision.
const DiagonalCase kDiagonalCases[] = {
    {"exactly_6_5_in_is_a_tablet", 400, 960, 160, true},
    {"just_below_is_a_phone", 400, 959, 160, false},
    {"phone", 1080, 1920, 440, false},
    {"tablet", 1536, 2048, 264, true},
    {"zero_dpi_small_screen_at_96_is_a_phone", 320, 480, 0, false},
    {"zero_dpi_large_screen_at_96_is_a_tablet", 1024, 768, 0, true},
    {"negative_dpi_uses_the_fallback", 320, 480, -5, false},
    {"nan_dpi_uses_the_fallback", 320, 480, std::numeric_limits<float>::quiet_NaN(), false},
    {"infinite_dpi_uses_the_fallback", 1024, 768, std::numeric_limits<float>::infinity(), true},
};

class DeviceClassRule : public ::testing::TestWithParam<DiagonalCase> {};

// At 160 dpi, 959 rows give 5.99 inches and a diagonal of about 6.49, so one pixel row separates
// phone from tablet. At 96 dpi, 320 x 480 comes to about 6.0 inches and 1024 x 768 to about 13.3.
TEST_P(DeviceClassRule, TabletFromTheDiagonal) {
    const DiagonalCase& c = GetParam();
    EXPECT_EQ(engine::DeviceClass::IsTablet(c.width, c.height, c.dpi), c.tablet)
        << engine::DeviceClass::DiagonalInches(c.width, c.height, c.dpi) << " in";
}

// The names become part of the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, DeviceClassRule, ::testing::ValuesIn(kDiagonalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceClassFallback, AnUnknownDensityMeasuresAsTheFallbackDensity) {
    EXPECT_FLOAT_EQ(engine::DeviceClass::EffectiveDpi(0), engine::DeviceClass::FallbackDpi);
    EXPECT_FLOAT_EQ(engine::DeviceClass::DiagonalInches(2048, 1536, 0),
                    engine::DeviceClass::DiagonalInches(2048, 1536, engine::DeviceClass::FallbackDpi));
    // A 3-4-5 triangle: 3 by 4 inches gives 5.
    EXPECT_FLOAT_EQ(engine::DeviceClass::DiagonalInches(300, 400, 100), 5.0f);
}

} // namespace
