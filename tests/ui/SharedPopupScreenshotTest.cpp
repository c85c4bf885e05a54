// The shared popups drawn offscreen to PNG in portrait and landscape, with the content's atlases as pack makes them:
// the reward popup with a few slots, the level-up popup, a slot's tooltip over the reward popup and the nickname
// popup. The files are kept in <build>/screenshots/shared_ui/ for people to look at; the checks are pixel
// statistics only (the popup panel is on the screen, inside it, and carries text), never a byte comparison.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiSystem.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"

using namespace ui_test;

namespace {

namespace fs = std::filesystem;

// `name` ends both the PNG's file name and the test's name, so it has to be made of characters
// gtest accepts there: letters, digits and underscores.
struct Orientation {
    const char* name;
    // Width and height set the engine's screen size and the renderer's picture alike, and later
    // serve as the limits a popup's box must keep.
    int width;
    int height;
};

/// Pixels of a drawn frame, read back from its PNG.
class Shot {
public:
    // The loaded picture may have whatever pixel layout the PNG gave it, so it is converted to
    // RGBA32, which is four bytes in the order R, G, B, A on every platform; ShareNear reads bytes
    // on that assumption. If loading or converting fails, `surface_` stays null and Ok() reports
    // it.
    explicit Shot(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The destructor frees the surface, so a copy would free the same one a second time.
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Ok() const { return surface_ != nullptr; }
    // Width, Height and ShareNear read through `surface_` without a check; call them after Ok()
    // has returned true.
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    /// Share of the box's pixels within `tolerance` of `colour` (origin top-left).
    double ShareNear(const SDL_Rect& box, SDL_Color colour, int tolerance = 24) const {
        int near = 0, total = 0;
        const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
        // The box is clipped to the picture, so pixels outside it count neither as near nor in the
        // total. A box wholly outside leaves the total at 0 and the share is then 0, not a
        // division by zero.
        for (int y = std::max(0, box.y); y < std::min(surface_->h, box.y + box.h); ++y)
            for (int x = std::max(0, box.x); x < std::min(surface_->w, box.x + box.w); ++x) {
                // Rows are stepped by the pitch, which is in bytes and may be larger than width
                // times four.
                const uint8_t* p = pixels + y * surface_->pitch + x * 4;
                ++total;
                // The three channel differences are added up and alpha is ignored. Against the
                // panel colour (43, 48, 59), a pixel of (50, 55, 65) differs by 7 + 7 + 6 = 20 and
                // counts at the default tolerance of 24; (53, 58, 69) differs by 30 and does not.
                if (std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b) <= tolerance) ++near;
            }
        // The cast comes before the division, as two integers would give 0 for every share below
        // 1.
        return total ? static_cast<double>(near) / total : 0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// ExpectPanelWithContent counts pixels near this colour to tell that the panel was drawn; it has
// to follow the colour the popups' panels really have.
const SDL_Color kPanel{0x2B, 0x30, 0x3B, 0xFF};

class SharedPopupScreenshotTest : public SharedUiTest, public ::testing::WithParamInterface<Orientation> {
protected:
    // The atlases are in `sprites` before the renderer gets its address, and the screen size is
    // set before the scene is loaded. If the renderer is missing, the assertion ends SetUp, gtest
    // skips the test body and TearDown still runs, with `root` null.
    void SetUp() override {
        SharedUiTest::SetUp();
        InstallContentAtlases(&sprites);
        const Orientation& o = GetParam();
        engine::ScreenSize::Set(o.width, o.height);
        engine::RendererOptions options;
        options.sprites = &sprites;
        renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, o.width, o.height, options);
        ASSERT_NE(renderer, nullptr);
        root = &LoadMainScene();
        folder = fs::path(CLIENT_BINARY_DIR) / "screenshots" / "shared_ui";
        // Missing parent folders are made too, and a folder that already exists is no error.
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The renderer goes before the base fixture is torn down. The screen size is static state
        // shared with later tests in the process, so it is put back to portrait after a landscape
        // run.
        renderer.reset();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        SharedUiTest::TearDown();
    }
    // Two frames run before the picture is taken, so changes made just before the call are
    // processed. "reward_popup" in portrait becomes reward_popup_portrait.png. A failed save is a
    // non-fatal failure, and the path is returned all the same.
    fs::path Draw(const std::string& name) {
        driver.Frames(2);
        renderer->Render(engine::SceneRuntime::Current());
        const fs::path file = folder / (name + "_" + GetParam().name + ".png");
        EXPECT_TRUE(renderer->SavePng(file.string())) << file;
        return file;
    }
    /// The rectangle's screen box in image coordinates (origin top-left).
    SDL_Rect Box(const engine::RectTransform& rect) const {
        // Screen rectangles count y upwards from the bottom, images downwards from the top, so the
        // top edge is flipped. In a picture 1920 high, a rectangle at y 500 and 300 high starts at
        // row 1920 - 800 = 1120.
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(rect);
        return {static_cast<int>(r.x), GetParam().height - static_cast<int>(r.y + r.height), static_cast<int>(r.width),
                static_cast<int>(r.height)};
    }
    /// The panel lies inside the screen and shows the panel colour with other pixels (text, slots) on it.
    void ExpectPanelWithContent(const fs::path& file, const engine::RectTransform& panel) {
        // A failed ASSERT in here leaves just this helper; the calling test goes on after it.
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        EXPECT_EQ(shot.Width(), GetParam().width);
        EXPECT_EQ(shot.Height(), GetParam().height);
        const SDL_Rect box = Box(panel);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, GetParam().width);
        EXPECT_LE(box.y + box.h, GetParam().height);
        // A share of 0.3 or less means the panel is missing or covered, 0.95 or more that it is an
        // empty plate.
        const double plain = shot.ShareNear(box, kPanel);
        EXPECT_GT(plain, 0.3) << "the panel shows";
        EXPECT_LT(plain, 0.95) << "with something on it";
    }
    UiRewardPopupWindow* OpenRewards() {
        UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
        // The vector is local, so the address given to the popup is valid only until this function
        // returns. The order matters to the tooltip test, which picks the equipment reward by its
        // index 3.
        const std::vector<Reward> rewards{Reward(REWARD_TYPE::GOLD, 0, 15000),   Reward(REWARD_TYPE::DIAMOND, 0, 300),
                                          Reward(REWARD_TYPE::ITEM, 101, 2),     Reward(REWARD_TYPE::EQUIPMENT, 103001, 0),
                                          Reward(REWARD_TYPE::ITEM, 201, 5),     Reward(REWARD_TYPE::TOKEN, 500002, 10)};
        popup->SetItemRewards(&rewards, true);
        popup->AddOpenEvent();
        return popup;
    }

