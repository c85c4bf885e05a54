// The switcher framework: state ids by screen, when a stored state is applied, the transfer between states sets,
// the stored "LastChoice", authoring captures and the failures that end a frame's processing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "tests/support/SwitcherTestSupport.h"
#include "ui/layout/OrientationChangeHandler.h"
#include "ui/layout/SwitcherKinds.h"

using namespace switcher_test;
using Handler = OrientationChangeHandler;

namespace {

// One row of the table below: a screen, the set asked about and the id that must come back. The
// name becomes the test's suffix through the lambda that ends the table, so it must be unique
// there and hold only letters, digits and underscores.
struct ScreenCase {
    const char* name;
    int width, height;
    float dpi;
    StatesSet set;
    const char* id;
};

class CurrentStateId : public SwitcherTest, public ::testing::WithParamInterface<ScreenCase> {};

// Both orientation queries are checked on every row, whatever set the row asks about. They must be
// exact opposites: at 1500 x 1500 the test 1500 >= 1500 makes it portrait, and 1500 > 1500 keeps
// it from being landscape as well.
TEST_P(CurrentStateId, FollowsTheScreen) {
    const ScreenCase& c = GetParam();
    Screen(c.width, c.height, c.dpi);
    EXPECT_EQ(Handler::GetCurrentStateId(c.set), c.id);
    EXPECT_EQ(Handler::IsPortrait(), c.height >= c.width);
    EXPECT_EQ(Handler::IsLandscape(), c.width > c.height);
}

// The device half of an id follows the diagonal in inches, with 6.5 as the first tablet size. 1080
// x 1920 at 440 dpi is about 2203 pixels, or 5.0 inches, a phone; 1536 x 2048 at 264 dpi is 2560
// pixels, or 9.7 inches, a tablet. One pixel row less than the exact case, 400 x 959 at 160 dpi,
// gives about 6.494 and falls back to a phone. Turning a screen leaves its diagonal alone, so only
// the orientation half changes.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrentStateId,
    ::testing::Values(
        ScreenCase{"square_is_portrait", 1500, 1500, 440, StatesSet::PortraitLandscape, "Portrait"},
        ScreenCase{"wide_is_landscape", 1920, 1080, 440, StatesSet::PortraitLandscape, "Landscape"},
        // 400 x 960 at 160 dpi: 2.5 x 6 inches, a diagonal of exactly 6.5.
        ScreenCase{"exactly_6_5_in_is_a_tablet", 400, 960, 160, StatesSet::PhoneTablet, "Tablet"},
        ScreenCase{"just_under_is_a_phone", 400, 959, 160, StatesSet::PhoneTablet, "Phone"},
        // An unknown density counts at 96 dpi: 320 x 480 is a 6-inch phone, not an infinitely large tablet.
        ScreenCase{"unknown_density_small_screen_is_a_phone", 320, 480, 0, StatesSet::PhoneTablet, "Phone"},
        ScreenCase{"phone_portrait", 1080, 1920, 440, StatesSet::PortraitLandscapePhoneTablet, "PortraitPhone"},
        ScreenCase{"phone_landscape", 1920, 1080, 440, StatesSet::PortraitLandscapePhoneTablet, "LandscapePhone"},
        ScreenCase{"tablet_portrait", 1536, 2048, 264, StatesSet::PortraitLandscapePhoneTablet, "PortraitTablet"},
        ScreenCase{"tablet_landscape", 2048, 1536, 264, StatesSet::PortraitLandscapePhoneTablet, "LandscapeTablet"},
        ScreenCase{"square_tablet_is_portrait", 2000, 2000, 264, StatesSet::PortraitLandscapePhoneTablet, "PortraitTablet"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests here read results through colour: each state holds its own, the target starts in a grey
// that no state has, and the target's colour then tells which state was applied last, or that none
// was.
class SwitcherFrameworkTest : public SwitcherTest {
protected:
    /// Distinct colours by state id, so an applied state shows which one it was.
    static engine::Color ColourOf(std::string_view id) {
        // The transparent comparator lets find take the string_view as it is, without building a
        // string for the lookup. The map is built once, on the first call.
        static const std::map<std::string, engine::Color, std::less<>> colours{
            {"Portrait", {1, 0, 0, 1}},       {"Landscape", {0, 1, 0, 1}},      {"Phone", {0, 0, 1, 1}},
            {"Tablet", {1, 1, 0, 1}},         {"PortraitPhone", {1, 0, 1, 1}},  {"LandscapePhone", {0, 1, 1, 1}},
            {"PortraitTablet", {0.5f, 0, 0, 1}}, {"LandscapeTablet", {0, 0.5f, 0, 1}}};
        // The result is dereferenced without a check, so the id must be one of the eight in the
        // map. A new state id needs a colour there before a test may use it.
        return colours.find(id)->second;
    }
    /// An image switcher on `set` whose states `captured` hold their colour; activated unless told not to.
    ImageSwitcher* Make(StatesSet set, std::vector<std::string> captured, std::string current = "", bool activate = true) {
        // The object starts inactive so that the set, the stored id and the states are all in
        // place before the switcher runs. Its first processing happens on activation, not in the
        // next frame, which is why tests can check results right after this call.
        engine::SceneObject* o = Inactive("Switched");
        image = o->AddComponent<engine::Image>();
        // This grey is absent from the colour map, so finding it later means nothing was applied.
        image->SetColor({0.2f, 0.2f, 0.2f, 1});
        auto* s = o->AddComponent<ImageSwitcher>();
        s->statesSet = set;
        // With both sets equal the first processing sees no change of set and starts no transfer.
        // Tests that want a transfer change one of the two afterwards.
        s->previousStatesSet = set;
        // An empty id differs from every real one, so by default the current state is applied on
        // activation.
        s->currentStateId = std::move(current);
        for (const std::string& id : captured) {
            s->AddState(id);
            // Relies on AddState putting the new state at the end of the list.
            ImageState& state = s->states.back();
            state.color = ColourOf(id);
            // A clean state has nothing captured and is skipped when applied or shown as empty
            // after a transfer. Without this line the colour set above would never reach the
            // image.
            state.clean = false;
        }
        // Must stay last: activation already works with everything set above.
        if (activate) o->SetActive(true);
        return s;
    }
    engine::Color Shown() const { return image->GetColor(); }

    // The target of the latest Make call. Each call replaces it, so a test with two switchers has
    // to save the first pointer before making the second.
    engine::Image* image = nullptr;
};

TEST_F(SwitcherFrameworkTest, TheSetsListTheirIdsInOrderAndOtherValuesFail) {
    const auto ids = [](StatesSet set) {
        std::vector<std::string> out;
        for (const StateIdLabel& e : Handler::GetStatesSetIdWithNames(set)) out.emplace_back(e.id);
        return out;
    };
    EXPECT_EQ(ids(StatesSet::PortraitLandscape), (std::vector<std::string>{"Portrait", "Landscape"}));
    EXPECT_EQ(ids(StatesSet::PhoneTablet), (std::vector<std::string>{"Phone", "Tablet"}));
    EXPECT_EQ(ids(StatesSet::PortraitLandscapePhoneTablet),
              (std::vector<std::string>{"PortraitPhone", "LandscapePhone", "PortraitTablet", "LandscapeTablet"}));
    // The label shown to a user is separate from the id: entry 1 has the id "LandscapePhone" but
    // this shorter label.
    EXPECT_EQ(Handler::GetStatesSetIdWithNames(StatesSet::PortraitLandscapePhoneTablet)[1].label, "L Phone");
    // Caught by hand so the message can be checked too; it ends in the numeric value, as 7 has no
    // name in the enum. ADD_FAILURE covers the case where nothing is thrown.
    try {
        Handler::GetCurrentStateId(static_cast<StatesSet>(7));
        ADD_FAILURE() << "no failure";
    } catch (const SwitcherError& e) {
        EXPECT_STREQ(e.what(), "No implementation for such set of states! Set name: 7");
    }
    EXPECT_THROW(Handler::GetStatesSetIdWithNames(static_cast<StatesSet>(-1)), SwitcherError);
}

TEST_F(SwitcherFrameworkTest, MissingStatesAreMadeCleanInTheSetsOrder) {
    // Only the last id of the set is present. It keeps its place at the front and the three
    // missing ones are appended behind it, so a state's position in the list need not match its
    // position in the set. Look states up by id, not by index.
    ImageSwitcher* s = Make(StatesSet::PortraitLandscapePhoneTablet, {"LandscapeTablet"});
    std::vector<std::string> ids;
    for (StateData* state : s->States()) ids.push_back(state->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"LandscapeTablet", "PortraitPhone", "LandscapePhone", "PortraitTablet"}));
    EXPECT_TRUE(s->States()[1]->Clean());
    // No screen is set in this test, so the id depends on the fixture starting out as a portrait
    // phone.
    EXPECT_EQ(s->CurrentStateId(), "PortraitPhone");
    EXPECT_EQ(Shown(), (engine::Color{0.2f, 0.2f, 0.2f, 1})) << "the current state is clean: nothing applied";
}

TEST_F(SwitcherFrameworkTest, TheFirstProcessingAppliesOnlyWhenTheStoredIdDiffers) {
    // The stored id already equals the current one, so the captured red is not written and the
    // grey stays.
    Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"}, "Portrait");
    EXPECT_EQ(Shown(), (engine::Color{0.2f, 0.2f, 0.2f, 1})) << "the target keeps what it was made with";
    Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"}, "");
    EXPECT_EQ(Shown(), ColourOf("Portrait")) << "an empty stored id always differs";
}

TEST_F(SwitcherFrameworkTest, ATurnAppliesTheNewStateAfterTheFramesUpdatesAndACleanStateNothing) {
    ImageSwitcher* s = Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"});
    Screen(1920, 1080, 440);
    driver.Frame();
    EXPECT_EQ(s->CurrentStateId(), "Landscape");
    EXPECT_EQ(Shown(), ColourOf("Landscape"));
    // Only portrait captured: the landscape layout stays what portrait put there.
    Make(StatesSet::PortraitLandscape, {"Portrait"});
    // The second switcher was made while the screen was still landscape, where its state is clean,
    // so its image is grey so far. Turning to portrait first gives it the red that the turn back
    // must leave alone.
    Screen(1080, 1920, 440);
    driver.Frame();
    EXPECT_EQ(Shown(), ColourOf("Portrait"));
    Screen(1920, 1080, 440);
    driver.Frame();
    EXPECT_EQ(Shown(), ColourOf("Portrait"));
}

TEST_F(SwitcherFrameworkTest, EachSetIgnoresWhatItDoesNotName) {
    ImageSwitcher* byOrientation = Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"});
    // Saved now because the next Make points the member at the second image.
    engine::Image* orientationImage = image;
    ImageSwitcher* byDevice = Make(StatesSet::PhoneTablet, {"Phone", "Tablet"});
    Screen(1080, 1920, 160);  // the same portrait screen at a lower density: a tablet
    driver.Frame();
    EXPECT_EQ(byOrientation->CurrentStateId(), "Portrait");
    EXPECT_EQ(orientationImage->GetColor(), ColourOf("Portrait"));
    EXPECT_EQ(byDevice->CurrentStateId(), "Tablet");
    // The same density and diagonal, about 2203 / 160 = 13.8 inches, so only the orientation
    // changes: one switcher moves to landscape while the other stays on its tablet state.
    Screen(1920, 1080, 160);
    driver.Frame();
    EXPECT_EQ(byDevice->CurrentStateId(), "Tablet");
    EXPECT_EQ(Shown(), ColourOf("Tablet"));
    EXPECT_EQ(orientationImage->GetColor(), ColourOf("Landscape"));
}

TEST_F(SwitcherFrameworkTest, AnObjectInactiveDuringATurnAppliesInItsFirstActiveFrame) {
    ImageSwitcher* s = Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"});
    // The portrait colour was applied on creation. Two whole frames then pass with the object
    // inactive, so the turn is already over when it comes back and must still be picked up.
    s->Owner().SetActive(false);
    Screen(1920, 1080, 440);
    driver.Frames(2);
    EXPECT_EQ(Shown(), ColourOf("Portrait"));
    s->Owner().SetActive(true);
    driver.Frame();
    EXPECT_EQ(Shown(), ColourOf("Landscape"));
}

/// A change of set copies the authored states of the old set into the new one (or nothing), then stores the new
/// set as "LastChoice".
struct TransferCase {
    const char* name;
    // The switcher is built and activated in the first set, then given the second.
    StatesSet from, to;
    int width, height;
    float dpi;
    /// The new set's ids and the id whose captured state each now holds ("" for clean).
    std::vector<std::pair<std::string, std::string>> expected;
};

// The base fixture is not parameterised itself, so the parameter interface is added beside it;
// Make and ColourOf stay available.
class StatesSetTransference : public SwitcherFrameworkTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(StatesSetTransference, CopiesTheOldSetsStates) {
    const TransferCase& c = GetParam();
    // Set before the switcher is made, because the screen decides which of the combined states are
    // the source when the target set is smaller.
    Screen(c.width, c.height, c.dpi);
    // Every state of the old set is captured, so a clean result means that nothing was copied, not
    // that the source was empty.
    std::vector<std::string> old;
    for (const StateIdLabel& e : Handler::GetStatesSetIdWithNames(c.from)) old.emplace_back(e.id);
    ImageSwitcher* s = Make(c.from, old);
    // The previous set still holds the old value, and this difference is what makes the next frame
    // run the transfer.
    s->statesSet = c.to;
    driver.Frame();
    for (const auto& [id, source] : c.expected) {
        ImageState* state = s->FindState(id);
        ASSERT_NE(state, nullptr) << id;
        if (source.empty()) {
            EXPECT_TRUE(state->clean) << id;
        } else {
            EXPECT_FALSE(state->clean) << id;
            // Colours differ by id, so a match names the very state the copy came from.
            EXPECT_EQ(state->color, ColourOf(source)) << id << " from " << source;
        }
    }
    EXPECT_EQ(s->previousStatesSet, c.to);
    EXPECT_EQ(Handler::LastChoice(), static_cast<int>(c.to));
}

using IdPairs = std::vector<std::pair<std::string, std::string>>;
// Going to the combined set, one source fills two states. Coming from it, the half that the new
// set drops is taken from the current screen: 1536 x 2048 at 264 dpi is a tablet, so "Portrait"
// receives "PortraitTablet" and the phone states are passed over. Orientation and device ids have
// no half in common, so those two changes copy nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StatesSetTransference,
    ::testing::Values(
        TransferCase{"orientation_to_both", StatesSet::PortraitLandscape, StatesSet::PortraitLandscapePhoneTablet, 1080,
                     1920, 440,
                     IdPairs{{"PortraitPhone", "Portrait"}, {"PortraitTablet", "Portrait"},
                             {"LandscapePhone", "Landscape"}, {"LandscapeTablet", "Landscape"}}},
        TransferCase{"device_to_both", StatesSet::PhoneTablet, StatesSet::PortraitLandscapePhoneTablet, 1080, 1920, 440,
                     IdPairs{{"PortraitPhone", "Phone"}, {"LandscapePhone", "Phone"},
                             {"PortraitTablet", "Tablet"}, {"LandscapeTablet", "Tablet"}}},
        TransferCase{"both_to_orientation_on_a_phone", StatesSet::PortraitLandscapePhoneTablet, StatesSet::PortraitLandscape,
                     1080, 1920, 440, IdPairs{{"Portrait", "PortraitPhone"}, {"Landscape", "LandscapePhone"}}},
        TransferCase{"both_to_orientation_on_a_tablet", StatesSet::PortraitLandscapePhoneTablet,
                     StatesSet::PortraitLandscape, 1536, 2048, 264,
                     IdPairs{{"Portrait", "PortraitTablet"}, {"Landscape", "LandscapeTablet"}}},
        TransferCase{"both_to_device_in_portrait", StatesSet::PortraitLandscapePhoneTablet, StatesSet::PhoneTablet, 1080,
                     1920, 440, IdPairs{{"Phone", "PortraitPhone"}, {"Tablet", "PortraitTablet"}}},
        TransferCase{"both_to_device_in_landscape", StatesSet::PortraitLandscapePhoneTablet, StatesSet::PhoneTablet,
                     1920, 1080, 440, IdPairs{{"Phone", "LandscapePhone"}, {"Tablet", "LandscapeTablet"}}},
        TransferCase{"orientation_to_device_copies_nothing", StatesSet::PortraitLandscape, StatesSet::PhoneTablet, 1080,
                     1920, 440, IdPairs{{"Phone", ""}, {"Tablet", ""}}},
        TransferCase{"device_to_orientation_copies_nothing", StatesSet::PhoneTablet, StatesSet::PortraitLandscape, 1080,
                     1920, 440, IdPairs{{"Portrait", ""}, {"Landscape", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherFrameworkTest, ASetUsedBeforeFindsItsOldStatesAndAFirstSetWritesNoChoice) {
    // A value other than the 0 that this set would store, so an unwanted write would show.
    engine::Preferences::SetInt(Handler::LastChoiceKey, 2);
    ImageSwitcher* s = Make(StatesSet::PortraitLandscape, {"Portrait", "Landscape"});
    // Make fills the previous set, so it is emptied afterwards to stand for a switcher that has
    // never recorded one.
    s->previousStatesSet.reset();
    driver.Frame();
    EXPECT_EQ(s->previousStatesSet, StatesSet::PortraitLandscape);
    EXPECT_EQ(Handler::LastChoice(), 2) << "an empty previous set takes the set without writing";
    // Neither the change to the device set nor the one back copies anything, so the colours
    // checked below are the original captures, found again by id. The list ends with four states:
    // two captured and two clean ones added on the way.
    s->statesSet = StatesSet::PhoneTablet;
    driver.Frame();
    s->statesSet = StatesSet::PortraitLandscape;
    driver.Frame();
    EXPECT_EQ(s->FindState("Portrait")->color, ColourOf("Portrait"));
    EXPECT_EQ(s->FindState("Landscape")->color, ColourOf("Landscape"));
    EXPECT_EQ(s->States().size(), 4u) << "states are never removed";
    EXPECT_EQ(Handler::LastChoice(), 0);
}

TEST_F(SwitcherFrameworkTest, ACopyFromAMissingStateEndsTheFramesProcessingWithTheIdInTheMessage) {
    // The previous set's states are not in the list: the transfer's first copy finds no source.
    ImageSwitcher* s = Make(StatesSet::PortraitLandscapePhoneTablet, {}, "", false);
    // The list is empty and the sets differ, so the transfer has to look for "Phone" first. This
    // must be arranged before activation, which already runs the processing.
    s->previousStatesSet = StatesSet::PhoneTablet;
    // The error does not leave this call: the processing ends and the message goes to the log.
    s->Owner().SetActive(true);
    EXPECT_TRUE(Logged("Not found current state index! Id = Phone"));
    EXPECT_EQ(s->previousStatesSet, StatesSet::PhoneTablet) << "the processing stopped before the set was taken";
    // The transfer comes before the current id is stored, so the id is still empty after the
    // failure.
    EXPECT_TRUE(s->CurrentStateId().empty());
    // The authoring copy commands fail the same way on a set without the combined ids.
    ImageSwitcher* plain = Make(StatesSet::PortraitLandscape, {"Portrait"});
    // Called directly, a command lets the error through to its caller.
    EXPECT_THROW(plain->OnClickPhonePortraitToTabletPortrait(), SwitcherError);
}

TEST_F(SwitcherFrameworkTest, TheCopyCommandsCarryPhoneStatesToTabletStates) {
    ImageSwitcher* s = Make(StatesSet::PortraitLandscapePhoneTablet, {"PortraitPhone", "LandscapePhone"});
    // The crossed copies run first and the straight ones afterwards into the same two tablet
    // states, so the second round also shows that a copy replaces a state that already holds data.
    s->OnClickPhonePortraitToTabletLandscape();
    s->OnClickPhoneLandscapeToTabletPortrait();
    EXPECT_EQ(s->FindState("LandscapeTablet")->color, ColourOf("PortraitPhone"));
    EXPECT_EQ(s->FindState("PortraitTablet")->color, ColourOf("LandscapePhone"));
    s->OnClickPhonePortraitToTabletPortrait();
    s->OnClickPhoneLandscapeToTabletLandscape();
    EXPECT_EQ(s->FindState("PortraitTablet")->color, ColourOf("PortraitPhone"));
    EXPECT_EQ(s->FindState("LandscapeTablet")->color, ColourOf("LandscapePhone"));
}

TEST_F(SwitcherFrameworkTest, WhileAuthoringEveryFrameCapturesTheTargetIntoThePreviewedState) {
    // Switched before the switcher is made, so that its activation already captures instead of
    // applying.
    driver.App().SetPlaying(false);
    ImageSwitcher* s = Make(StatesSet::PortraitLandscape, {});
    EXPECT_FALSE(s->FindState("Portrait")->clean) << "captured at creation";
    // The image is changed, not the state. While authoring, data flows from the target into the
    // state of the current screen, the reverse of playing, and other states are left as they are.
    image->SetColor({0.3f, 0.4f, 0.5f, 1});
    driver.Frame();
    EXPECT_EQ(s->FindState("Portrait")->color, (engine::Color{0.3f, 0.4f, 0.5f, 1}));
    EXPECT_TRUE(s->FindState("Landscape")->clean);
    // A copy into the previewed state does not last: the next capture writes the target over it.
    s->FindState("Landscape")->color = {0, 0, 0, 1};
    s->FindState("Landscape")->clean = false;
    s->CopyStateData("Landscape", "Portrait");
    driver.Frame();
    EXPECT_EQ(s->FindState("Portrait")->color, (engine::Color{0.3f, 0.4f, 0.5f, 1}));
}

TEST_F(SwitcherFrameworkTest, ASwitcherAddedWhileAuthoringStartsWithTheLastChosenSet) {
    Handler::SetLastChoice(static_cast<int>(StatesSet::PhoneTablet));
    // Left inactive so that its list stays empty. Activation would add the set's missing states,
    // and a switcher with states does not take the last choice.
    ImageSwitcher* added = Make(StatesSet::PortraitLandscape, {}, "", false);
    added->Reset();
    EXPECT_EQ(added->statesSet, StatesSet::PortraitLandscape) << "nothing while playing";
    driver.App().SetPlaying(false);
    added->Reset();
    EXPECT_EQ(added->statesSet, StatesSet::PhoneTablet);
    // One state is enough to keep the set, even though the application is no longer playing and a
    // different choice is stored.
    ImageSwitcher* withStates = Make(StatesSet::PortraitLandscape, {"Portrait"}, "", false);
    withStates->Reset();
    EXPECT_EQ(withStates->statesSet, StatesSet::PortraitLandscape) << "a switcher with states keeps its set";
    // The choice was written to the preferences file at once.
    engine::Preferences::SetFile(engine::Preferences::File());
    EXPECT_EQ(Handler::LastChoice(), static_cast<int>(StatesSet::PhoneTablet));
}

} // namespace
