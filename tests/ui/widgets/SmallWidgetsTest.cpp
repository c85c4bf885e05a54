// The small widgets from their templates: countdown, page selector, swipes, the line between two elements, sound
// triggers, input-bound buttons and toggles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/time/DeviceClock.h"
#include "core/time/TimeManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/widgets/TextTranslator.h"
#include "ui/widgets/UiInputObjectActivator.h"
#include "ui/widgets/UiLineDraw.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiSoundPlayer.h"
#include "ui/widgets/UiSwipeEventHandler.h"
#include "ui/widgets/UiTimer.h"
#include "ui/widgets/UiToggleTab.h"

using namespace ui_test;

namespace {

// Builds small widgets from their templates and checks them from outside: a test calls the widget,
// presses its buttons, feeds it input or runs frames, then reads labels, active flags and recorded
// callbacks. The timer, page and swipe groups each have a fixture whose SetUp builds the widget
// and finds its parts, while the remaining tests build what they need in place. Time passes only
// when a test advances it. The swipe fixture also replaces the global clock and input state, and
// has to put both back.
class SmallWidgetsTest : public SharedUiTest {
protected:
    // Finds a component by the name of its node below root. A missing node and a missing component
    // both give null, so a null result does not tell which one was absent.
    template <class T>
    T* Node(engine::SceneObject* root, std::string_view name) {
        engine::SceneObject* node = engine::FindNamedDescendant(*root, name);
        return node ? node->GetComponent<T>() : nullptr;
    }
};

// ---- countdown ----

class TimerTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        SmallWidgetsTest::SetUp();
        root = Build("UiTimer");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use root
        // without checking it again.
        ASSERT_NE(root, nullptr);
        timer = root->GetComponent<UiTimer>();
        label = root->GetComponent<engine::Label>();
    }
    engine::SceneObject* root = nullptr;
    UiTimer* timer = nullptr;
    engine::Label* label = nullptr;
    // The values passed to the per-second callback, in order, so that both their number and their
    // sequence can be checked.
    std::vector<int32_t> seconds;
    int finished = 0;
};

TEST_F(TimerTest, ZeroSecondsShowsTheZeroTextAndFinishesASecondLater) {
    // Even with nothing left to count, the callback gets 0 and the text is set within Set itself,
    // before a frame has run.
    timer->Set(0, [this] { ++finished; }, [this](int32_t s) { seconds.push_back(s); });
    EXPECT_EQ(label->Text(), TimeManager::GetRemainTimeText(0.0f, ""));
    EXPECT_EQ(seconds, std::vector<int32_t>{0});
    // 0.9 and then 0.2 more bracket the one second for which the zero text stays up before the
    // finish callback.
    driver.RunFor(0.9, 0.05);
    EXPECT_EQ(finished, 0);
    driver.RunFor(0.2, 0.05);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->Text(), "");
    // Finishing empties the label but does not report another second.
    EXPECT_EQ(seconds.size(), 1u);
}

TEST_F(TimerTest, CountsDownOnceASecondInItsFormat) {
    timer->SetTextFormat("남은 시간 {0}");
    timer->Set(3, [this] { ++finished; }, [this](int32_t s) { seconds.push_back(s); });
    driver.RunFor(3.5, 0.05);
    // A fatal check, because the lines below index into the vector.
    ASSERT_GE(seconds.size(), 3u);
    EXPECT_EQ(seconds[0], 3);
    EXPECT_EQ(seconds[1], 2);
    // rfind with position 0 matches only at the very start, so this is a prefix test; the
    // formatted time behind the prefix is left open.
    EXPECT_EQ(label->Text().rfind("남은 시간 ", 0), 0u) << label->Text();
    // 4.5 seconds in total: three to count down, one more with the zero text, and half a second to
    // spare.
    driver.RunFor(1.0, 0.05);
    EXPECT_EQ(finished, 1);
}

TEST_F(TimerTest, AHiddenTimerWaitsAndFinishesOnceShownAfterItsEnd) {
    // The per-second callback may be null.
    timer->Set(2, [this] { ++finished; }, nullptr);
    driver.RunFor(0.5, 0.05);
    root->SetActive(false);
    // Far beyond the 2 seconds and the closing one, so a timer still running while hidden would
    // have finished by now.
    driver.RunFor(5, 0.05);
    EXPECT_EQ(finished, 0) << "no callback while hidden";
    // The end is already past when the timer is shown again. The label is checked before another
    // frame, so the text comes from the activation; the finish callback follows within the next
    // 1.1 seconds.
    root->SetActive(true);
    EXPECT_EQ(label->Text(), TimeManager::GetRemainTimeText(0.0f, "")) << "the zero text at once";
    driver.RunFor(1.1, 0.05);
    EXPECT_EQ(finished, 1);
}

