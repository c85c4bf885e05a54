// The town HUDs: the NPC button's height and guid, the guild line, and the two-second chat bubble, which a reused
// or pooled-away HUD never lets come back to hide a later bubble.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/support/SharedUiTestSupport.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiTownHud.h"

using namespace ui_test;

namespace {

// The HUDs are built from the town tab's templates and driven directly, with no town window
// managing them. MakeHud runs Init once, and a second Init in a test plays the part of the pool
// handing the HUD out again. SetChatBubble shows the bubble and starts a routine that hides it two
// seconds later; a newer line, an Init or the HUD being deactivated must end that routine, or it
// would hide a bubble it does not belong to. Time passes through the driver, so the moments in
// each test are the sums of its RunFor calls.
class TownHudTest : public SharedUiTest {
protected:
    /// A HUD built from the town tab's own pool template of that name.
    template <class T>
    T* MakeHud(std::string_view name) {
        UIManager::TemplatePtr tab = Registry().LoadWindowUI("UiLobbyBodyTownWindow");
        // ASSERT macros need a void function, so failures are recorded with EXPECT and null is
        // returned; callers must assert on the result before using it.
        EXPECT_NE(tab, nullptr);
        if (!tab) return nullptr;
        auto tmpl = tab->FindTemplate(name);
        EXPECT_NE(tmpl, nullptr) << name;
        if (!tmpl) return nullptr;
        T* hud = engine::InstantiateTemplate(*tmpl, nullptr)->GetComponent<T>();
        EXPECT_NE(hud, nullptr);
        if (hud) hud->Init();
        return hud;
    }
    static bool BubbleShown(const UiTownHud& hud) { return hud.GroupChat()->ActiveSelf(); }
    static std::string BubbleText(const UiTownHud& hud) { return hud.TextChat()->Text(); }
};

TEST_F(TownHudTest, AnNpcHudOfHeight180LiftsItsBubbleAndSizesItsButton) {
    auto* hud = MakeHud<UiTownNpcHud>(UiLobbyBodyTownWindow::NpcHudName);
    ASSERT_NE(hud, nullptr);
    auto* button = hud->ButtonNpc()->Owner().GetComponent<engine::RectTransform>();
    // Read before SetHeight, so the check below shows that only the height changes and the
    // template's width stays.
    const float width = button->SizeDelta().x;
    hud->SetHeight(180);
    EXPECT_EQ(hud->GroupChat()->GetTransform().LocalPosition(), (engine::Vector3{0, 180, 0}));
    EXPECT_EQ(button->SizeDelta(), (engine::Vector2{width, 180}));
}

TEST_F(TownHudTest, TheNpcButtonReportsTheGuidAndAReusedHudForgetsItsEarlierCallbacks) {
    auto* hud = MakeHud<UiTownNpcHud>(UiLobbyBodyTownWindow::NpcHudName);
    ASSERT_NE(hud, nullptr);
    std::vector<uint32_t> pressed;
    hud->SetGuid(41);
    hud->SetOnClickEvent([&](uint32_t guid) { pressed.push_back(guid); });
    hud->ButtonNpc()->OnClick().Invoke();
    // The button is pressed again after this Init. Had the callback survived, the list would end
    // as 41, 42 instead of 41 alone.
    hud->Init();
    hud->SetGuid(42);
    hud->ButtonNpc()->OnClick().Invoke();
    EXPECT_EQ(pressed, (std::vector<uint32_t>{41})) << "the second use has no callback of the first";
    EXPECT_EQ(hud->ClickCallbackCount(), 0u);
}

// The line needs both a mark other than 0 and a name with something besides spaces: mark 2 with
// three spaces stays hidden, just like mark 0 with a real name.
struct GuildCase {
    const char* name;
    int32_t mark;
    const char* guildName;
    bool shown;
};

class TownGuildLine : public TownHudTest, public ::testing::WithParamInterface<GuildCase> {};

TEST_P(TownGuildLine, ShowsOnlyWithAMarkAndAName) {
    const GuildCase& c = GetParam();
    auto* hud = MakeHud<UiTownPlayerHud>(UiLobbyBodyTownWindow::PlayerHudName);
    ASSERT_NE(hud, nullptr);
    hud->SetGuilInfo(c.guildName, c.mark);
    EXPECT_EQ(hud->GroupGuild()->ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(hud->TextGuild()->Text(), c.guildName);
    }
    // Run for the shown cases too, where Init has to switch off a line that is really on.
    hud->Init();
    EXPECT_FALSE(hud->GroupGuild()->ActiveSelf()) << "a spawned HUD starts without a guild line";
}

INSTANTIATE_TEST_SUITE_P(Lines, TownGuildLine,
                         ::testing::Values(GuildCase{"MarkAndName", 2, "용사들", true},
                                           GuildCase{"NoMark", 0, "용사들", false},
                                           GuildCase{"SpacesOnly", 2, "   ", false},
                                           GuildCase{"EmptyName", 2, "", false},
                                           // Other players' names are shown as typed, never as markup.
                                           GuildCase{"MarkupStaysText", 1, "<color=red>x</color>", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownHudTest, ASecondLineOneSecondLaterShowsForTwoSecondsFromItsArrival) {
    auto* hud = MakeHud<UiTownPlayerHud>(UiLobbyBodyTownWindow::PlayerHudName);
    ASSERT_NE(hud, nullptr);
    hud->SetChatBubble("first");
    EXPECT_TRUE(BubbleShown(*hud));
    EXPECT_EQ(BubbleText(*hud), "first");
    driver.RunFor(1.0);
    hud->SetChatBubble("second");
    EXPECT_EQ(BubbleText(*hud), "second");
    driver.RunFor(1.5);
    EXPECT_TRUE(BubbleShown(*hud)) << "2.5 s after the first line, 1.5 s after the second";
    // This brings the clock to 3.1 s. The second line came at 1.0 s and is due to end at 3.0 s, so
    // the extra tenth keeps the check clear of the exact frame on which it ends.
    driver.RunFor(0.6);
    EXPECT_FALSE(BubbleShown(*hud));
    EXPECT_FALSE(hud->HasChatRoutine());
}

TEST_F(TownHudTest, AReinitialisedHudStopsItsOldBubbleBeforeItCanHideTheNextOne) {
    auto* hud = MakeHud<UiTownPlayerHud>(UiLobbyBodyTownWindow::PlayerHudName);
    ASSERT_NE(hud, nullptr);
    hud->SetChatBubble("from its first use");
    driver.RunFor(1.0);
    hud->Init();
    EXPECT_FALSE(BubbleShown(*hud));
    EXPECT_FALSE(hud->HasChatRoutine());
    driver.RunFor(0.5);
    hud->SetChatBubble("from its second use");
    // The clock reaches 2.5 s here: past the 2.0 s at which the first bubble's routine would have
    // ended, but before 3.5 s, when the second one, shown at 1.5 s, is due to go.
    driver.RunFor(1.0);
    EXPECT_TRUE(BubbleShown(*hud)) << "the first routine's end (2 s) must not hide the new bubble";
    EXPECT_EQ(BubbleText(*hud), "from its second use");
}

TEST_F(TownHudTest, AHudTakenBackByItsPoolStopsItsBubble) {
    auto* hud = MakeHud<UiTownNpcHud>(UiLobbyBodyTownWindow::NpcHudName);
    ASSERT_NE(hud, nullptr);
    hud->SetChatBubble("hello");
    // Deactivating the HUD must be enough to stop the routine; no Init is called in between, so
    // nothing else can have cleared it.
    hud->Owner().SetActive(false);
    EXPECT_FALSE(hud->HasChatRoutine());
    hud->Owner().SetActive(true);
    driver.RunFor(1.5);
    // Shown at 1.5 s and checked at 2.5 s, between the old routine's end at 2.0 s and this
    // bubble's own at 3.5 s.
    hud->SetChatBubble("again");
    driver.RunFor(1.0);
    EXPECT_TRUE(BubbleShown(*hud)) << "the stopped routine would have hidden it at 2 s";
}

TEST_F(TownHudTest, AHudFollowsItsTargetEveryFrame) {
    LoadMainScene();
    auto* hud = MakeHud<UiTownNpcHud>(UiLobbyBodyTownWindow::NpcHudName);
    ASSERT_NE(hud, nullptr);
    engine::SceneObject* actor = engine::SceneObject::Create("actor");
    actor->GetTransform().SetPosition({12, 3, 0});
    hud->SetFollow(&actor->GetTransform());
    // The HUD takes over the target's position while a frame runs, so each move of the actor needs
    // a frame before the check.
    driver.Frame();
    EXPECT_EQ(hud->GetTransform().Position(), (engine::Vector3{12, 3, 0}));
    actor->GetTransform().SetPosition({14, 3, 0});
    driver.Frame();
    EXPECT_EQ(hud->GetTransform().Position(), (engine::Vector3{14, 3, 0}));
    hud->Init();
    actor->GetTransform().SetPosition({20, 3, 0});
    driver.Frame();
    // Init does not move the HUD back either: it stays at x 14, where it last followed, while the
    // actor goes on to 20.
    EXPECT_EQ(hud->GetTransform().Position(), (engine::Vector3{14, 3, 0})) << "Init drops the target";
}

} // namespace
