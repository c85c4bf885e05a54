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
#include "tests/support/Managers.h"

namespace {

// Checks the debug report from a log call to the form that arrives at a loopback HTTP server. The
// hash and the redaction are plain functions and are tested without a server. The fixture cases
// share the process-wide ResourceManager and LogManager: the settings asset in the cache carries
// the server's address, and log lines or web logs written after the install are redacted, hashed,
// cut and posted. Posts travel while frames are stepped, so a case writes first, waits, and only
// then reads what the server received.
TEST(LogHash, KnownVectors) {
    EXPECT_EQ(LogManager::HashCode(""), 371857150);
    EXPECT_EQ(LogManager::HashCode("abc"), 1099313834);
    // Order counts: a hash that merely summed the characters would give both strings the same
    // value.
    EXPECT_NE(LogManager::HashCode("ab"), LogManager::HashCode("ba"));
    // The explicit length 5 keeps the zero and "cd" inside the std::string; built from the bare
    // literal it would end at "ab" and the comparison would prove nothing.
    EXPECT_EQ(LogManager::HashCode(std::string("ab\0cd", 5)), LogManager::HashCode("ab")) << "stops at a code unit 0";
}

// Each row gives the whole line expected back, so a leaked value and an overeager cut both fail.
// Key and separator stay and only the value becomes ***. Where a value ends depends on its form:
// at &, a comma, a semicolon or a space, or at the closing quote in JSON, where an escaped quote
// does not count, so p@ss \"word\" goes as one value.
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
        // The credential store's own key and the other key-like names the client reads or is sent.
        {R"({"account_pw":"guest-1234"})", R"({"account_pw":"***"})"},
        {"saved account_pw = s3cr3t, uid=7", "saved account_pw = ***, uid=7"},
        {R"({"uid":9,"pw":"issued","lastPid":3})", R"({"uid":9,"pw":"***","lastPid":3})"},
        {R"({"keys":{"aesKey":"r8fy","aesIv":"ghjr"}})", R"({"keys":{"aesKey":"***","aesIv":"***"}})"},
        {"streamCipher initialKey: 1259804179 multiplier: 3", "streamCipher initialKey: *** multiplier: 3"},
        {"bind guestPlatformId=G-77&uid=1", "bind guestPlatformId=***&uid=1"},
        {"userPw=abc private_key=xyz API-KEY: k1", "userPw=*** private_key=*** API-KEY: ***"},
        {"client_secret=zz credentials=abc", "client_secret=*** credentials=***"},
        // Names that only look alike stay readable.
        {"keyCode=13 monkey=1 pwm=2 ivory=3 sortKey=4", "keyCode=13 monkey=1 pwm=2 ivory=3 sortKey=4"},
    };
    // The rows have no names, so the input line itself identifies a failing one.
    for (const auto& c : cases) EXPECT_EQ(RedactSecrets(c.line), c.expected) << c.line;
}

class LogManagerTest : public ::testing::Test {
protected:
    // The order matters: the managers must exist before the settings asset can be cached, and the
    // asset is in place before the capture is installed and a line can be reported.
    void SetUp() override {
        // A case that needs its own reporter definition has made it already.
        test_support::MakeManagers<ResourceManager, LogManager>();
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
        // The count is a minimum, so surplus posts end the wait too, and cases that need an exact
        // number compare it afterwards. Waiting for idle requests as well keeps a post still under
        // way from being missed by that comparison.
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return server.Posts().size() >= count && engine::WebRequest::ActiveCount() == 0;
        }, 3000);
    }
    // Declared before the driver and so destroyed after it.
    test_support::ReportServer server;
    engine::testing::TestDriver driver;
};

