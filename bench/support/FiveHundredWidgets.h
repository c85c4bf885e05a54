// FiveHundredWidgets: the 500-widget window that the list benchmarks print their frames beside, and its frame time.
#pragma once

#include <chrono>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiBehaviour.h"

namespace bench {

/// The 500-widget window of window_layout_render: 100 rows of a frame, an icon, a name, a count and a button.
inline std::string FiveHundredWidgets() {
    std::string rows;
    // Each pass adds five named nodes (the row, its icon, two labels and a button), so 100 passes
    // give 500; the window, viewport and content around them are extra.
    for (int r = 0; r < 100; ++r) {
        const std::string n = std::to_string(r);
        // Commas go before every row but the first, since JSON allows none after the last.
        if (r) rows += ",";
        // The row number is spliced between raw literals, so the bracket just before each closing
        // quote ends the literal and is not text. Row 7 is named row7, and both its labels end in
        // 7.
        rows += R"({"name":"row)" + n + R"(","components":[{"kind":"Image","sprite":"slot_frame"},)"
                R"({"kind":"HorizontalLayoutGroup","spacing":12,"childForceExpandWidth":false,"childControlWidth":true,)"
                R"("childControlHeight":true},{"kind":"LayoutElement","preferredHeight":130}],"children":[)"
                R"({"name":"icon","components":[{"kind":"Image","sprite":"item_icon"},{"kind":"LayoutElement","preferredWidth":110}]},)"
                R"({"name":"textName","components":[{"kind":"Label","fontSize":36,"text":"강화석 )" + n +
                R"("},{"kind":"LayoutElement","flexibleWidth":1}]},)"
                R"({"name":"textCount","components":[{"kind":"Label","fontSize":28,"text":"보유 )" + n +
                R"("},{"kind":"LayoutElement","preferredWidth":160}]},)"
                R"({"name":"button","components":[{"kind":"Image","sprite":"btn_common"},{"kind":"Button"},)"
                R"({"kind":"LayoutElement","preferredWidth":220}]}]})";
    }
    // The content starts at height 0 and is fitted to its rows: 100 of 130 plus 99 gaps of 6 make
    // 13594, far taller than the masked viewport, so layout covers many rows that are clipped. The
    // closing brackets after the rows end content, viewport and window in turn.
    return R"({"format":1,"name":"BenchWindow","components":[{"kind":"Canvas"},{"kind":"CanvasScaler",)"
           R"("scaleMode":"SCALE_WITH_SCREEN_SIZE","referenceResolution":[1080,1920],"matchWidthOrHeight":0.5}],)"
           R"("children":[{"name":"viewport","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[-80,-400]},)"
           R"("components":[{"kind":"RectMask"}],"children":[{"name":"content","rect":{"anchorMin":[0,1],)"
           R"("anchorMax":[1,1],"pivot":[0.5,1],"size":[0,0]},"components":[{"kind":"VerticalLayoutGroup",)"
           R"("spacing":6,"childForceExpandHeight":false,"childControlWidth":true,"childControlHeight":true},)"
           R"({"kind":"ContentSizeFitter","verticalFit":"PREFERRED_SIZE"}],"children":[)" + rows + "]}]}]}";
}

/// The mean time of one frame of that window (layout marked dirty, then drawn offscreen) over `frames` frames;
/// below 0 when it cannot be built.
inline double FiveHundredWidgetFrameMs(int frames) {
    // Declared first, so it is destroyed last, after the renderer that draws its scenes.
    engine::testing::TestDriver driver;
    engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
    auto renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, engine::kPortraitWidth, engine::kPortraitHeight);
    engine::TemplateParseResult parsed = engine::ParseWindowTemplate(FiveHundredWidgets(), "BenchWindow");
    // Tested before parsed.value is dereferenced below; a mean time cannot be negative, so -1 is
    // unmistakable.
    if (!renderer || !parsed) return -1;
    engine::InstantiateTemplate(*parsed.value, nullptr);
    // One frame is run and drawn before the clock starts, keeping first-time work out of the mean.
    driver.Frame();
    renderer->Render(driver.App().Scenes());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Marked again on every pass, ahead of the frame, so that each timed frame has layout to
        // do and not just an unchanged window to draw.
        engine::ui::MarkLayoutDirty();
        driver.Frame();
        renderer->Render(driver.App().Scenes());
    }
    // Needs frames above 0, as it is the divisor: 200 frames in 500 ms give 2.5.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

} // namespace bench
