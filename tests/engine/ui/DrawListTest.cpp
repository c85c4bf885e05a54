// What reaches the renderer: canvas order, alpha, fills, text runs and clip regions.
#include <gtest/gtest.h>

#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Checks the commands made from a UI scene for a screen of 1080 x 1920. Each test sets up objects
// on canvases, and Build runs one frame before collecting, so the list reflects that frame's work.
// Commands stand in drawing order, and their rects count from the top-left corner although the UI
// is placed from the bottom. Clips are pushed and popped in pairs around what they affect.
class DrawListTest : public uitest::UiTest {
protected:
    DrawList Build() {
        driver.Frame();
        return BuildDrawList(driver.App().Scenes(), 1080, 1920);
    }
};

// Top's image is created before the main one but drawn after it, so the sorting order decides and
// not the order of creation.
TEST_F(DrawListTest, CanvasesDrawLowestSortingOrderFirstAndDisabledOnesNot) {
    SceneObject* top = MakeCanvas("Top", 100);
    SceneObject* hidden = MakeCanvas("Hidden", 50);
    MakeRect("TopImage", top)->Owner().AddComponent<Image>()->SetSprite("top");
    MakeRect("HiddenImage", hidden)->Owner().AddComponent<Image>()->SetSprite("hidden");
    MakeRect("MainImage", canvas)->Owner().AddComponent<Image>()->SetSprite("main");
    hidden->GetComponent<Canvas>()->SetEnabled(false);
    DrawList list = Build();
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.commands[0].sprite, "main");
    EXPECT_EQ(list.commands[1].sprite, "top");
}

TEST_F(DrawListTest, ImagePlacementFlipsToTopLeftOriginAndCarriesFillAndGroupAlpha) {
    RectTransform* r = MakeRect("Gauge", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 40});
    auto* image = r->Owner().AddComponent<Image>();
    image->SetSprite("gauge");
    image->SetType(Image::Type::FILLED);
    image->SetFillMethod(Image::FillMethod::HORIZONTAL);
    image->SetFillAmount(0.25f);
    image->SetColor({1, 0, 0, 0.8f});
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    DrawList list = Build();
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& c = list.commands[0];
    EXPECT_EQ(c.kind, DrawCommandKind::IMAGE);
    // The gauge spans 200 to 240 from the bottom, so its top edge lies 1920 - 240 = 1680 from the
    // top. The full width of 300 is kept, and the fill fraction travels beside it.
    EXPECT_EQ(c.rect, (Rect{100, 1920 - 240, 300, 40}));
    EXPECT_EQ(c.fill, FillKind::HORIZONTAL);
    EXPECT_FLOAT_EQ(c.fillAmount, 0.25f);
    // The image's alpha of 0.8 times the group's 0.5 on the canvas above it.
    EXPECT_FLOAT_EQ(c.color.a, 0.4f);
}

TEST_F(DrawListTest, MasksClipChildrenAndCutoutsDrawOutsideTheMask) {
    RectTransform* maskRect = MakeRect("Mask", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    maskRect->Owner().AddComponent<Image>()->SetSprite("shape");
    // Hides the mask's own picture, so "shape" clips the children but adds no image command.
    maskRect->Owner().AddComponent<Mask>()->SetShowMaskGraphic(false);
    MakeRect("Inside", &maskRect->Owner())->Owner().AddComponent<Image>()->SetSprite("inside");
    auto* cut = MakeRect("Cutout", &maskRect->Owner())->Owner().AddComponent<Image>();
    cut->SetSprite("dim");
    cut->SetMaskInverted(true);
    DrawList list = Build();
    std::vector<DrawCommandKind> kinds;
    for (auto& c : list.commands) kinds.push_back(c.kind);
    using K = DrawCommandKind;
    // The mask's clip is closed before the cutout, which draws outside the mask under a clip of
    // its own, and opened again afterwards. No child follows here, so the last pair is empty.
    EXPECT_EQ(kinds, (std::vector<K>{K::PUSH_CLIP, K::IMAGE, K::POP_CLIP, K::PUSH_CLIP, K::IMAGE, K::POP_CLIP,
                                     K::PUSH_CLIP, K::POP_CLIP}));
    EXPECT_EQ(list.commands[0].clip, ClipKind::RECT);
    // The mask is 100 high at the bottom of the screen, so its top edge is at 1920 - 100 = 1820.
    EXPECT_EQ(list.commands[0].rect, (Rect{0, 1820, 100, 100}));
    EXPECT_EQ(list.commands[1].sprite, "inside");
    EXPECT_EQ(list.commands[3].clip, ClipKind::INVERSE_CUTOUT);
    EXPECT_EQ(list.commands[4].sprite, "dim");
}

TEST_F(DrawListTest, SoftMaskClearsItsHoleAndLabelsEmitStyledRuns) {
    // Anchors from 0 to 1 with no extra size stretch it over the whole canvas.
    RectTransform* dim = MakeRect("Dim", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With no sprite set, the image comes out as a plain RECT command.
    dim->Owner().AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    RectTransform* hole = MakeRect("Hole", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40});
    auto* soft = dim->Owner().AddComponent<SoftMask>();
    // The hole is a separate object beside Dim, not a child of it; only its rect is used, as it
    // has no graphic to draw.
    soft->SetClearRect(hole);
    RectTransform* text = MakeRect("Text", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 100});
    auto* label = text->Owner().AddComponent<Label>();
    label->SetFontSize(20);
    label->SetText("확인 <color=red>취소</color>");
    DrawList list = Build();
    // Stops here if commands are missing, because the checks below index up to 4.
    ASSERT_GE(list.Size(), 5u);
    EXPECT_EQ(list.commands[0].kind, DrawCommandKind::PUSH_CLIP);
    EXPECT_EQ(list.commands[0].clip, ClipKind::SOFT_MASK);
    // The hole's top edge is 20 + 40 = 60 from the bottom.
    EXPECT_EQ(list.commands[0].rect, (Rect{10, 1920 - 60, 30, 40}));
    EXPECT_EQ(list.commands[1].kind, DrawCommandKind::RECT);
    // The clip ends right after Dim, so the label that follows is not affected by it.
    EXPECT_EQ(list.commands[2].kind, DrawCommandKind::POP_CLIP);
    // The colour tag splits the label into two commands. The tag itself is not drawn, and the
    // space before it stays with the first run.
    EXPECT_EQ(list.commands[3].text, "확인 ");
    EXPECT_EQ(list.commands[4].text, "취소");
    EXPECT_EQ(list.commands[4].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(list.commands[4].rect.x, 46); // 확인 and a space at 20 px: 20 + 20 + 6
    EXPECT_FLOAT_EQ(list.commands[3].fontSize, 20);
}

} // namespace
