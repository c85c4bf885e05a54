// The character-creation popup on the title: made under the title canvas, the job buttons moving to their new
// anchors over half a second, the dimming, selection frame, texts and stars following the choice, the gender
// toggles, and one creation per opening.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/save/ES3Util.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "core/coroutine/CoroutineManager.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/scene/TitleUiController.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleGame.h"
#include "tests/support/UiTestSupport.h"
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"

using namespace ui_test;

namespace {

using Popup = UiTitleCreateCharacterPopupwindow;
using BUTTON = Popup::JOB_BUTTON_TYPE;

// The path of the popup's root layout in the scene. The closing slash lets tests append a child's
// name directly.
const std::string kPopup = "TitleSceneManager/TitleScene/UiTitleCreateCharacterPopupwindow/rootLayout/";
// Built from kPopup, so it has to stay below it: globals in one file are set up in order.
const std::string kRow = kPopup + "rectJobRow/";

// Loads the title scene with the sample game, stops its connect task and takes the popup from the
// title's controller. Tests tap through the probe by object path, let time run, and compare the
// scene with what the popup reports. Each creation the popup asks for is added to the created
// list.
class CreateCharacterPopup : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The temporary data folder has to exist before the next line saves a setting, so that the
        // save stays inside it.
        data.emplace("create_character");
        ES3Util::SaveConfig<int32_t>("agree", 1);
        WireGame(driver.App(), test_support::SampleGame());
        SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
        // The popup is tested on its own: the title's connect task would find no content server here and cover
        // the screen with its failure message.
        CoroutineManager::Instance().Stop(TitleSceneManager::ConnectTaskName);
        // Gives the loaded scene a frame before its manager and controller are fetched.
        driver.Frame();
        TitleSceneManager* title = SceneController::GetTitleSceneManager();
        ASSERT_NE(title, nullptr);
        controller = title->GetTitleUiController();
        ASSERT_NE(controller, nullptr);
        popup = controller->GetUiTitleCreateCharacterPopupwindow();
        ASSERT_NE(popup, nullptr);
        // The callback stores each choice in the fixture in place of making a character, so a test
        // can count the calls and read their values.
        popup->SetCreateCharacterEvent([this](JOB_TYPE job, GENDER_TYPE gender) { created.emplace_back(job, gender); });
    }
    void TearDown() override {
        // The scene is taken down first, while the data folder it may use is still there. The base
        // teardown runs last.
        SceneController::Reset();
        data.reset();
        UiTest::TearDown();
    }

    engine::RectTransform* Button(size_t i) {
        return probe.Get<engine::RectTransform>(kRow + "_rectTransformJobButtons_" + std::to_string(i));
    }
    bool Dimmed(size_t i) {
        return probe.IsShown(kRow + "_rectTransformJobButtons_" + std::to_string(i) + "/_objectDimedCharacters_" +
                             std::to_string(i));
    }
    // Searched by name below the popup and not by a fixed path, because the frame moves under
    // whichever job button is selected.
    engine::SceneObject* Frame() { return engine::FindNamedDescendant(popup->Owner(), "_rectTransformSelected"); }
    engine::Toggle* Male() { return probe.Get<engine::Toggle>(kPopup + "rectGender/_toggleDefaultGender"); }
    engine::Toggle* Female() { return probe.Get<engine::Toggle>(kPopup + "rectGender/toggleFemale"); }

    /// Anchors (min x, max x) each button has reached, the vertical span checked on the way.
    void ExpectAnchors(const std::vector<std::pair<float, float>>& expected) {
        for (size_t i = 0; i < expected.size(); ++i) {
            engine::RectTransform* rect = Button(i);
            // A missing button ends this helper before it is used, but the calling test goes on.
            ASSERT_NE(rect, nullptr);
            EXPECT_NEAR(rect->AnchorMin().x, expected[i].first, 1e-4f) << "button " << i;
            EXPECT_NEAR(rect->AnchorMax().x, expected[i].second, 1e-4f) << "button " << i;
            EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.0f);
            EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);
        }
    }

    // Optional so that the folder can be made in SetUp and removed in TearDown, at a chosen point
    // in the order.
    std::optional<engine::testing::TempDataFolder> data;
    engine::testing::UiProbe probe{driver};
    TitleUiController* controller = nullptr;
    Popup* popup = nullptr;
    std::vector<std::pair<JOB_TYPE, GENDER_TYPE>> created;
};

