// RequestSession: a development server and a connected server client inside a test application, for sending
// request objects end to end.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../net/DevServer.h"
#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetLoadPlayer.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/e2e/net/PatientReplyWatch.h"

class RequestSession : public ::testing::Test {
protected:
    using Ms = std::chrono::milliseconds;

    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        std::filesystem::create_directories(documents);
        test_support::UsePatientReplyWatch();
        manager = engine::SceneObject::Create("NetManager")
                      ->AddComponent<NetManager>(NetManagerDef{
                          .documentsFolder = documents,
                          .keyFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json"});
        std::vector<bool> entered;
        manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { entered.push_back(ok); });
        ASSERT_TRUE(Step([&] { return !entered.empty(); }));
        ASSERT_EQ(entered, std::vector<bool>{true});
    }
    void TearDown() override {
        std::filesystem::remove_all(documents);
        Crypt::setKeys(1, 0, 0);
    }
    /// Frames of `dt` application seconds, with real time passing for the sockets, until `pred` holds.
    template <class Pred>
    bool Step(Pred pred, double dt = 0.02, Ms limit = Ms(8000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(dt);
            std::this_thread::sleep_for(Ms(2));
        }
        return pred();
    }
    /// Sends a taken `T` with `args` and waits for its callback; `read` sees the object there.
    template <class T, class Read, class... Args>
    bool Call(Read read, Args&&... args) {
        bool done = false;
        T::Take()->Send(std::forward<Args>(args)..., [&](T& reply) {
            read(reply);
            done = true;
        });
        return Step([&] { return done; });
    }
    /// A new guest account with one new player, loaded; returns the player id (0 when a step failed).
    int64_t LoginNewPlayer() {
        int64_t pid = 0;
        int32_t code = 0;
        const std::string token = Crypt::EncryptAES("5||0|0");
        if (!Call<NetEnter>([&](NetEnter& r) { code = r.resultCode; }, 100, token, 2, 12, 1) || code != 1) return 0;
        if (!Call<NetCreatePlayer>([&](NetCreatePlayer& r) { pid = r.resultCode == 1 ? r.player.pid : 0; }, "무명의용사", 1, 0,
                                   2, 3, 5) ||
            pid == 0)
            return 0;
        if (!Call<NetLoadPlayer>([&](NetLoadPlayer& r) { code = r.resultCode; }, pid, int64_t{0}) || code != 1) return 0;
        return pid;
    }
    InstancePoolManager& Pool() { return InstancePoolManager::Instance(); }

    DevServer server{1};
    engine::testing::TestDriver driver;
    std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("net-requests-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    NetManager* manager = nullptr;
};
