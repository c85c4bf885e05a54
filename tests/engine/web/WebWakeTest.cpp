// Transfers in the engine's own loop: an answer that arrives while the loop sleeps between frames is taken up then,
// and the routine awaiting it goes on at once, for requests and for downloads alike.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/loop/Application.h"
#include "engine/routine/Routine.h"
#include "engine/web/WebDownload.h"
#include "engine/web/WebRequest.h"

namespace {

using namespace std::chrono_literals;

class WebWakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answer comes well after the first frame's own work: it lands in that frame's sleep.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(40ms);
            res.set_content("late but here", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
        folder = std::filesystem::temp_directory_path() / ("web-wake-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        server.stop();
        thread.join();
        std::filesystem::remove_all(folder);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/slow"; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::filesystem::path folder;
};

engine::Routine AwaitThen(std::shared_ptr<engine::AsyncOperation> op, std::function<void()> then) {
    co_await engine::WaitAsync(std::move(op));
    then();
}

TEST_F(WebWakeTest, TheAnswerIsTakenUpWhileTheLoopSleepsAndTheRoutineGoesOn) {
    struct Case {
        const char* name;
        // Starts the transfer; the check tells, once it is done, whether it brought the answer.
        std::function<std::shared_ptr<engine::AsyncOperation>(std::function<bool()>&)> start;
    };
    const std::filesystem::path target = folder / "slow.txt";
    const Case cases[] = {
        {"request",
         [&](std::function<bool()>& check) {
             auto request = engine::WebRequest::Get(Url());
             check = [request] { return request->ResponseText() == "late but here"; };
             return request->Send();
         }},
        {"download",
         [&](std::function<bool()>& check) {
             auto download = engine::WebDownload::ToFile(Url(), target);
             check = [download, target] {
                 std::ifstream in(target);
                 std::string text;
                 std::getline(in, text);
                 return download->IsDone() && text == "late but here";
             };
             return download->Send();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ApplicationConfig config;
        config.targetFrameRate = 1;  // a second a frame: only a wake takes the answer up within the first one
        engine::Application app(config);
        std::function<bool()> check;
        std::shared_ptr<engine::AsyncOperation> op = c.start(check);
        int64_t resumedInFrame = -1;
        bool answered = false;
        app.Routines().Start(nullptr, AwaitThen(op, [&] {
            resumedInFrame = app.FrameCount();
            answered = check();
            app.Quit();
        }));
        app.Run(3);
        EXPECT_EQ(resumedInFrame, 1) << "the answer waited for the next frame";
        EXPECT_TRUE(answered);
    }
}

} // namespace