// ---- page selector ----

class PageTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        SmallWidgetsTest::SetUp();
        root = Build("UiPage");
        ASSERT_NE(root, nullptr);
        page = root->GetComponent<UiPage>();
        // The names have to match nodes in the UiPage template, since Node returns null for a name
        // it does not find.
        left = Node<engine::Button>(root, "arrowLeft");
        right = Node<engine::Button>(root, "arrowRight");
        label = Node<engine::Label>(root, "lbPage");
    }
    engine::SceneObject* root = nullptr;
    UiPage* page = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    engine::Label* label = nullptr;
};

struct PageCase {
    const char* name;
    int32_t start, min, max;
    // {0} is the current page and {1} the last one; an empty format shows the bare page number.
    const char* format;
    const char* text;
    // The left arrow is on while the page is above min, the right one while it is below max.
    bool leftOn, rightOn;
};

class PageInitTest : public PageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageInitTest, ClampedLabelAndArrows) {
    const PageCase& c = GetParam();
    // Init returns the page itself, so a call can be chained onto it.
    EXPECT_EQ(page->Init(c.start, c.min, c.max, c.format), page);
    EXPECT_EQ(label->Text(), c.text);
    EXPECT_EQ(left->Interactable(), c.leftOn);
    EXPECT_EQ(right->Interactable(), c.rightOn);
}

// The start page is raised to min and then cut to max: 5 in 1..3 becomes 3, and -2 in 1..4 becomes
// 1. With min 5 and max 3 the cut comes last, so the page is 3; it is neither above 5 nor below 3,
// and both arrows are off.
INSTANTIATE_TEST_SUITE_P(Pages, PageInitTest,
                         ::testing::Values(PageCase{"OnlyPage", 1, 1, 1, "{0} / {1}", "1 / 1", false, false},
                                           PageCase{"AboveMaxEmptyFormat", 5, 1, 3, "", "3", true, false},
                                           PageCase{"BelowMin", -2, 1, 4, "{0} / {1}", "1 / 4", false, true},
                                           PageCase{"Middle", 2, 1, 4, "{0}쪽", "2쪽", true, true},
                                           PageCase{"MaxBelowMinMaxWins", 1, 5, 3, "", "3", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, ArrowsStepReportAndRespectTheBan) {
    std::vector<int32_t> changes;
    page->Init(2, 1, 3, "{0} / {1}");
    // Registered after Init, so the list holds just the changes made from here on.
    page->SetEventOnPageChange([&](int32_t p) { changes.push_back(p); });
    right->Press();
    EXPECT_EQ(page->CurrentPage(), 3);
    EXPECT_FALSE(right->Interactable());
    // Forced interactable at the last page: the click clamps back and still reports the page.
    page->SetActiveArrowR(true);
    right->Press();
    EXPECT_EQ(page->CurrentPage(), 3);
    page->SetBannedPageChange(true);
    // Under the ban a press neither moves the page nor reports it. The three reports checked below
    // are the first right press, the forced one and the left press after the ban is lifted.
    left->Press();
    EXPECT_EQ(page->CurrentPage(), 3);
    page->SetBannedPageChange(false);
    left->Press();
    // Clamped to the last page, which the label then shows.
    page->SetPage(99);
    EXPECT_EQ(changes, (std::vector<int32_t>{3, 3, 2})) << "SetPage reports nothing";
    EXPECT_EQ(label->Text(), "3 / 3");
    // Init rebinds: the arrows do not step twice.
    page->Init(2, 1, 3, "");
    right->Press();
    EXPECT_EQ(page->CurrentPage(), 3);
}

// ---- swipes ----

class SwipeTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        SmallWidgetsTest::SetUp();
        wall = std::make_shared<engine::testing::ManualWallClock>(1'700'000'000'000'000LL);
        // The clock is global, so it is replaced before the widget is built, and TearDown has to
        // undo it.
        DeviceClock::Set(wall);
        // Input is global as well; this drops whatever an earlier test left pressed.
        engine::Input::Reset();
        root = Build("UiSwipeEventHandler");
        ASSERT_NE(root, nullptr);
        auto* swipe = root->GetComponent<UiSwipeEventHandler>();
        swipe->OnSwipeLeft.AddListener([this] { raised.push_back("left"); });
        swipe->OnSwipeRight.AddListener([this] { raised.push_back("right"); });
        swipe->OnSwipeUp.AddListener([this] { raised.push_back("up"); });
        swipe->OnSwipeDown.AddListener([this] { raised.push_back("down"); });
    }
    void TearDown() override {
        engine::Input::Reset();
        // Detaches the manual clock so that later tests do not read its frozen time.
        DeviceClock::Set(nullptr);
        SmallWidgetsTest::TearDown();
    }
    /// One frame with this input, `seconds` of wall time after the last.
    void Step(double seconds, bool mouseDown, std::vector<engine::Touch> touches, engine::Vector2 at) {
        // The order matters: time moves on and a new input frame begins, then the input is set,
        // and the driver runs last so that the widget sees this frame's state and time.
        wall->Advance(seconds);
        engine::Input::BeginFrame();
        engine::Input::SetMousePosition(at);
        engine::Input::SetMouseButton(0, mouseDown);
        engine::Input::SetTouches(std::move(touches));
        driver.Frame(seconds);
    }
    std::shared_ptr<engine::testing::ManualWallClock> wall;
    engine::SceneObject* root = nullptr;
    std::vector<std::string> raised;
};

struct SwipeCase {
    const char* name;
    engine::Vector2 to;
    // Time between the press frame and the release frame.
    double seconds;
    bool alsoTouch;
    std::vector<std::string> raised;
};

class SwipeJudgeTest : public SwipeTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeJudgeTest, DistanceAndTime) {
    const SwipeCase& c = GetParam();
    const engine::Vector2 from{500, 900};
    // Gives one finger at the same point as the mouse, or no touches at all. With both present, a
    // handler that judged each source separately would raise the swipe twice.
    const auto touch = [&](engine::Vector2 at, engine::TouchPhase phase) {
        return c.alsoTouch ? std::vector<engine::Touch>{{0, at, {}, phase}} : std::vector<engine::Touch>{};
    };
    // A swipe is just two frames, press and release, without any movement frames between them.
    Step(0.02, true, touch(from, engine::TouchPhase::BEGAN), from);
    Step(c.seconds, false, touch(c.to, engine::TouchPhase::ENDED), c.to);
    // Comparing the whole vector checks the order and that nothing extra was raised.
    EXPECT_EQ(raised, c.raised);
}