    engine::MemorySpriteSource sprites;
    std::unique_ptr<engine::Renderer> renderer;
    MainUiController* root = nullptr;
    fs::path folder;
};

TEST_P(SharedPopupScreenshotTest, RewardPopupWithSixSlots) {
    UiRewardPopupWindow* popup = OpenRewards();
    const fs::path file = Draw("reward_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("contentSizeFilter")->GetComponent<engine::RectTransform>());
}

TEST_P(SharedPopupScreenshotTest, LevelUpPopup) {
    UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
    popup->AddOpenEvent();
    popup->FillLevelUp(19, 20, 5);
    const fs::path file = Draw("levelup_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

TEST_P(SharedPopupScreenshotTest, TooltipOfALongPressedSlot) {
    UiRewardPopupWindow* popup = OpenRewards();
    // The frames run before the slot's rectangle is read, so the press is aimed at where the slot
    // lies after layout.
    driver.Frames(2);
    UiItemSlot* sword = popup->ItemSlots()[3].Get();
    const engine::Vector2 at = engine::RectTransformUtility::ScreenRect(*sword->GetTransform()).Center();
    engine::UiSystem::Get().PointerPress(1, at);
    // The pointer stays down during this run and during the drawing below; it is released at the
    // end of the test, after the picture has been checked.
    driver.RunFor(0.9, 0.05);
    // IsInstance is asked first, so Instance() is not called when there is no tooltip.
    ASSERT_TRUE(UiSimpleToolTip::IsInstance() && UiSimpleToolTip::Instance()->IsOpen(false));
    const fs::path file = Draw("tooltip");
    const Shot shot(file);
    ASSERT_TRUE(shot.Ok());
    const SDL_Rect box = Box(*UiSimpleToolTip::Instance()->Pannel());
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, GetParam().width);
    EXPECT_LE(box.y + box.h, GetParam().height);
    const double dark = shot.ShareNear(box, {0x0F, 0x12, 0x17, 0xFF}, 30);
    EXPECT_GT(dark, 0.4) << "the tooltip's panel";
    EXPECT_LT(dark, 0.99) << "carries its text";
    engine::UiSystem::Get().PointerRelease(1, at);
}

TEST_P(SharedPopupScreenshotTest, NicknamePopupWithItsPrice) {
    // With an earlier change on record the popup shows a price; the date has to be there before
    // Open for the caption to include it.
    Player().last_name_change_date = DateTime(2023, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    UiNickNameChangePopupWindow* popup = root->UiNickNameChangePopupWindow();
    popup->Open();
    popup->Input()->SetText("새로운용사");
    const fs::path file = Draw("nickname_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

// Landscape is the portrait size with its sides swapped. Each test runs once per orientation, with
// names such as LevelUpPopup/landscape.
INSTANTIATE_TEST_SUITE_P(Screens, SharedPopupScreenshotTest,
                         ::testing::Values(Orientation{"portrait", engine::kPortraitWidth, engine::kPortraitHeight},
                                           Orientation{"landscape", engine::kPortraitHeight, engine::kPortraitWidth}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
