// The developer overlays: frames counted per second, memory figures, the lines drawn, and the property sheet.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "tools/devtools/DebugOverlay.h"
#include "tools/devtools/PropertySheet.h"

namespace {

// Checks the overlay code from its smallest parts upward. The counter, the line builder and the
// memory reading are called directly with plain values. DebugGui and PerformanceTest are then run
// frame by frame through the test driver, with a fixed memory source so that the drawn text is
// predictable. The property sheet comes last and needs no scene, since its fields reach local
// variables through callbacks.
TEST(FrameRateCounter, ASecondEndsOnTheFrameThatFillsItAndTheRestIsDropped) {
    struct Case {
        std::vector<float> frames;
        int32_t fps;
        int32_t frameInSecond;
        float time;
    };
    // The last row runs past a full second: four frames of 0.25 s set the rate to 4 and reset
    // count and time, then the 0.1 s frame becomes frame 1 of the next second.
    const Case cases[] = {
        {{0.5f, 0.49f}, 0, 2, 0.99f},             // not a second yet: no rate
        {{0.5f, 0.49f, 0.21f}, 3, 0, 0.0f},       // 0.99 s -> 1.2 s ends the second with that frame; 0.2 s dropped
        {{1.0f}, 1, 0, 0.0f},                     // exactly one second
        {{0.25f, 0.25f, 0.25f, 0.25f, 0.1f}, 4, 1, 0.1f},
    };
    for (const Case& c : cases) {
        FrameRateCounter counter;
        for (float dt : c.frames) counter.Count(dt);
        EXPECT_EQ(counter._fps, c.fps);
        EXPECT_EQ(counter._frame, c.frameInSecond);
        EXPECT_FLOAT_EQ(counter._time, c.time);
    }
}

TEST(OverlayLines, MemoryInWholeMegabytesAndTheEntityLineOnlyWithAWorld) {
    // A megabyte is 1048576 bytes here, so 1572864 is 1.5 of them, and 1048575, one byte short,
    // gives 0.
    EXPECT_EQ(WholeMegabytes(1572864), 1) << "1.5 MB is cut toward zero";
    EXPECT_EQ(WholeMegabytes(1048575), 0);
    EXPECT_EQ(WholeMegabytes(0), 0);
    const MemoryFigures memory{1572864, 3145728};
    EXPECT_EQ(OverlayLines(58, memory, std::nullopt),
              (std::vector<std::string>{"FPS : 58", "Alloc Memory : 1572864(1MB)", "Reserverd Memory : 3145728(3MB)"}));
    // The optional count decides the fourth line: nullopt above leaves three lines, 12 adds the
    // entity line at index 3.
    const auto withWorld = OverlayLines(58, memory, size_t{12});
    ASSERT_EQ(withWorld.size(), 4u);
    EXPECT_EQ(withWorld[3], "Entity Count : 12");
}

TEST(ProcessMemory, AllocatingMoreRaisesTheAllocatedFigure) {
    const MemoryFigures before = ReadProcessMemory();
    // The block has to stay alive until the second reading, or its 32 MB could already be given
    // back.
    auto block = std::make_unique<char[]>(32 << 20);
    block[0] = 1;
    const MemoryFigures after = ReadProcessMemory();
    EXPECT_GE(after.allocated, before.allocated + (32u << 20));
    EXPECT_GE(after.reserved, after.allocated) << "what is handed out is held from the system";
}

class OverlayComponentTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
};

TEST_F(OverlayComponentTest, DebugGuiCountsTheFramesOfTheClockAndDrawsItsLines) {
    auto* gui = engine::SceneObject::Create("DebugGui")->AddComponent<DebugGui>();
    gui->SetMemorySource([] { return MemoryFigures{2097152, 4194304}; });
    // Four quarters fill the second and set the rate to 4. The extra frame starts the next second,
    // and the rate keeps its value until that one fills.
    driver.Frames(4, 0.25);
    driver.Frame(0.25);
    EXPECT_EQ(gui->Fps(), 4) << "four frames of a quarter second fill one second";
    EXPECT_EQ(gui->Overlay().Shown(), (std::vector<std::string>{"FPS : 4", "Alloc Memory : 2097152(2MB)",
                                                                 "Reserverd Memory : 4194304(4MB)"}))
        << "no world: three lines";
}

TEST_F(OverlayComponentTest, PerformanceTestCountsFramesTooAndDrawsNothingWhenSwitchedOff) {
    auto* test = engine::SceneObject::Create("PerformanceTest")->AddComponent<PerformanceTest>();
    test->SetMemorySource([] { return MemoryFigures{}; });
    // Twelve frames of 0.125 s last 1.5 s: eight fill the first second, and the other four leave
    // the rate at 8.
    driver.Frames(12, 0.125);
    EXPECT_EQ(test->Fps(), 8) << "its rate moves like DebugGui's";
    EXPECT_EQ(test->Overlay().Shown().front(), "FPS : 8");
    test->_isVisibleFps = false;
    // The flag shows its effect after another frame, because the drawn lines are renewed as frames
    // run.
    driver.Frame();
    EXPECT_TRUE(test->Overlay().Shown().empty());
}

TEST(PropertySheet, WritesGoThroughTheToolAndOnlyAcceptedValuesRunTheHandler) {
    std::string name = "a";
    int changes = 0;
    PropertySheet sheet;
    // This setter takes whatever it is given, so the refusal of "c" below has to come from the
    // list of offered names.
    sheet.AddField({"Name", [] { return std::vector<std::string>{"a", "b"}; }, [&] { return name; },
                    [&](const std::string& v) {
                        name = v;
                        return true;
                    },
                    [&] { ++changes; }});
    // Without a list of options the setter alone decides. It stores nothing, which is why the
    // getter can stay at "0".
    sheet.AddField({"Count", nullptr, [] { return std::string("0"); },
                    [](const std::string& v) { return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos; },
                    [&] { ++changes; }});
    int presses = 0;
    sheet.AddButton({"Save", [&] { ++presses; }});

    struct Case {
        const char* field;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {{"Name", "b", true}, {"Name", "c", false}, {"Missing", "a", false},
                          {"Count", "12", true}, {"Count", "12x", false}};
    int expectedChanges = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(sheet.SetValue(c.field, c.value), c.accepted) << c.field << "=" << c.value;
        // An accepted value adds 1 and a refused one 0, so the handler has run exactly twice by
        // the end: for Name=b and Count=12.
        expectedChanges += c.accepted;
        EXPECT_EQ(changes, expectedChanges) << c.field << "=" << c.value;
    }
    EXPECT_EQ(name, "b");
    EXPECT_TRUE(sheet.Press("Save"));
    EXPECT_FALSE(sheet.Press("Load"));
    EXPECT_EQ(presses, 1);

    std::string field, value;
    EXPECT_TRUE(SplitPropertyAssignment("Building1.PositionX=1100", field, value));
    EXPECT_EQ(field, "Building1.PositionX");
    EXPECT_EQ(value, "1100");
    // Text without an equals sign is no assignment, and neither is one with an empty field name.
    EXPECT_FALSE(SplitPropertyAssignment("SaveTown", field, value));
    EXPECT_FALSE(SplitPropertyAssignment("=1", field, value));
}

} // namespace
