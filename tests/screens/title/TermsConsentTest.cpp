// The terms popup opened by the player data store's creation: on a device without a configuration file (which the
// creation then writes) or with the consent not given, and never once the consent is stored.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/save/CredentialStore.h"
#include "core/save/ES3Util.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "tests/support/UiTestSupport.h"
#include "screens/title/UiServicePopupWindow.h"

using namespace ui_test;

namespace {

// Each test puts the device's saved configuration in a known state, creates the UserManager, and
// reads back what the creation left behind: whether the popup shows, which account values are
// saved, or both. Whatever a test saves must be in place before CreateInstance, because the
// creation itself decides whether the popup opens. The fixture gives every test a fresh data
// folder, and taps and visibility checks go through one probe on the fixture's driver.
const std::string kTerms = "StaticCanvas/UiServicePopupWindow/rootLayout";

class TermsConsent : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        data.emplace("terms_consent");
    }
    // Undoes SetUp in reverse: the folder was made after the base set up, so it is released before
    // the base is torn down.
    void TearDown() override {
        data.reset();
        UiTest::TearDown();
    }
    // IsInstance comes first so that Instance() is asked only when a popup exists. The window's
    // open state and the probe's view of its layout must agree, so a window that is open but not
    // drawn does not count as shown.
    bool TermsShown() {
        return UiServicePopupWindow::IsInstance() && UiServicePopupWindow::Instance()->IsOpen(false) &&
               probe.IsShown(kTerms);
    }

    std::optional<engine::testing::TempDataFolder> data;
    engine::testing::UiProbe probe{driver};
};

struct ConfigCase {
    const char* name;
    // A function rather than a value: the cases are built before SetUp has made the data folder,
    // so the write must wait until the test body runs it.
    std::function<void()> seed; ///< the device's configuration before the store is created
    bool opens;
};

class TermsOnCreation : public TermsConsent, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(TermsOnCreation, OpensUnlessTheConsentIsStored) {
    const ConfigCase& c = GetParam();
    c.seed();
    UserManager::CreateInstance();
    EXPECT_EQ(TermsShown(), c.opens);
    // The message after << is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TermsOnCreation,
    ::testing::Values(ConfigCase{"FirstRun", [] {}, true},
                      ConfigCase{"ConsentNotGiven", [] { ES3Util::SaveConfig<int32_t>("agree", 0); }, true},
                      ConfigCase{"ConsentAbsent", [] { ES3Util::SaveConfig<int64_t>("uid", 9); }, true},
                      ConfigCase{"ConsentGiven", [] { ES3Util::SaveConfig<int32_t>("agree", 1); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermsConsent, AFirstRunWritesTheAccountDefaultsBeforeAnythingReadsThem) {
    ASSERT_FALSE(ES3Util::IsExistConfigFile());
    UserManager::CreateInstance();
    ASSERT_TRUE(ES3Util::IsExistConfigFile());
    EXPECT_EQ(UserManager::GetSavedUid(), 0);
    EXPECT_EQ(UserManager::GetSavedPw(), "");
    const int64_t udid = UserManager::GetSavedUdid();
    EXPECT_GE(udid, 1);
    EXPECT_LT(udid, 2147483647);
    EXPECT_EQ(UserManager::LoadAgree(), 0);
}

TEST_F(TermsConsent, AnEarlierVersionsPasswordMovesOutOfTheFileAtCreation) {
    ES3Util::SaveConfig<int32_t>("agree", 1);
    ES3Util::SaveConfig<std::string>("pw", "old-secret");
    UserManager::CreateInstance();
    // The key is gone from the configuration, yet the next line still gets the old value, so it
    // must now come from somewhere else.
    EXPECT_FALSE(ES3Util::IsContainsConfigKey("pw"));
    EXPECT_EQ(UserManager::GetSavedPw(), "old-secret");
    EXPECT_FALSE(TermsShown());
}

TEST_F(TermsConsent, TappingBothTermsStoresTheConsentSoTheNextRunAsksNoMore) {
    UserManager::CreateInstance();
    ASSERT_TRUE(TermsShown());
    ASSERT_TRUE(probe.Tap(kTerms + "/_toggleTermsOfUse")) << probe.LastError();
    EXPECT_TRUE(TermsShown()) << "one of two is not a consent";
    // Off and on again still counts as on.
    ASSERT_TRUE(probe.Tap(kTerms + "/_toggleTermsOfUse")) << probe.LastError();
    ASSERT_TRUE(probe.Tap(kTerms + "/_togglePrivacy")) << probe.LastError();
    // Three taps so far, but the terms went on and off again, so only privacy is on. Counting taps
    // instead of toggle states would have stored the consent by now.
    EXPECT_EQ(UserManager::LoadAgree(), 0);
    ASSERT_TRUE(probe.Tap(kTerms + "/_toggleTermsOfUse")) << probe.LastError();
    EXPECT_EQ(UserManager::LoadAgree(), 1);
    EXPECT_FALSE(TermsShown());
    // Opened again (as a new device state would), it starts with both off.
    UiServicePopupWindow::Instance()->Open();
    EXPECT_FALSE(probe.Get<engine::Toggle>(kTerms + "/_togglePrivacy")->IsOn());
    EXPECT_FALSE(probe.Get<engine::Toggle>(kTerms + "/_toggleTermsOfUse")->IsOn());
}

} // namespace
