// Environment settings: the JSON asset, the version texts, the minimum-version test and the language cycle.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/environment/SystemEnvironment.h"
#include "core/resources/ResourceManager.h"
#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"

namespace {

std::string ReadFixture(const char* name) {
    // CLIENT_SOURCE_DIR comes from the build, so the fixture is found from any working directory.
    // A file that cannot be opened gives an empty string, not an error here.
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/environment/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

engine::AssetPtr SettingsAsset(std::string json) {
    // Wraps the text as an asset in memory, so that a test can put it into the resource cache
    // without a file.
    return std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template, std::move(json), "test");
}

class SystemEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceManager::CreateInstance();
        hook = engine::Log::AddHandler([this](std::string_view m, std::string_view, engine::LogType t) {
            if (t == engine::LogType::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override { engine::Log::RemoveHandler(hook); }
    engine::testing::TestDriver driver;
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(SystemEnvironmentTest, LoadsTheFixtureThroughTheResourceLoader) {
    // With no asset cached, the first request gives null and logs an error. That failure must not
    // stick, since the next request has to load the settings.
    EXPECT_EQ(SystemEnvironment::Instance(), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "There is no SystemEnvironment");

    ResourceManager::Instance().Cached(ResourceManager::SettingsAssetName, SettingsAsset(ReadFixture("SystemEnvironment.json")));
    SystemEnvironment* env = SystemEnvironment::Instance();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(SystemEnvironment::Instance(), env) << "loaded once";
    EXPECT_EQ(env->ClientVersionInfo.FullVersion(), "1.0.31 Release");
    EXPECT_EQ(env->GetEnvironmentText(), "Version : 1.0.31 Release(KR)");
    EXPECT_EQ(env->GetVersion(), "v1.0.31 Release");
    EXPECT_EQ(env->GetServerVersion(), "1.0");
    EXPECT_EQ(env->AssetPackage, SystemEnvironment::AssetPackageType::DefaultPack);
    EXPECT_EQ(env->TargetAppStore, APP_STORE_TYPE::GOOGLEPLAY);
    EXPECT_EQ(env->CDNServerURL(), "http://127.0.0.1:8080/data/release_1_0_31/");
    // rfind with position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(env->AssetBundleURL().rfind("http://127.0.0.1:8080/data/release_1_0_31/CDN/", 0), 0u);
    // The desktop has no bundle folder of its own: no empty path segment.
    EXPECT_EQ(env->AssetBundleURL(), "http://127.0.0.1:8080/data/release_1_0_31/CDN/");
    // The offset is in seconds and follows the current language: 32400 is 9 hours ahead for KR,
    // -18000 is 5 hours behind for EN. Changing the member directly is enough, with no reload.
    EXPECT_EQ(TimeManager::GetNationTime(), 32400);
    env->Language = LANGUAGE_TYPE::EN;
    EXPECT_EQ(TimeManager::GetNationTime(), -18000);
}

TEST_F(SystemEnvironmentTest, BadMembersKeepDefaultsAndAreReported) {
    // Three members are unreadable: the version text, the package name and the URL with a scheme
    // other than http or https. The language given as a number is accepted, and the valid report
    // URL only loses its trailing slash.
    auto env = SystemEnvironment::FromJson(
        R"({"ClientVersionInfo": "one.two", "Language": 3, "AssetPackage": "Nope",
            "CDNServerURL": "ftp://x/", "DebugReportServerURL": "https://reports.example:8443/"})");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->ClientVersionInfo.FullVersion(), "0.0.0 DEV");
    EXPECT_EQ(env->Language, LANGUAGE_TYPE::CNT);
    EXPECT_EQ(env->AssetPackage, SystemEnvironment::AssetPackageType::DefaultPack);
    EXPECT_EQ(env->CDNServerURL(), SystemEnvironment::DefaultCDNServerURL);
    EXPECT_EQ(env->DebugReportServerURL(), "https://reports.example:8443");
    EXPECT_EQ(errors.size(), 3u);
    // A document that is not an object, or is cut short, gives no settings at all, in contrast to
    // a single bad member. These calls come after the error count, so they don't affect it.
    EXPECT_EQ(SystemEnvironment::FromJson("[1,2]"), nullptr);
    EXPECT_EQ(SystemEnvironment::FromJson("{"), nullptr);
}

// An empty optional means the minimum could not be read, which is different from "no update
// needed".
struct MinVersionCase {
    const char* minimum;
    std::optional<bool> updateRequired;
};

TEST_F(SystemEnvironmentTest, MinimumVersionTable) {
    SystemEnvironment env;
    // The result of Parse is dereferenced unchecked, so this text has to stay a readable version.
    env.ClientVersionInfo = *SystemEnvironment::VersionInfo::Parse("1.0.31");
    const MinVersionCase cases[] = {
        {"1.0.31.3", false}, {"1.0.32.0", true}, {"1.1.0.0", true}, {"0.9.99.3", false}, {"2.0.0.0", true},
        {"1.0.31", false},                                       // three parts are accepted
        {"1.0.30.3.9", false},                                   // parts after the fourth are ignored
        {"1.0", std::nullopt}, {"1.x.0.0", std::nullopt}, {"", std::nullopt}, {"1..2.3", std::nullopt},
    };
    for (const MinVersionCase& c : cases) {
        EXPECT_EQ(env.CheckClientMinVersion(c.minimum), c.updateRequired) << c.minimum;
    }
    // Matches the four rows with an empty optional; readable minimums log nothing, whether or not
    // an update is needed.
    EXPECT_EQ(errors.size(), 4u) << "each unreadable minimum version is reported";
}

TEST_F(SystemEnvironmentTest, LanguageCycle) {
    SystemEnvironment env;
    // Starting from JP, each call moves one step, to KR and then EN, and returns the language it
    // has just stored.
    env.SetLanguage(LANGUAGE_TYPE::JP);
    EXPECT_EQ(env.ChangeLanguage(), LANGUAGE_TYPE::KR);
    EXPECT_EQ(env.ChangeLanguage(), LANGUAGE_TYPE::EN);
    EXPECT_EQ(env.Language, LANGUAGE_TYPE::EN);
}

} // namespace