TEST_F(CreateCharacterPopup, IsMadeOnceUnderTheTitleCanvasAndStaysClosedUntilOpened) {
    EXPECT_EQ(popup->Owner().Parent(), &controller->TitleCanvas()->Owner());
    EXPECT_FALSE(popup->IsOpen(false));
    // Asking the controller again must return the same popup and not make a second one.
    EXPECT_EQ(controller->GetUiTitleCreateCharacterPopupwindow(), popup);
    EXPECT_EQ(UIManager::Instance().FindWindowUI("UiTitleCreateCharacterPopupwindow"), popup);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CreateCharacterPopup, OpensOnTheFighterAndMale) {
    // Switched to female before opening, so the male result shows that Open resets the toggles and
    // not that they were never touched.
    Female()->SetIsOn(true);
    popup->Open();
    // Longer than the half-second move, so the buttons have reached their places.
    driver.RunFor(0.6);
    EXPECT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(popup->SelectedJob(), JOB_TYPE::FIGHTER);
    EXPECT_EQ(popup->SelectedGender(), GENDER_TYPE::MALE);
    EXPECT_TRUE(Male()->IsOn());
    EXPECT_FALSE(Female()->IsOn());
    // The selected button takes the middle half of the row and the other two a quarter each.
    ExpectAnchors({{0.0f, 0.25f}, {0.25f, 0.75f}, {0.75f, 1.0f}});
    EXPECT_EQ(popup->JobTypeText(), "전사");
    EXPECT_EQ(probe.ReadLabel(kPopup + "rectJobInfo/_textJobType"), "전사");
    EXPECT_FALSE(popup->JobDescriptionText().empty());
}

// One job button with the job it selects, the spans the three buttons must end on, and the name to
// show.
struct JobCase {
    const char* name;
    BUTTON button;
    JOB_TYPE job;
    std::vector<std::pair<float, float>> anchors;
    const char* jobName;
};

class CreateCharacterJobs : public CreateCharacterPopup, public ::testing::WithParamInterface<JobCase> {};

