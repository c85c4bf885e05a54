// Web requests over real loopback sockets: result classes, buffered replies, callbacks as a failure boundary.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "engine/web/WebRequest.h"

using namespace engine;

namespace {

// Sends requests to an HTTP server running on its own thread in the same process and checks how
// they end. A request is created, sent, and completed by running the driver's frames until it is
// done; an abort completes it at once. The fixture also listens to the log and collects exception
// messages, which shows that a throwing callback is caught and reported.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        // One request per connection, so no idle connection keeps a server thread waiting when the
        // test ends.
        server.set_keep_alive_max_count(1);
        // Binding here, before the thread starts, makes the port known to the test. The system
        // picks a free one.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the listen loop runs would be lost, and join would wait forever.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hook = Log::AddHandler([this](std::string_view m, std::string_view, LogType t) {
            // Copied into a string, as the view need not outlive the call.
            if (t == LogType::Exception) exceptions.emplace_back(m);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        // Stopping the server makes the listen call return; joining first would wait forever.
        Log::RemoveHandler(hook);
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    bool Finish(WebRequest& r) {
        // The sleep gives the server's thread real time to answer between two checks.
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return r.IsDone();
        }, 5000);
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    engine::testing::TestDriver driver;
    int hook = 0;
    std::vector<std::string> exceptions;
};

TEST_F(WebRequestTest, ResultClasses) {
    const struct {
        std::string url;
        WebResult result;
        long status;
    } cases[] = {
        {Url("/hello"), WebResult::Success, 200},
        {Url("/missing"), WebResult::ProtocolError, 404},
        {"http://127.0.0.1:1/closed", WebResult::ConnectionError, 0},
        {"file:///etc/passwd", WebResult::ConnectionError, 0},
    };
    // With no HTTP reply the status is 0, whether the connection or the scheme was refused. The
    // operation must be done after a failure too, or code waiting on it would hang.
    for (const auto& c : cases) {
        auto r = WebRequest::Get(c.url);
        r->Send();
        ASSERT_TRUE(Finish(*r)) << c.url;
        EXPECT_EQ(r->Result(), c.result) << c.url << " " << r->Error();
        EXPECT_EQ(r->ResponseCode(), c.status) << c.url;
        EXPECT_TRUE(r->Operation()->IsDone());
    }
}

TEST_F(WebRequestTest, FormPostKeepsFieldOrderAndEscapes) {
    WebForm form;
    form.AddField("b", "2");
    form.AddField("a", "x y&z=한");
    // Fields stay in the order they were added, b before a. A space becomes %20, not a plus, and
    // the Hangul character its three UTF-8 bytes.
    EXPECT_EQ(form.Encode(), "b=2&a=x%20y%26z%3D%ED%95%9C");
    auto r = WebRequest::Post(Url("/echo"), form);
    r->Send();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->Result(), WebResult::Success);
    // The server echoes the raw body, so this compares what was really sent.
    EXPECT_EQ(r->ResponseText(), form.Encode());
}

TEST_F(WebRequestTest, CompletesOnALaterFrameAndCallbackFaultsAreLogged) {
    auto r = WebRequest::Get(Url("/hello"));
    int calls = 0;
    // The reply is already readable when the callback runs. Its exception must end up in the log,
    // not in the frame loop, and must not turn the result into a failure.
    r->SetCompletedCallback([&](WebRequest& done) {
        ++calls;
        EXPECT_EQ(done.ResponseText(), "hi there");
        throw std::runtime_error("handler broke");
    });
    r->Send();
    EXPECT_FALSE(r->IsDone()) << "never completes inside Send";
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(r->Result(), WebResult::Success) << "the request itself succeeded";
}

TEST_F(WebRequestTest, OversizedReplyIsADataError) {
    auto r = WebRequest::Get(Url("/big"));
    // The reply has 5000 bytes, five times this limit.
    r->SetMaxReplyBytes(1000);
    r->Send();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->Result(), WebResult::DataProcessingError);
}

TEST_F(WebRequestTest, AbortCompletesAsConnectionError) {
    auto r = WebRequest::Get(Url("/hello"));
    r->Send();
    r->Abort();
    // No frame runs between Send and this check: the abort itself completes the request and takes
    // it off the active count.
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Result(), WebResult::ConnectionError);
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

} // namespace