// Follows one error through to the received form. A secret is planted in the message and another
// in the stack trace, because both texts travel in the report.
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
    // Nineteen characters with a T at index 10 fit a date of ten, the T and a time of eight. The
    // value depends on the clock, so only its shape is compared.
    EXPECT_EQ(form[2].second.size(), 19u);
    EXPECT_EQ(form[2].second[10], 'T');
    EXPECT_EQ(server.ContentTypes().at(0), "application/x-www-form-urlencoded");

    // ordered_json keeps the keys as they were sent; the plain json type sorts them by name, which
    // would make the order check below meaningless.
    const auto msg = nlohmann::ordered_json::parse(form[4].second);
    std::vector<std::string> keys;
    for (auto& [k, v] : msg.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ClientVersion", "StackTrace", "DeviceType", "Condition", "HashCode", "Uid",
                                              "Nickname", "Date", "Utc", "DeviceName", "OS", "GraphicsVersion",
                                              "CurrentStage", "ActiveSceneName"}));
    EXPECT_EQ(msg["ClientVersion"], "1.7.31 Release");
    EXPECT_EQ(msg["Condition"], "login failed pw=***");
    EXPECT_EQ(msg["StackTrace"], "TitleScene.cpp:10 token=***");
    // The key list above holds these names, so null here is a value that was sent and not an
    // absent key.
    EXPECT_TRUE(msg["DeviceType"].is_null());
    EXPECT_TRUE(msg["Utc"].is_null());
    EXPECT_TRUE(msg["CurrentStage"].is_null()) << "not in the main scene";
    // The hash is taken after redaction, so two traces that differ only in a secret's value count
    // as the same one.
    EXPECT_EQ(msg["HashCode"], LogManager::HashCode("TitleScene.cpp:10 token=***"));
    EXPECT_EQ(form[5].second, std::to_string(LogManager::HashCode("TitleScene.cpp:10 token=***")));
    // Searches the raw report, since a secret could also leak through a field that is not compared
    // above.
    EXPECT_EQ(form[4].second.find("secret1"), std::string::npos);
}

// Nine calls come down to four posts: "same trace" once although its two messages differ,
// "exception trace" once, and the two different web log texts once each. The warning, plain and
// assert lines add nothing.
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
    // Gives a surplus post a few more frames to show itself before the exact count.
    driver.Frames(5);
    const auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), 4u);
    // Reports travel side by side, so they may arrive in any order.
    nlohmann::json web;
    // Looks for the web log by its text; index 4 is the debugMsg field.
    for (const auto& post : posts) {
        auto msg = nlohmann::json::parse(post[4].second);
        if (msg["StackTrace"] == "record retry : 5 , 3") web = msg;
    }
    ASSERT_FALSE(web.is_null());
    // A web log is told from a captured line by these two fixed values: a captured line has a null
    // DeviceType and its own message as Condition.
    EXPECT_EQ(web["DeviceType"], "Build");
    EXPECT_EQ(web["Condition"], "Custom");
    EXPECT_EQ(web["StackTrace"], "record retry : 5 , 3");
}

// A failed post must not be captured as a fresh error, or each failure would bring on the next
// report.
TEST_F(LogManagerTest, UnreachableServerIsIgnoredWithoutAnotherReport) {
    ResourceManager::Instance().Remove(ResourceManager::SettingsAssetName);
    ResourceManager::Instance().Cached(
        ResourceManager::SettingsAssetName,
        std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template,
                                        R"({"DebugReportServerURL":"http://127.0.0.1:1"})", "test2"));
    LogManager::Instance().SendWebLog("nobody listens");
    // No post can arrive here, so the wait is for the request to end and not for a count.
    EXPECT_TRUE(driver.RunUntil([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return engine::WebRequest::ActiveCount() == 0;
    }, 3000));
    // The one hash is the web log's own, kept although delivery failed; a second would mean the
    // failure was reported too.
    EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), 1u);
}

