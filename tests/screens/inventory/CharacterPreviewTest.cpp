// The character preview of the equipment and costume pages drawn offscreen: the dressed character fills its frame,
// and equipping, wearing a costume and hiding a layer change what the frame shows; the world's drawing leaves it out.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/WorldDraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/character/UiCharacterCostumeWindow.h"
#include "screens/character/UiCharacterEquipWindow.h"
#include "screens/character/UiCharacterPreview.h"
#include "screens/character/UiLobbyBodyCharacterWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "tests/support/RenderTestSupport.h"
#include "ui/framework/MainUiController.h"

using namespace inventory_test;

namespace {

constexpr int32_t SWORD = 101001, HELMET = 101004, HAIR = 20101;

class CharacterPreviewTest : public InventoryTest {
protected:
    // The gender is set before the equipment is applied, so the look is put together for the body
    // being tested. The ASSERT stops the setup before a missing renderer is handed to the app.
    void SetUp() override {
        InventoryTest::SetUp();
        Player().gender = static_cast<int32_t>(GENDER_TYPE::FEMALE);
        Store().ApplyEquipData();
        renderer = render_test::Offscreen(engine::kPortraitWidth, engine::kPortraitHeight);
        ASSERT_NE(renderer, nullptr);
        driver.App().SetRenderer(renderer.get());
    }
    // The app holds a plain pointer, while the fixture owns the renderer. Detaching it first keeps
    // the base class's teardown, and whatever runs after it, from drawing into a renderer about to
    // be destroyed.
    void TearDown() override {
        driver.App().SetRenderer(nullptr);
        InventoryTest::TearDown();
    }

    UiLobbyBodyCharacterWindow& Tab() {
        return *dynamic_cast<UiLobbyBodyCharacterWindow*>(root->WindowByKey("UiLobbyBodyCharacterWindow"));
    }
    /// A frame drawn with the clock standing still, so only what the page changed moves.
    render_test::Frame Draw(const std::string& picture = "") {
        driver.Frame(0);
        // Pictures are saved only when CLIENT_PICTURES names a folder and the caller gave a name;
        // the comparison works the same without them.
        if (const char* folder = std::getenv("CLIENT_PICTURES"); folder && *folder && !picture.empty())
            renderer->SavePng(std::string(folder) + "/" + picture + ".png");
        return render_test::Frame(*renderer);
    }
    /// Where the page's character stands on screen, in the picture's rows (y down): its frame above the buttons.
    engine::Rect FrameArea(engine::SceneObject& page) {
        // A missing frame fails the test and gives an empty rectangle. No pixel lies in it, so the
        // later checks for a visible character fail as well.
        engine::SceneObject* frame = engine::FindNamedDescendant(page, "_preview");
        EXPECT_NE(frame, nullptr);
        if (!frame) return {};
        auto* rect = dynamic_cast<engine::RectTransform*>(&frame->GetTransform());
        const engine::Rect box = engine::RectTransformUtility::ScreenRect(*rect);
        // The interface counts y upwards and the picture's rows count downwards, so the upper edge
        // becomes the first row. In a picture 1000 high, a box from y 200 to 700 starts at row 300
        // and keeps its height of 500.
        return {box.x, static_cast<float>(renderer->Height()) - box.yMax(), box.width, box.height};
    }
    /// Pixels of `area` that differ between two frames.
    static int Changed(const render_test::Frame& a, const render_test::Frame& b, engine::Rect area) {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
                const render_test::Rgba p = a.At(x, y), q = b.At(x, y);
                // The three channel differences are added, and small ones are ignored: 8 in each
                // channel gives 24 and does not count, while 9, 8 and 8 give 25 and do.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++count;
            }
        return count;
    }
    UiLobbyEquipmentPopupWindow& EquipPopup() { return *root->UiLobbyEquipmentPopupWindow(); }

    // Owned here and lent to the app between SetUp and TearDown.
    std::unique_ptr<engine::SdlRenderer> renderer;
};

/// One change on the open page, and what the frame must show after it.
struct Step {
    // Shown through SCOPED_TRACE, so a failure names the step it came from.
    const char* name;
    std::function<void()> act;
    /// The frame before this step that the new one must show again (-1: none; 0 is the first frame).
    int sameAs = -1;
};