TEST_P(CreateCharacterJobs, ATapMovesTheButtonsOverHalfASecondAndShowsTheJob) {
    const JobCase& c = GetParam();
    popup->Open();
    driver.RunFor(0.6);
    // The button's value doubles as its index in the button names, the expected spans, the
    // descriptions and the difficulties, so their orders must agree.
    const auto index = static_cast<size_t>(c.button);
    const std::string path = kRow + "_rectTransformJobButtons_" + std::to_string(index);
    ASSERT_TRUE(probe.Tap(path)) << probe.LastError();
    EXPECT_EQ(popup->SelectedJob(), c.job);

    // Half way the selected button is on its way to its new span, not there yet (unless it was already there).
    driver.RunFor(0.25);
    engine::RectTransform* selected = Button(index);
    // For the mage the width grows from 0.25 to 0.5. A quarter of a second in, it has to be above
    // 0.251 and below 0.499, which a jump straight to the end would fail.
    const float wanted = c.anchors[index].second - c.anchors[index].first;
    const float width = selected->AnchorMax().x - selected->AnchorMin().x;
    // The popup opens on the fighter, so its button already has its full width and there is no
    // move to catch.
    if (c.button != BUTTON::FIGHTER) {
        EXPECT_GT(width, 0.25f + 1e-3f);
        EXPECT_LT(width, wanted - 1e-3f);
    }
    // Together with the earlier wait this makes 0.55 seconds, just past the end of the move.
    driver.RunFor(0.3);
    ExpectAnchors(c.anchors);

    // Each button but the selected one is dimmed.
    for (size_t i = 0; i < Popup::JobButtonCount; ++i) EXPECT_EQ(Dimmed(i), i != index) << "dim of button " << i;
    engine::SceneObject* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The frame becomes a child of the selected button, so it follows that button as it moves. Its
    // size and position are checked because a change of parent could leave it with old values.
    EXPECT_EQ(frame->Parent(), &selected->Owner());
    auto* frameRect = frame->GetComponent<engine::RectTransform>();
    EXPECT_EQ(frameRect->SizeDelta(), (engine::Vector2{1, 1}));
    EXPECT_EQ(frameRect->LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(popup->JobTypeText(), c.jobName);
    EXPECT_EQ(popup->JobDescriptionText(), popup->_jobDescriptions[index]);
    // The first `difficulty` stars are lit, the rest are not.
    const int difficulty = popup->_jobDifficult[index];
    EXPECT_EQ(popup->LitStars(), difficulty);
    // With a difficulty of 2, stars 0 and 1 are on and star 2 is off.
    for (int i = 0; i < 3; ++i) {
        auto* star = engine::FindNamedDescendant(popup->Owner(), "_toggleStars_" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->GetComponent<engine::Toggle>()->IsOn(), i < difficulty) << "star " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CreateCharacterJobs,
    ::testing::Values(JobCase{"Mage", BUTTON::MAGE, JOB_TYPE::MAGE, {{0.0f, 0.5f}, {0.5f, 0.75f}, {0.75f, 1.0f}}, "마법사"},
                      JobCase{"Fighter", BUTTON::FIGHTER, JOB_TYPE::FIGHTER,
                              {{0.0f, 0.25f}, {0.25f, 0.75f}, {0.75f, 1.0f}}, "전사"},
                      JobCase{"Hunter", BUTTON::HUNTER, JOB_TYPE::HUNTER,
                              {{0.0f, 0.25f}, {0.25f, 0.5f}, {0.5f, 1.0f}}, "궁수"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreateCharacterPopup, AQuickSecondChoiceTakesOverTheMove) {
    popup->Open();
    driver.RunFor(0.6);
    ASSERT_TRUE(probe.Tap(kRow + "_rectTransformJobButtons_0")) << probe.LastError();
    // Leaves the first move unfinished, so the second tap comes while the buttons are still
    // travelling.
    driver.RunFor(0.2);
    ASSERT_TRUE(probe.Tap(kRow + "_rectTransformJobButtons_2")) << probe.LastError();
    driver.RunFor(0.6);
    EXPECT_EQ(popup->SelectedJob(), JOB_TYPE::HUNTER);
    // The hunter's spans. If the first move still had a hold on the buttons, they would be pulled
    // towards the mage's spans instead.
    ExpectAnchors({{0.0f, 0.25f}, {0.25f, 0.5f}, {0.5f, 1.0f}});
}

TEST_F(CreateCharacterPopup, TheCreateButtonSendsTheChoiceOncePerOpening) {
    popup->Open();
    driver.RunFor(0.6);
    ASSERT_TRUE(probe.Tap(kRow + "_rectTransformJobButtons_2")) << probe.LastError();
    ASSERT_TRUE(probe.Tap(kPopup + "rectGender/toggleFemale")) << probe.LastError();
    EXPECT_EQ(popup->SelectedGender(), GENDER_TYPE::FEMALE);
    driver.RunFor(0.6);
    ASSERT_TRUE(probe.Tap(kPopup + "buttonCreateCharacter")) << probe.LastError();
    // The tap has already closed the popup, so the handler is called directly to try a second
    // creation. The list must still hold one entry.
    popup->OnClickCreateCharacter();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0], std::make_pair(JOB_TYPE::HUNTER, GENDER_TYPE::FEMALE));
    EXPECT_FALSE(popup->IsOpen(false));
    // The closed popup must not be reachable by touch either, so the probe is expected to fail.
    EXPECT_FALSE(probe.Tap(kPopup + "buttonCreateCharacter")) << "a closed popup takes no tap";

    // A new opening starts over on the fighter and male and may create again.
    popup->Open();
    driver.RunFor(0.6);
    EXPECT_TRUE(Male()->IsOn());
    ASSERT_TRUE(probe.Tap(kPopup + "buttonCreateCharacter")) << probe.LastError();
    ASSERT_EQ(created.size(), 2u);
    // The hunter and female of the first opening are gone, and the second creation carries the
    // defaults.
    EXPECT_EQ(created[1], std::make_pair(JOB_TYPE::FIGHTER, GENDER_TYPE::MALE));
}

} // namespace