// All cases start at (500, 900). A move of 60 counts and 50 does not; 0.2 seconds is quick enough,
// while 0.4 fails even over 200. Each axis is judged by itself: (600, 800) is +100 across and -100
// up, so it raises right and then down.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeJudgeTest,
    ::testing::Values(SwipeCase{"SixtyRight", {560, 900}, 0.2, false, {"right"}},
                      SwipeCase{"SixtyLeft", {440, 900}, 0.2, false, {"left"}},
                      SwipeCase{"MouseAndTouchTogetherRaiseOnce", {560, 900}, 0.2, true, {"right"}},
                      SwipeCase{"FiftyIsNotEnough", {550, 900}, 0.2, false, {}},
                      SwipeCase{"TooSlow", {700, 900}, 0.4, false, {}},
                      SwipeCase{"UpIsPositiveY", {500, 1000}, 0.1, false, {"up"}},
                      SwipeCase{"DiagonalRaisesBoth", {600, 800}, 0.1, false, {"right", "down"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- line ----

TEST_F(SmallWidgetsTest, TheLineJoinsTheCentresAndHidesWhenBothEndsLeave) {
    MainUiController& main = LoadMainScene();
    UIManager::TemplatePtr tmpl = Registry().LoadWindowUI("UiLineDraw");
    engine::SceneObject* root = engine::InstantiateTemplate(*tmpl, &main.MainCanvas()->Owner());
    auto* line = Node<UiLineDraw>(root, "line");
    auto* image = Node<engine::Image>(root, "line");
    auto* a = Node<engine::RectTransform>(root, "pointA");
    auto* b = Node<engine::RectTransform>(root, "pointB");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Source(), a) << "after creation the source is the left end";
    // The line is measured after a frame has run, here and after each move of the ends below.
    driver.Frame();
    auto* rect = Node<engine::RectTransform>(root, "line");
    EXPECT_TRUE(image->Enabled());
    // The template's ends lie 400 apart across and 200 in height: the length is about 447.2 and
    // the angle atan(200 / 400) = 26.565 degrees.
    EXPECT_NEAR(rect->RectSize().x, std::sqrt(400.0f * 400 + 200 * 200), 0.5f);
    EXPECT_FLOAT_EQ(rect->RectSize().y, 6);
    EXPECT_NEAR(rect->LocalEulerAngles().z, 26.565f, 0.01f);
    EXPECT_NEAR(rect->LocalPosition().x, 0, 0.5f);

    // Straight above the other end, so the horizontal difference is 0 and the angle has to come
    // out without dividing by it.
    b->SetAnchoredPosition({-200, 300});
    driver.Frame();
    EXPECT_FLOAT_EQ(rect->LocalEulerAngles().z, 90) << "a vertical line";
    a->SetAnchoredPosition({5000, 0});
    // The ends are still 400 apart, so the line has a length and direction, and it is hidden
    // because of where they are.
    b->SetAnchoredPosition({5000, 400});
    driver.Frame();
    EXPECT_FALSE(image->Enabled());
    EXPECT_FLOAT_EQ(UiLineDraw::LineAngle({0, 0}), 0) << "no direction, no NaN";
    EXPECT_FLOAT_EQ(UiLineDraw::LineAngle({0, -5}), -90);
}

// ---- sounds, input buttons, toggles, translation label ----

TEST_F(SmallWidgetsTest, SoundsPlayOnlyAtTheirTriggerAndNeverForMax) {
    // The null backend records the calls it receives, so sounds can be counted without an audio
    // device.
    engine::NullAudioBackend& out = engine::Audio::UseNullBackend();
    engine::SceneObject* object = engine::SceneObject::Create("Sound");
    auto* none = object->AddComponent<UiSoundPlayer>();
    none->PlaySound(UiSoundPlayer::Trigger::CLICK);
    // Switching the object off and on now fires the player's own trigger, so the silence comes
    // from the category and not from a mismatch.
    none->SetTrigger(UiSoundPlayer::Trigger::ACTIVATION);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(out.Calls().empty()) << "category MAX plays nothing";

    engine::SceneObject* window = Build("UiTestWindow");
    ASSERT_NE(window, nullptr);
    auto* click = Node<UiSoundPlayer>(window, "buttonMailBox");
    // This button's player is set to CLICK, so a request for another trigger is ignored.
    click->PlaySound(UiSoundPlayer::Trigger::ACTIVATION);
    EXPECT_EQ(out.PlayCount("ui_button"), 0);
    click->PlaySound(UiSoundPlayer::Trigger::CLICK);
    EXPECT_EQ(out.PlayCount("ui_button"), 1);
}

TEST_F(SmallWidgetsTest, InputButtonsFollowTheText) {
    engine::SceneObject* root = Build("UiInputObjectActivator");
    ASSERT_NE(root, nullptr);
    auto* activator = root->GetComponent<UiInputObjectActivator>();
    auto* field = root->GetComponent<engine::InputField>();
    engine::SceneObject* search = engine::FindNamedDescendant(*root, "buttonSearch");
    EXPECT_FALSE(search->ActiveSelf());
    // No frame runs before the checks, so the buttons are switched within SetText itself.
    field->SetText("길드");
    EXPECT_TRUE(search->ActiveSelf());
    EXPECT_TRUE(engine::FindNamedDescendant(*root, "buttonClear")->ActiveSelf());
    field->SetText("");
    EXPECT_FALSE(search->ActiveSelf());
    EXPECT_EQ(activator->GetButton(0), search->GetComponent<engine::Button>());
    // The template binds two buttons; an index past them or below 0 gives null.
    EXPECT_EQ(activator->GetButton(2), nullptr);
    EXPECT_EQ(activator->GetButton(-1), nullptr);
}

TEST_F(SmallWidgetsTest, TogglesColourTheirNameAndSwitchTheirObjects) {
    engine::SceneObject* tab = Build("UiToggleTab");
    auto* toggleTab = tab->GetComponent<UiToggleTab>();
    auto* name = Node<engine::Label>(tab, "textToggleName");
    toggleTab->SetToggleName("장비");
    EXPECT_EQ(name->Text(), "장비");
    // The colour for the off state, in place before the toggle has been touched.
    EXPECT_EQ(name->GetColor(), (engine::Color{0.62f, 0.62f, 0.66f, 1}));
    toggleTab->SetToggle(true);
    EXPECT_EQ(name->GetColor(), (engine::Color{1, 0.86f, 0.55f, 1}));

    engine::SceneObject* other = Build("UiToggleObjectSwitch");
    engine::SceneObject* on = engine::FindNamedDescendant(*other, "imageOn");
    engine::SceneObject* off = engine::FindNamedDescendant(*other, "imageOff");
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    // Set on the engine's Toggle and not through the widget, so the two objects have to follow the
    // toggle's own change.
    other->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());

    engine::SceneObject* text = Build("TextTranslator");
    EXPECT_EQ(text->GetComponent<TextTranslator>()->LabelText(), text->GetComponent<engine::Label>());
    EXPECT_EQ(text->GetComponent<engine::Label>()->Text(), "확인") << "it sets no text";
}

} // namespace