// A burst of distinct errors (a bad download failing every table at once) and huge lines: the pace lets a
// burst through and then one per interval, the run's cap stops the rest, and every text is cut to its limit.
class LogReportLimitsTest : public LogManagerTest {
protected:
    // The manager with the small limits has to be created before the base SetUp, which keeps an
    // existing one; in the other order the cases would run with the default limits.
    void SetUp() override {
        LogManagerDef def;
        def.limits.burst = 3;
        def.limits.intervalSeconds = 10;
        def.limits.maxPerRun = 5;
        def.limits.maxTextBytes = 64;
        LogManager::CreateInstance(std::move(def));
        LogManagerTest::SetUp();
    }
    // The traces differ in their number, so each gets a hash of its own; the shared message does
    // not merge them. Errors("manifest", 4) writes "manifest trace 0" to "manifest trace 3".
    void Errors(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i)
            engine::Log::Write(engine::LogType::Error, "table failed", prefix + " trace " + std::to_string(i));
    }
};

// The steps build on each other. The burst of 3 lets 3 of 86 through and holds back 83. After 5
// seconds nothing is due, so 2 more are held: 85. At 10 seconds one goes and one is held: 4
// posted, 86 held. Ten seconds later traces 0 to 2 are known and trace 3 takes the one place: 5
// posted. That is the run's cap, so the last 3 are held however long the pause: 89.
TEST_F(LogReportLimitsTest, BurstsArePacedAndTheRunIsCapped) {
    const struct {
        const char* step;
        double advanceSeconds;
        const char* prefix;
        int errors;
        // This and the next field are running totals, not the step's own share.
        size_t postedSoFar;
        size_t heldBackSoFar;
    } steps[] = {
        {"86 at once: only the burst goes", 0, "manifest", 86, 3, 83},
        {"half an interval later nothing more", 5, "again", 2, 3, 85},
        {"a full interval later one more", 5, "later", 2, 4, 86},
        // Traces 0 to 2 went out at first and are not sent again; trace 3 was held back and now goes.
        {"a held-back error that comes again later is sent", 10, "manifest", 4, 5, 86},
        {"past the run's cap nothing is sent", 100, "late", 3, 5, 89},
    };
    for (const auto& s : steps) {
        driver.Clock().Advance(s.advanceSeconds);
        Errors(s.prefix, s.errors);
        ASSERT_TRUE(WaitForPosts(s.postedSoFar)) << s.step;
        EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), s.postedSoFar) << s.step;
        // Counts attempts, not distinct traces: trace 3 stays counted from the first step even
        // after it has been sent.
        EXPECT_EQ(LogManager::Instance().HeldBackReports(), s.heldBackSoFar) << s.step;
    }
    driver.Frames(5);
    EXPECT_EQ(server.Posts().size(), 5u);
}

TEST_F(LogReportLimitsTest, HugeLinesAreCutButHashedWhole) {
    const std::string cell = "cell " + std::string(1 << 20, 'x');
    // 62 + 3 + 3 = 68 bytes. The limit of 64 falls after two of the first character's three bytes,
    // and a cut there would leave broken UTF-8.
    const std::string korean = std::string(62, 'a') + "\xED\x95\x9C\xEA\xB8\x80";  // a cut inside a character
    engine::Log::Write(engine::LogType::Error, cell, cell);
    engine::Log::Write(engine::LogType::Error, "short", korean);
    ASSERT_TRUE(WaitForPosts(2));
    for (const auto& post : server.Posts()) {
        // Bounds the whole report, although message and trace were over a megabyte each in the
        // first error.
        EXPECT_LT(post.at(4).second.size(), 2048u);
        const auto msg = nlohmann::json::parse(post.at(4).second);  // valid UTF-8, or this throws
        const std::string trace = msg["StackTrace"];
        const std::string& whole = trace.rfind("cell", 0) == 0 ? cell : korean;
        // Hashing the uncut text keeps long traces apart that share their first 64 bytes.
        EXPECT_EQ(msg["HashCode"], LogManager::HashCode(whole));
        EXPECT_NE(trace.find("more bytes)"), std::string::npos) << trace;
        // The marker's position is the number of bytes kept.
        EXPECT_LE(trace.find(" ... ("), 64u);
    }
}

} // namespace
