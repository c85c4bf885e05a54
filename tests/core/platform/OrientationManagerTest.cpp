// Orientation and device class: the size/dpi table, unknown densities at the fallback dpi, one change event per change.
#include <gtest/gtest.h>

#include "core/platform/OrientationManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"

// Drives OrientationManager with simulated screen sizes, densities and rotation locks. A table of
// screens checks the landscape and tablet answers; a second group steps frames and counts the
// change events, then toggles the rotation lock. Size and density are global to the process, so
// both fixtures put the same screen back after each case.
struct ScreenCase {
    const char* name;
    int width, height;
    float dpi;
    bool landscape, tablet;
};

class DeviceClass : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::testing::TestDriver driver;

protected:
    void TearDown() override {
        engine::ScreenSize::Set(1080, 1920);
        engine::ScreenSize::SetDpi(326);
    }
};

// Landscape needs a width greater than the height, and a tablet a diagonal of at least 6.5 inches.
// 1080 x 1920 has a diagonal of about 2203 pixels, at 440 dpi 5.0 inches: a phone. 1536 x 2048 has
// 2560 pixels, at 264 dpi 9.7 inches: a tablet.
TEST_P(DeviceClass, FollowsTheDiagonalAndTheLongerSide) {
    const ScreenCase& c = GetParam();
    engine::ScreenSize::Set(c.width, c.height);
    engine::ScreenSize::SetDpi(c.dpi);
    EXPECT_EQ(OrientationManager::IsLandscape(), c.landscape);
    EXPECT_EQ(OrientationManager::IsPortrait(), !c.landscape);
    // The same rule is asked twice, with the values passed in and then from the current screen.
    EXPECT_EQ(OrientationManager::IsTabletScreen(c.width, c.height, c.dpi), c.tablet);
    EXPECT_EQ(OrientationManager::IsTablet(), c.tablet);
    EXPECT_EQ(OrientationManager::IsPhone(), !c.tablet);
    EXPECT_EQ(OrientationManager::GetOrientation(),
              c.landscape ? engine::ScreenOrientation::LANDSCAPE_LEFT : engine::ScreenOrientation::PORTRAIT);
}

// A height of 1 makes the diagonal practically the width, which puts 649 and 650 pixels at 100 dpi
// on either side of the limit. At the fallback 96 dpi, 320 x 480 comes to about 6.0 inches and
// 2048 x 1536 to 26.7.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceClass,
    ::testing::Values(ScreenCase{"phone_portrait", 1080, 1920, 440, false, false},
                      ScreenCase{"phone_landscape", 1920, 1080, 440, true, false},
                      ScreenCase{"tablet_portrait", 1536, 2048, 264, false, true},
                      ScreenCase{"just_under_6_5_in", 649, 1, 100, true, false},
                      ScreenCase{"at_6_5_in", 650, 1, 100, true, true},
                      ScreenCase{"square_is_portrait", 1500, 1500, 160, false, true},
                      // An unknown density is measured at the fallback 96 dpi, never as an infinite diagonal.
                      ScreenCase{"dpi_zero_small_screen_is_a_phone", 320, 480, 0, false, false},
                      ScreenCase{"dpi_zero_large_screen_is_a_tablet", 2048, 1536, 0, true, true},
                      ScreenCase{"negative_dpi_small_screen_is_a_phone", 480, 320, -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class OrientationEvents : public ::testing::Test {
protected:
    // The screen is set before the instance is created, so the first state it can see is a
    // portrait phone.
    void SetUp() override {
        engine::ScreenSize::Set(1080, 1920);
        engine::ScreenSize::SetDpi(440);
        OrientationManager::CreateInstance();
    }
    void TearDown() override {
        engine::ScreenSize::Set(1080, 1920);
        engine::ScreenSize::SetDpi(326);
    }
    engine::testing::TestDriver driver;
};

TEST_F(OrientationEvents, OneEventPerChangeRaisedAfterTheFramesUpdates) {
    OrientationManager& orientation = OrientationManager::Instance();
    int events = 0;
    orientation.AddEvent([&] { ++events; });
    driver.Frames(3);
    EXPECT_EQ(events, 0) << "the first frames raise nothing";
    engine::ScreenSize::Set(1920, 1080);
    driver.Frame();
    EXPECT_EQ(events, 1);
    driver.Frames(3);
    EXPECT_EQ(events, 1);
    // The diagonal of 2203 pixels grows from 5.0 to 11.0 inches, so phone turns to tablet.
    engine::ScreenSize::SetDpi(200); // same orientation, diagonal across 6.5 in
    driver.Frame();
    EXPECT_EQ(events, 2);
    engine::ScreenSize::Set(1080, 1920);
    engine::ScreenSize::SetDpi(440);
    driver.Frame();
    EXPECT_EQ(events, 3) << "both changes in one frame still raise once";
}

TEST_F(OrientationEvents, RemovedListenersHearNothing) {
    OrientationManager& orientation = OrientationManager::Instance();
    int a = 0, b = 0;
    const int id = orientation.AddEvent([&] { ++a; });
    orientation.AddEvent([&] { ++b; });
    orientation.RemoveEvent(id);
    engine::ScreenSize::Set(1920, 1080);
    driver.Frame();
    EXPECT_EQ(a, 0);
    // The second listener shows that the event was raised, so the first one's zero comes from its
    // removal.
    EXPECT_EQ(b, 1);
}

// From AUTO a call locks to the orientation the screen has at that moment; from either lock it
// goes back to AUTO.
TEST_F(OrientationEvents, TheRotationLockTogglesBackToAuto) {
    OrientationManager& orientation = OrientationManager::Instance();
    orientation.ChangeOrientationState();
    EXPECT_EQ(orientation.GetOrientationState(), ORIENTATION_STATE::PORTRAIT_LOCK);
    EXPECT_EQ(engine::ScreenRotation::Orientation(), engine::ScreenOrientation::PORTRAIT);
    orientation.ChangeOrientationState();
    EXPECT_EQ(orientation.GetOrientationState(), ORIENTATION_STATE::AUTO);
    EXPECT_FALSE(engine::ScreenRotation::AutorotateToPortraitUpsideDown());
    // No frame is stepped before the next call: the lock goes by the current size and not by the
    // last change event.
    engine::ScreenSize::Set(1920, 1080);
    orientation.ChangeOrientationState();
    EXPECT_EQ(orientation.GetOrientationState(), ORIENTATION_STATE::LANDSCAPE_LOCK);
    EXPECT_FALSE(engine::ScreenRotation::AutorotateToPortrait());
    EXPECT_TRUE(engine::ScreenRotation::AutorotateToLandscapeRight());
    orientation.ChangeOrientationState();
    EXPECT_EQ(orientation.GetOrientationState(), ORIENTATION_STATE::AUTO);
}
