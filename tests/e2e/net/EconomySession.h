// EconomySession: a client logged in to the development server with the player data store over the sample
// tables, and the comparison of the store with a freshly loaded snapshot.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <tuple>
#include <vector>

#include "DevServer.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "records/json/NetJson.h"
#include "records/NetFullPlayerData.h"
#include "player/UserManager.h"

/// What a player sees of their state: currencies and points, and the bag as a sorted list of entry contents
/// (serial codes aside: an entry the client made itself has none until the server names it).
struct VisibleState {
    int64_t diamond = 0, gold = 0, red_gold = 0, exp = 0, skill_point = 0;
    using Entry = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    std::vector<Entry> bag;
    /// Serial codes the server gave, sorted; the client's entries without one are left out.
    std::vector<int64_t> serials;

    static VisibleState Of(const UserManager& store);
    static VisibleState Of(const NetFullPlayerData& snapshot);
    bool operator==(const VisibleState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VisibleState& state);

class PomeloClient;

/// A second player over its own raw connection (enter, create, load), for trades between two players.
class RawPlayer {
public:
    /// Connects to `port` and logs in a new guest account with a new player called `name`.
    RawPlayer(int port, const std::string& name);
    ~RawPlayer();
    /// A request by full route; the reply, or no document after five seconds.
    NetReply Request(const std::string& route, const NetJson& body);
    int64_t Pid() const { return _pid; }

private:
    std::shared_ptr<PomeloClient> _client;
    int64_t _pid = 0;
};

/// One logged-in player per fixture (a second can be logged in over raw requests, see OtherPlayer). The player
/// data store, the facade and the connection manager run in a real Application stepped with real time.
class EconomySession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Frames of 20 ms until `pred` holds or `limit` passed.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    /// A raw request and its reply (the login steps and the developer routes the client never sends).
    NetReply Call(const std::string& name, const NetJson& body);
    /// Gives the loaded player rewards ([{type, idx, amount}]) on the server and loads the snapshot again.
    void Grant(const NetJson& rewards);
    /// The server's snapshot of the loaded player.
    NetFullPlayerData LoadSnapshot();
    /// Applies the server's snapshot to the store.
    void ApplySnapshot();
    /// The store shows what a fresh snapshot holds.
    void ExpectStoreMatchesSnapshot(const std::string& after);
    /// Runs a statement on the server's database (state a test needs that no request makes, like an old claim).
    void RunOnServerDatabase(const std::string& script);

    DevServer server{5};
    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    NetManager* manager = nullptr;
    int64_t pid = 0;
};
