// The title popups' templates: every field node is present with the component it needs, and the widgets can be
// reached by a tap on a 1080x1920 screen.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "tests/support/UiTestSupport.h"
#include "screens/title/UiServicePopupWindow.h"
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"
#include "ui/util/UiUtil.h"

using namespace ui_test;

namespace {

// Builds the terms popup and the character creation popup from their templates and checks them
// from two sides. One parameterised test finds each listed node by name and checks its component,
// so a renamed or stripped node fails under its own name. The others tap widgets by their full
// path through the probe, which also fails when something covers them. All of them share a fixture
// that registers both window kinds before a window is built, and they use these two names both to
// create the windows and to form the tap paths.
constexpr const char* kTerms = "UiServicePopupWindow";
constexpr const char* kCreate = "UiTitleCreateCharacterPopupwindow";
// The probe needs the path from the canvas down, while the node table gets by with bare names; a
// template that moves its rootLayout breaks the taps but not the node checks.
const std::string kTermsRoot = std::string("StaticCanvas/") + kTerms + "/rootLayout/";
const std::string kCreateRoot = std::string("StaticCanvas/") + kCreate + "/rootLayout/";

class TitleTemplates : public UiTest {
protected:
    // The kinds are registered before any test calls Make, which asks the registry for a window by
    // its name alone.
    void SetUp() override {
        UiTest::SetUp();
        RegisterWindowKind<UiServicePopupWindow>();
        RegisterWindowKind<UiTitleCreateCharacterPopupwindow>();
        data.emplace("title_templates");
    }
    void TearDown() override {
        // The folder goes away before the base fixture is taken down, the reverse of the order in
        // SetUp.
        data.reset();
        UiTest::TearDown();
    }
    UiBaseWindow* Make(const std::string& name) {
        return Registry().CreateWindowUI(name, UiUtil::GetUiStaticCanvas(), true);
    }

