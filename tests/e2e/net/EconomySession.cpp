// EconomySession: the login over raw requests, the snapshot reload and the store-versus-snapshot comparison.
#include "EconomySession.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "net/client/Crypt.h"
#include "net/client/PomeloClient.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/NetValues.h"
#include "tests/support/SampleContent.h"
#include "tests/e2e/net/PatientReplyWatch.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

namespace {

// Brings up a client session against a server of its own and gives the tests their tools:
// requests, grants, database edits and a comparison of player state. SetUp installs the managers,
// connects, enters, creates and loads a player and then fills the store from a snapshot; each step
// relies on the one before. VisibleState turns the store and a snapshot into the same sorted form,
// so a plain equality check finds differences. Call steps the client until a reply arrives, while
// RawPlayer blocks on an inbox that its connection's threads fill.
const std::filesystem::path kKeyFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json";

// The field order must match the structured binding in operator<<. The serial code is left out
// because it is collected in a list of its own.
VisibleState::Entry EntryOf(const NetBagData& e) {
    return {e.type, e.attr_idx, e.level, e.option_idx_0, e.option_idx_1, e.option_idx_2, e.option_idx_3, e.tradeable,
            e.amount};
}

template <class List>
void AddBag(VisibleState& state, const List& list) {
    for (const auto& e : list) {
        // The store's lists may hold pointers and the snapshot's plain records. The explicit
        // reference return type avoids copying the entry in either case.
        const NetBagData& entry = [&]() -> const NetBagData& {
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, NetBagData>) return e;
            else return *e;
        }();
        state.bag.push_back(EntryOf(entry));
        // An entry without a serial code still counts in the bag: codes 7, 0 and 9 give three
        // entries but only the serials 7 and 9.
        if (entry.serial_code != 0) state.serials.push_back(entry.serial_code);
    }
}

// The two sides may list their objects in different orders. Sorting makes the comparison ignore
// order while repeated entries still count.
void Sort(VisibleState& state) {
    std::sort(state.bag.begin(), state.bag.end());
    std::sort(state.serials.begin(), state.serials.end());
}

} // namespace

// PlayerData is dereferenced at once, so the store needs a player before this is called.
VisibleState VisibleState::Of(const UserManager& store) {
    VisibleState s;
    const NetPlayerData& p = *store.PlayerData;
    s.diamond = p.diamond;
    s.gold = p.gold;
    s.red_gold = p.red_gold;
    s.exp = p.exp;
    s.skill_point = p.skill_point;
    AddBag(s, store.ItemDatas);
    AddBag(s, store.EquipmentDatas);
    AddBag(s, store.CostumeDatas);
    AddBag(s, store.TokenDatas);
    Sort(s);
    return s;
}

VisibleState VisibleState::Of(const NetFullPlayerData& snapshot) {
    VisibleState s;
    s.diamond = snapshot.player.diamond;
    s.gold = snapshot.player.gold;
    s.red_gold = snapshot.player.red_gold;
    s.exp = snapshot.player.exp;
    s.skill_point = snapshot.player.skill_point;
    AddBag(s, snapshot.itemList);
    AddBag(s, snapshot.equipmentList);
    AddBag(s, snapshot.costumeList);
    AddBag(s, snapshot.tokenList);
    Sort(s);
    return s;
}

// GoogleTest prints both states through this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const VisibleState& s) {
    out << "diamond " << s.diamond << ", gold " << s.gold << ", red gold " << s.red_gold << ", exp " << s.exp
        << ", skill points " << s.skill_point << "; bag:";
    for (const auto& [type, attr, level, o0, o1, o2, o3, tradeable, amount] : s.bag)
        out << " [" << type << " " << attr << " L" << level << " (" << o0 << "," << o1 << "," << o2 << "," << o3
            << ") t" << tradeable << " x" << amount << "]";
    out << "; " << s.serials.size() << " serial codes";
    return out;
}

void EconomySession::SetUp() {
    ASSERT_TRUE(server.Error().empty()) << server.Error();
    // Process id and test name keep parallel runs apart. Leftovers of an earlier process with the
    // same id are removed before use.
    folder = std::filesystem::temp_directory_path() /
             ("economy-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    engine::DataFolders::SetBase(folder);
    test_support::UseBuiltInContent(test_support::SampleContent());
    InstallScreenNotices();
    TableManager::Instance().Initialize();
    // The server client is this session's own component; the rest the economy's rules find.
    test_support::MakeManagers<CoroutineManager, TimeManager, UIManager, OnlineManager, BattlePassManager, UserManager,
                               NotificationManager>();
    test_support::UsePatientReplyWatch();
    manager = engine::SceneObject::Create("NetManager")
                  ->AddComponent<NetManager>(NetManagerDef{.documentsFolder = folder, .keyFile = kKeyFile});
    // A list instead of a flag tells no answer from a refusal, and also shows a callback that came
    // twice.
    std::vector<bool> entered;
    manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { entered.push_back(ok); });
    ASSERT_TRUE(Step([&] { return !entered.empty(); }));
    ASSERT_EQ(entered, std::vector<bool>{true});
    // The developer routes the client never sends.
    manager->AddPacketDest("grant", "data.devHandler.");
    // Maps a short name to its route prefix, so Call("sendMail") goes to
    // data.economyDevHandler.sendMail. It has to be registered before the first such call.
    manager->AddPacketDest("sendMail", "data.economyDevHandler.");

    const NetReply enter = Call("enter", {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2},
                                          {"store", 12}, {"push_alarm", 1}});
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(enter.Root(), "resultCode")), 1);
    const std::string name = "경제" + std::to_string(::getpid() % 10000);
    const NetReply created = Call("createPlayer", {{"name", name}, {"job", 1}, {"gender", 0}, {"hairIdx", 0},
                                                   {"faceIdx", 0}, {"colorIdx", 0}});
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(created.Root(), "resultCode")), 1);
    pid = test_support::ReadValue(NetManager::GetInt64Value(created["player"], "pid"));
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Call("loadPlayer", {{"pid", pid}, {"udid", 1}}).Root(), "resultCode")), 1);
    ApplySnapshot();
}

