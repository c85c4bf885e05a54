// The debug report: captured lines and web logs posted once per hash to a real loopback HTTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/environment/SystemEnvironment.h"
#include "core/log/LogManager.h"
#include "core/log/LogRedaction.h"
#include "core/resources/ResourceManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/web/WebRequest.h"
#include "tests/support/ReportServer.h"

namespace {

TEST(LogHash, KnownVectors) {
    EXPECT_EQ(LogManager::HashCode(""), 371857150);
    EXPECT_EQ(LogManager::HashCode("abc"), 1099313834);
    EXPECT_NE(LogManager::HashCode("ab"), LogManager::HashCode("ba"));
    EXPECT_EQ(LogManager::HashCode(std::string("ab\0cd", 5)), LogManager::HashCode("ab")) << "stops at a code unit 0";
}

TEST(LogRedaction, SecretsNeverLeaveInAnyForm) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"enter uid=42&pw=hunter2&x=1", "enter uid=42&pw=***&x=1"},
        {R"({"uid":42,"password":"p@ss \"word\"","name":"a"})", R"({"uid":42,"password":"***","name":"a"})"},
        {R"({"loginToken": "abc.def", "ok": true})", R"({"loginToken": "***", "ok": true})"},
        {"serverAuthCode: 4/0AX-yz done", "serverAuthCode: *** done"},
        {"access_token=tok123;next", "access_token=***;next"},
        {"PASSWORD = opensesame", "PASSWORD = ***"},
        {"no secrets here: password-less login", "no secrets here: password-less login"},
        {"typed pw", "typed pw"},
    };
    for (const auto& c : cases) EXPECT_EQ(RedactSecrets(c.line), c.expected) << c.line;
}

class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceManager::Instance().Cached(
            ResourceManager::SettingsAssetName,
            std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template,
                                            R"({"ClientVersionInfo":"1.7.31.3","DebugReportServerURL":")" +
                                                server.Url() + "\"}",
                                            "test"));
        LogManager::Instance().InitializeLog();
        LogManager::Instance().InitializeLog(); // a second install does nothing
    }
    /// Steps frames (and real time, for the socket) until `count` posts arrived and no request is in flight.
    bool WaitForPosts(size_t count) {
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return server.Posts().size() >= count && engine::WebRequest::ActiveCount() == 0;
        }, 3000);
    }
    test_support::ReportServer server;
    engine::testing::TestDriver driver;
};

TEST_F(LogManagerTest, CapturedErrorIsPostedWithTheFormFieldsInOrder) {
    engine::Log::Write(engine::LogType::Error, "login failed pw=secret1", "TitleScene.cpp:10 token=abc");
    ASSERT_TRUE(WaitForPosts(1));
    const test_support::Form form = server.Posts().at(0);
    ASSERT_EQ(form.size(), 6u);
    const char* names[] = {"type", "name", "date", "uid", "debugMsg", "hashMsg"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(form[i].first, names[i]);
    EXPECT_EQ(form[0].second, "7") << "the client's minor version";
    EXPECT_EQ(form[1].second, "") << "no player yet: empty name";
    EXPECT_EQ(form[3].second, "0") << "no player yet: uid 0";
    EXPECT_EQ(form[2].second.size(), 19u);
    EXPECT_EQ(form[2].second[10], 'T');
    EXPECT_EQ(server.ContentTypes().at(0), "application/x-www-form-urlencoded");

    const auto msg = nlohmann::ordered_json::parse(form[4].second);
    std::vector<std::string> keys;
    for (auto& [k, v] : msg.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ClientVersion", "StackTrace", "DeviceType", "Condition", "HashCode", "Uid",
                                              "Nickname", "Date", "Utc", "DeviceName", "OS", "GraphicsVersion",
                                              "CurrentStage", "ActiveSceneName"}));
    EXPECT_EQ(msg["ClientVersion"], "1.7.31 Release");
    EXPECT_EQ(msg["Condition"], "login failed pw=***");
    EXPECT_EQ(msg["StackTrace"], "TitleScene.cpp:10 token=***");
    EXPECT_TRUE(msg["DeviceType"].is_null());
    EXPECT_TRUE(msg["Utc"].is_null());
    EXPECT_TRUE(msg["CurrentStage"].is_null()) << "not in the main scene";
    EXPECT_EQ(msg["HashCode"], LogManager::HashCode("TitleScene.cpp:10 token=***"));
    EXPECT_EQ(form[5].second, std::to_string(LogManager::HashCode("TitleScene.cpp:10 token=***")));
    EXPECT_EQ(form[4].second.find("secret1"), std::string::npos);
}

TEST_F(LogManagerTest, EachStackTraceAndWebLogIsReportedOncePerRun) {
    engine::Log::Write(engine::LogType::Error, "first message", "same trace");
    engine::Log::Write(engine::LogType::Exception, "second message", "same trace");
    engine::Log::Write(engine::LogType::Warning, "a warning", "warning trace");
    engine::Log::Write(engine::LogType::Log, "plain", "plain trace");
    engine::Log::Write(engine::LogType::Assert, "assert", "assert trace");
    engine::Log::Write(engine::LogType::Exception, "thrown", "exception trace");
    LogManager::Instance().SendWebLog("record retry : 5 , 3");
    LogManager::Instance().SendWebLog("record retry : 5 , 3");
    LogManager::Instance().SendWebLog("mix failed");
    ASSERT_TRUE(WaitForPosts(4));
    driver.Frames(5);
    const auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), 4u);
    // Reports travel side by side, so they may arrive in any order.
    nlohmann::json web;
    for (const auto& post : posts) {
        auto msg = nlohmann::json::parse(post[4].second);
        if (msg["StackTrace"] == "record retry : 5 , 3") web = msg;
    }
    ASSERT_FALSE(web.is_null());
    EXPECT_EQ(web["DeviceType"], "Build");
    EXPECT_EQ(web["Condition"], "Custom");
    EXPECT_EQ(web["StackTrace"], "record retry : 5 , 3");
}

TEST_F(LogManagerTest, UnreachableServerIsIgnoredWithoutAnotherReport) {
    ResourceManager::Instance().Remove(ResourceManager::SettingsAssetName);
    ResourceManager::Instance().Cached(
        ResourceManager::SettingsAssetName,
        std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template,
                                        R"({"DebugReportServerURL":"http://127.0.0.1:1"})", "test2"));
    LogManager::Instance().SendWebLog("nobody listens");
    EXPECT_TRUE(driver.RunUntil([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return engine::WebRequest::ActiveCount() == 0;
    }, 3000));
    EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), 1u);
}

} // namespace