    // Optional so that the folder is made inside SetUp, after the base set-up, and not already
    // when the fixture is constructed.
    std::optional<engine::testing::TempDataFolder> data;
    // Takes the driver of the base fixture, which is constructed before this member and outlives
    // it.
    engine::testing::UiProbe probe{driver};
};

// Each instantiation is an ordinary function, so Has<engine::Toggle> can be stored in
// NodeCase::check.
template <class T>
bool Has(engine::SceneObject& node) {
    return node.GetComponent<T>() != nullptr;
}

struct NodeCase {
    const char* window;
    const char* node;
    // Used in the failure message only; check makes the decision, so the two have to be kept in
    // step by hand.
    const char* needs;
    // A plain function pointer, which takes an instantiation of Has or a lambda without captures.
    bool (*check)(engine::SceneObject&);
};

class TitleTemplateNodes : public TitleTemplates, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(TitleTemplateNodes, FieldNodeCarriesItsComponent) {
    const NodeCase& c = GetParam();
    UiBaseWindow* window = Make(c.window);
    ASSERT_NE(window, nullptr);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Searches all descendants, so a node may move within the template as long as it keeps its
    // name.
    engine::SceneObject* node = engine::FindNamedDescendant(window->Owner(), c.node);
    ASSERT_NE(node, nullptr) << c.node << " is missing from " << c.window;
    EXPECT_TRUE(c.check(*node)) << c.node << " has no " << c.needs;
}

// The selection frame is checked by casting the node's transform, where the other nodes look up a
// component. The name generator drops a leading underscore, so _textJobType runs as textJobType.
INSTANTIATE_TEST_SUITE_P(
    Fields, TitleTemplateNodes,
    ::testing::Values(
        NodeCase{kTerms, "_togglePrivacy", "Toggle", Has<engine::Toggle>},
        NodeCase{kTerms, "_toggleTermsOfUse", "Toggle", Has<engine::Toggle>},
        NodeCase{kTerms, "textPrivacy", "Label", Has<engine::Label>},
        NodeCase{kTerms, "textTermsOfUse", "Label", Has<engine::Label>},
        NodeCase{kCreate, "_rectTransformJobButtons_0", "Button", Has<engine::Button>},
        NodeCase{kCreate, "_rectTransformJobButtons_1", "Button", Has<engine::Button>},
        NodeCase{kCreate, "_rectTransformJobButtons_2", "Button", Has<engine::Button>},
        NodeCase{kCreate, "_objectDimedCharacters_0", "Image", Has<engine::Image>},
        NodeCase{kCreate, "_objectDimedCharacters_1", "Image", Has<engine::Image>},
        NodeCase{kCreate, "_objectDimedCharacters_2", "Image", Has<engine::Image>},
        NodeCase{kCreate, "_rectTransformSelected", "RectTransform",
                 [](engine::SceneObject& o) { return dynamic_cast<engine::RectTransform*>(&o.GetTransform()) != nullptr; }},
        NodeCase{kCreate, "_textJobType", "Label", Has<engine::Label>},
        NodeCase{kCreate, "_textJobDescription", "Label", Has<engine::Label>},
        NodeCase{kCreate, "_toggleStars_0", "Toggle", Has<engine::Toggle>},
        NodeCase{kCreate, "_toggleStars_1", "Toggle", Has<engine::Toggle>},
        NodeCase{kCreate, "_toggleStars_2", "Toggle", Has<engine::Toggle>},
        NodeCase{kCreate, "_toggleDefaultGender", "Toggle", Has<engine::Toggle>},
        NodeCase{kCreate, "toggleFemale", "Toggle", Has<engine::Toggle>},
        NodeCase{kCreate, "buttonCreateCharacter", "Button", Has<engine::Button>}),
    [](const auto& info) { return std::string(info.param.node[0] == '_' ? info.param.node + 1 : info.param.node); });

TEST_F(TitleTemplates, BothPopupsBuildWithoutLoggedErrors) {
    for (const char* name : {kTerms, kCreate}) {
        // Cleared for each popup, so an error logged by the first is not blamed on the second.
        errors.clear();
        UiBaseWindow* window = Make(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->UIKey, name);
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
    }
}

TEST_F(TitleTemplates, TappingTheTermsTogglesFlipsThem) {
    UiServicePopupWindow* popup = UiServicePopupWindow::Instance();
    ASSERT_NE(popup, nullptr);
    popup->Open();
    // The second tap leaves both toggles on, which closes the popup; the toggle can still be read
    // afterwards.
    for (const char* node : {"_togglePrivacy", "_toggleTermsOfUse"}) {
        auto* toggle = probe.Get<engine::Toggle>(kTermsRoot + node);
        ASSERT_NE(toggle, nullptr) << node;
        EXPECT_FALSE(toggle->IsOn()) << node;
        ASSERT_TRUE(probe.Tap(kTermsRoot + node)) << probe.LastError();
        EXPECT_TRUE(toggle->IsOn()) << node;
    }
}

TEST_F(TitleTemplates, TappingBothTermsTogglesStoresTheConsentAndCloses) {
    // The starting state matters: with consent already stored, the later check for 1 would prove
    // nothing.
    ASSERT_EQ(UserManager::LoadAgree(), 0);
    UiServicePopupWindow* popup = UiServicePopupWindow::Instance();
    ASSERT_NE(popup, nullptr);
    popup->Open();
    ASSERT_TRUE(probe.Tap(kTermsRoot + "_togglePrivacy")) << probe.LastError();
    // Checked between the two taps to show that consent needs both toggles and not just a tap.
    EXPECT_EQ(UserManager::LoadAgree(), 0) << "one toggle alone gives no consent";
    ASSERT_TRUE(probe.Tap(kTermsRoot + "_toggleTermsOfUse")) << probe.LastError();
    EXPECT_EQ(UserManager::LoadAgree(), 1);
    EXPECT_FALSE(popup->IsOpen(false));
}

// The parameter is the widget's path below kCreateRoot, including its row where it has one.
class TitleCreateTaps : public TitleTemplates, public ::testing::WithParamInterface<const char*> {};

TEST_P(TitleCreateTaps, WidgetIsNotCovered) {
    ASSERT_NE(Make(kCreate), nullptr);
    EXPECT_TRUE(probe.Tap(kCreateRoot + GetParam())) << probe.LastError();
}

INSTANTIATE_TEST_SUITE_P(Widgets, TitleCreateTaps,
                         ::testing::Values("rectJobRow/_rectTransformJobButtons_0",
                                           "rectJobRow/_rectTransformJobButtons_1",
                                           "rectJobRow/_rectTransformJobButtons_2", "rectGender/toggleFemale",
                                           "rectGender/_toggleDefaultGender", "buttonCreateCharacter"),
                         [](const auto& info) {
                             std::string out;
                             // Keeps what follows the last slash and drops underscores:
                             // rectJobRow/_rectTransformJobButtons_0 becomes
                             // rectTransformJobButtons0. For buttonCreateCharacter rfind finds no
                             // slash and returns npos; adding 1 wraps to 0, so the whole name is
                             // kept.
                             for (char ch : std::string(info.param).substr(std::string(info.param).rfind('/') + 1))
                                 if (ch != '_') out += ch;
                             return out;
                         });

// Taps there and back, checking both toggles each time, so a group that only switches in one
// direction would be caught.
TEST_F(TitleTemplates, GenderTogglesExcludeEachOtherStartingOnMale) {
    ASSERT_NE(Make(kCreate), nullptr);
    auto* male = probe.Get<engine::Toggle>(kCreateRoot + "rectGender/_toggleDefaultGender");
    auto* female = probe.Get<engine::Toggle>(kCreateRoot + "rectGender/toggleFemale");
    ASSERT_NE(male, nullptr);
    ASSERT_NE(female, nullptr);
    EXPECT_TRUE(male->IsOn());
    ASSERT_TRUE(probe.Tap(kCreateRoot + "rectGender/toggleFemale")) << probe.LastError();
    EXPECT_TRUE(female->IsOn());
    EXPECT_FALSE(male->IsOn());
    ASSERT_TRUE(probe.Tap(kCreateRoot + "rectGender/_toggleDefaultGender")) << probe.LastError();
    EXPECT_TRUE(male->IsOn());
    EXPECT_FALSE(female->IsOn());
}

} // namespace