void EconomySession::TearDown() {
    // TearDown runs even when SetUp stopped early, so there may be no manager yet.
    if (manager) manager->Disconnect();
    Crypt::setKeys(1, 0, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Turns the asynchronous send into a blocking call by stepping the client. Without a reply the
// test is marked failed and an empty NetReply is returned.
NetReply EconomySession::Call(const std::string& name, const NetJson& body) {
    std::vector<NetReply> replies;
    manager->Send(name, body, [&](const NetReply& d) { replies.push_back(d); });
    EXPECT_TRUE(Step([&] { return !replies.empty(); })) << "no reply to " << name;
    return replies.empty() ? NetReply() : replies.front();
}

void EconomySession::Grant(const NetJson& rewards) {
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Call("grant", {{"rewards", rewards}}).Root(), "resultCode")), 1);
    // The grant's reply isn't applied; the store is replaced by a fresh snapshot, which drops any
    // difference built up locally.
    ApplySnapshot();
}

NetFullPlayerData EconomySession::LoadSnapshot() {
    NetFullPlayerData snapshot;
    EXPECT_TRUE(DecodeFullPlayerData(Call("getFullPlayerData", NetJson::object()).Root(), snapshot));
    EXPECT_EQ(snapshot.resultCode, 1);
    return snapshot;
}

void EconomySession::ApplySnapshot() { UserManager::Instance().ApplySnapshot(LoadSnapshot()); }

// The snapshot is loaded for comparison only and never applied here, so the store keeps what the
// client worked out and a later check still sees an earlier drift.
void EconomySession::ExpectStoreMatchesSnapshot(const std::string& after) {
    const VisibleState local = VisibleState::Of(UserManager::Instance());
    const VisibleState reloaded = VisibleState::Of(LoadSnapshot());
    EXPECT_EQ(local, reloaded) << "after " << after;
}

// `script` is JavaScript that runs inside one transaction with the open database as `db`. The
// server's run folder selects this instance's data.
void EconomySession::RunOnServerDatabase(const std::string& script) {
    const std::filesystem::path devserver = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver";
    const std::filesystem::path file = folder / "db-script.js";
    std::filesystem::create_directories(folder);
    // Dumping the paths as JSON yields quoted, escaped JavaScript strings. The stream is a
    // temporary, so the file is closed before node reads it.
    std::ofstream(file) << "const { Store } = require(" << NetJson((devserver / "lib/store").string()).dump()
                        << ");\nconst db = new Store(" << NetJson(server.RunDir()).dump()
                        << ");\ndb.transaction(() => {\n" << script << "\n});\ndb.close();\n";
    const std::string command = "node '" + file.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << script;
}

namespace {
/// What a raw connection's socket threads hand over.
struct RawInbox {
    // Guards `replies` and `handshaken`, which are written on socket threads and read by the
    // test's thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<NetReply> replies;
    bool handshaken = false;
};
} // namespace

RawPlayer::RawPlayer(int port, const std::string& name) {
    // Shared with the callbacks, so that one arriving after the wait below has timed out still has
    // a live inbox to write to.
    auto inbox = std::make_shared<RawInbox>();
    _client = PomeloClient::Create();
    // The callback is handed to the client itself; a strong pointer in it could keep the client
    // alive through its own callback.
    std::weak_ptr<PomeloClient> weak = _client;
    _client->initClient("127.0.0.1", port, [weak, inbox] {
        if (auto c = weak.lock())
            c->connect([inbox](const NetJson&) {
                std::lock_guard lock(inbox->mutex);
                inbox->handshaken = true;
                inbox->changed.notify_all();
            });
    });
    {
        std::unique_lock lock(inbox->mutex);
        // The predicate is checked before sleeping, so a handshake that finished earlier isn't
        // missed.
        EXPECT_TRUE(inbox->changed.wait_for(lock, std::chrono::seconds(5), [&] { return inbox->handshaken; }));
    }
    const NetReply enter = Request("connector.entryHandler.enter",
                                   {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2},
                                    {"store", 12}, {"push_alarm", 1}});
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(enter.Root(), "resultCode")), 1);
    const NetReply created = Request("data.playerHandler.createPlayer", {{"name", name}, {"job", 1}, {"gender", 0}});
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(created.Root(), "resultCode")), 1);
    _pid = test_support::ReadValue(NetManager::GetInt64Value(created["player"], "pid"));
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Request("data.playerHandler.loadPlayer", {{"pid", _pid}, {"udid", 2}}).Root(),
                                        "resultCode")),
              1);
}

RawPlayer::~RawPlayer() {
    if (_client) _client->disconnect();
}

NetReply RawPlayer::Request(const std::string& route, const NetJson& body) {
    // A new inbox for each request keeps a late reply to an earlier one from being taken for this
    // one's.
    auto inbox = std::make_shared<RawInbox>();
    _client->request(route, body, [inbox](NetReply&& d, uint32_t) {
        std::lock_guard lock(inbox->mutex);
        inbox->replies.push_back(std::move(d));
        inbox->changed.notify_all();
    });
    std::unique_lock lock(inbox->mutex);
    EXPECT_TRUE(inbox->changed.wait_for(lock, std::chrono::seconds(5), [&] { return !inbox->replies.empty(); }))
        << "no reply to " << route;
    return inbox->replies.empty() ? NetReply() : inbox->replies.front();
}