// The steps build on each other and cannot be reordered alone. Frame 0 is the bare character and
// step n gives frame n, counting from 1. Frame 1 shows the sword; frames 3, 4, 6 and 7 must match
// it again, after the helmet comes off, on the costume page, with the hair hidden and back on the
// equipment page. Frames 1, 2 and 5 must differ from the one before.
TEST_F(CharacterPreviewTest, EquippingWearingAndHidingChangeWhatTheFrameShows) {
    NetBagData& sword = Equipment(SWORD);
    NetBagData& helmet = Equipment(HELMET);
    NetBagData& hair = Add(BAG_TYPE::COSTUME, HAIR);
    for (int32_t id : {SWORD, HELMET}) Store().AddMastery(id);
    UiLobbyBodyCharacterWindow& tab = Tab();
    tab.Open();
    driver.Frame();
    UiCharacterEquipWindow& equipPage = *tab.CharacterEquipWindow();
    // Measured once on the equipment page, after a frame has run, and used for the costume page
    // too. The comparisons across pages therefore hold only while both previews stand at the same
    // place and size.
    const engine::Rect area = FrameArea(equipPage.Owner());
    // The popup gets its page and its item before the click, since OnClickEquip acts on what was
    // set last.
    const auto equip = [&](NetBagData& entry) {
        EquipPopup().SetParent(&equipPage);
        EquipPopup().SetBagEquipmentData(&entry, false);
        EquipPopup().Open();
        EquipPopup().OnClickEquip();
    };
    const auto costumePage = [&] { return tab.CharacterCostumeWindow(); };
    const auto tabTo = [&](UiLobbyBodyCharacterWindow::TAB_TYPE page) {
        tab.OnClickTabButton(static_cast<int>(page));
        driver.Frame();  // the page shows its preview a frame after it opens
    };
    const Step steps[] = {
        {"a sword in the hand", [&] { equip(sword); }},
        {"a helmet on the head", [&] { equip(helmet); }},
        {"the helmet taken off", [&] {
             // Position 2 is where the helmet of the step before sits, so opening it gives the
             // popup the piece to take off.
             equipPage.OnClickCharacterEquipment(2);
             EquipPopup().OnClickUnequip();
         }, 1},
        {"the costume page shows the same look", [&] { tabTo(UiLobbyBodyCharacterWindow::TAB_TYPE::COSTUME); }, 1},
        {"a hair costume worn", [&] {
             UiLobbyCostumePopupWindow* popup = UiLobbyCostumePopupWindow::Instance();
             popup->Open();
             popup->SetParent(costumePage());
             popup->SetEquipment(&hair, false);
             popup->OnClickEquip();
         }},
        {"the hair layer hidden", [&] {
             // The toggle counts as showing the layer, so switching it off hides the hair costume.
             // The item stays worn, yet the picture must return to the look of frame 1.
             costumePage()->Slot(static_cast<size_t>(UiCharacterCostumeSlot::SLOT_TYPE::HAIR))->HideToggle()->SetIsOn(false);
         }, 1},
        {"the equipment page again", [&] { tabTo(UiLobbyBodyCharacterWindow::TAB_TYPE::EQUIP); }, 1},
    };

    std::vector<render_test::Frame> frames{Draw("preview-bare")};
    // Sampled two pixels inside the frame's corner, a spot the character must not cover, or the
    // counts against the background lose their meaning.
    const render_test::Rgba background = frames[0].At(static_cast<int>(area.x) + 2, static_cast<int>(area.y) + 2);
    // At least a twentieth of the frame must differ from the background; a frame of 400 by 600
    // needs more than 12000 such pixels. An empty preview fails here instead of passing the
    // comparisons as unchanged.
    EXPECT_GT(frames[0].CountDiffering(area, background), area.width * area.height / 20)
        << "the dressed character stands in its frame";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        frames.push_back(Draw(std::string("preview-") + std::to_string(frames.size())));
        // The new frame is already in the vector, so the one before it is at size() - 2. This
        // reference holds only until the next push_back, which may move the frames.
        const render_test::Frame& now = frames.back();
        EXPECT_GT(now.CountDiffering(area, background), area.width * area.height / 20) << "still a character";
        // Fewer than 50 changed pixels count as the same look and more than 200 as a visible
        // change. The gap between them keeps small drawing differences from passing as either.
        if (step.sameAs >= 0)
            EXPECT_LT(Changed(frames[static_cast<size_t>(step.sameAs)], now, area), 50) << "the look of frame " << step.sameAs;
        else
            EXPECT_GT(Changed(frames[frames.size() - 2], now, area), 200) << "the frame shows the change";
    }
}

TEST_F(CharacterPreviewTest, TheCharacterPlaysItsIdleWhileThePageIsOpen) {
    UiLobbyBodyCharacterWindow& tab = Tab();
    tab.Open();
    driver.Frame();
    const engine::Rect area = FrameArea(tab.CharacterEquipWindow()->Owner());
    const render_test::Frame first = Draw();
    // Fifteen frames of a thirtieth of a second make half a second of animation. Draw itself
    // advances the clock by zero, so the whole difference comes from these frames.
    driver.Frames(15, 1.0 / 30.0);
    EXPECT_GT(Changed(first, Draw(), area), 20) << "half a second of the idle moves it";
}

} // namespace
