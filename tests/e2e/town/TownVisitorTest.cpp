// The town tab against the development server: the client logs in, opens the lobby's town tab (whose world enters
// the server's town), a second player on a raw connection enters the same town and says something on its
// channel; the client sees the newcomer with a name plate and its line in a bubble over its head.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "engine/assets/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "online/OnlineManager.h"
#include "online/PushPacketProcessor.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "records/NetFullPlayerData.h"
#include "records/json/NetJson.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiTownHud.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/net/PatientReplyWatch.h"
#include "tests/e2e/net/RawPlayer.h"
#include "tests/support/LobbyTestSupport.h"
#include "tests/support/SharedUiTestSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "tests/support/Managers.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kVisitorSource = CLIENT_SOURCE_DIR;

class TownVisitor : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        SharedUiTest::SetUp();
        ChattingManager::CreateInstance();
        test_support::UsePatientReplyWatch();
        StandInForTheVisitorsBody();
        GameManagerDef def;
        def.connection = std::make_shared<lobby_test::SteadyConnection>();
        GameManager::Create(std::move(def));
    }
    /// Connects, logs in a new player and takes its snapshot, as the title does before the main scene.
    void LogIn() {
        folder = fs::temp_directory_path() / ("town-e2e-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        net = engine::SceneObject::Create("NetManager")
                  ->AddComponent<NetManager>(NetManagerDef{.documentsFolder = folder,
                                                           .keyFile = kVisitorSource / "content/keys/development.json"});
        std::vector<bool> connected;
        net->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { connected.push_back(ok); });
        ASSERT_TRUE(Step([&] { return !connected.empty(); }));
        ASSERT_EQ(connected, std::vector<bool>{true});
        const std::string tag = std::to_string(::getpid() % 1000);
        ASSERT_EQ(Call("enter", {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2},
                                 {"store", 12}, {"push_alarm", 1}})
                      .value("resultCode", -1),
                  1);
        const NetJson created = Call("createPlayer", {{"name", "마을A" + tag}, {"job", 1}, {"gender", 0},
                                                      {"hairIdx", 0}, {"faceIdx", 0}, {"colorIdx", 0}});
        ASSERT_EQ(created.value("resultCode", -1), 1) << created.dump();
        const int64_t pid = created["player"]["pid"].get<int64_t>();
        ASSERT_EQ(Call("loadPlayer", {{"pid", pid}, {"udid", 1}}).value("resultCode", -1), 1);
        NetFullPlayerData snapshot;
        std::vector<NetReply> replies;
        net->Send("getFullPlayerData", NetJson::object(), [&](const NetReply& d) { replies.push_back(d); });
        ASSERT_TRUE(Step([&] { return !replies.empty(); }));
        ASSERT_TRUE(DecodeFullPlayerData(replies.front().Root(), snapshot));
        UserManager::Instance().ApplySnapshot(std::move(snapshot));
        UserManager::Instance().PlayerTownId = 1;
        OnlineManager::CreateInstance();
        pushes = std::make_unique<PushPacketProcessor>(OnlineManager::Instance());
    }
    void TearDown() override {
        other.reset();
        if (!GameManager::IsNull()) GameManager::Instance().DestroyWorld();
        pushes.reset();
        if (net) net->Disconnect();
        Crypt::setKeys(1, 0, 0);
        SharedUiTest::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// The visitor's body before it is dressed: the town's "c_dummy" template, which the sample content may lack;
    /// a fighter's skeleton stands in for it then.
    static void StandInForTheVisitorsBody() {
        if (fs::exists(kVisitorSource / "content/Prefab/Actor/c_dummy/c_dummy.skel")) return;
        ResourceManager& resources = ResourceManager::Instance();
        engine::AssetPtr fighter = resources.LoadBuiltIn("Prefab/Actor/player_fighter/player_fighter", AssetBundleType::Prefab);
        ASSERT_NE(fighter, nullptr);
        resources.Cached("Prefab/Actor/c_dummy/c_dummy", fighter);
    }
    /// Frames of 20 ms of the application's clock, 2 ms of real time apart, until `pred` holds; the server's pushes are handled as the game does.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit = 8000ms) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (pred()) return true;
            driver.Frame(0.02);
            if (pushes)
                while (pushes->ExecutePacket()) {}
            std::this_thread::sleep_for(2ms);
        }
        return pred();
    }
    NetJson Call(const std::string& name, const NetJson& body) {
        std::vector<NetJson> replies;
        net->Send(name, body, [&](const NetReply& d) { replies.push_back(NetJson::parse(d.Root().Text())); });
        EXPECT_TRUE(Step([&] { return !replies.empty(); })) << "no reply to " << name;
        return replies.empty() ? NetJson::object() : replies.front();
    }

    DevServer server;
    fs::path folder;
    NetManager* net = nullptr;
    std::unique_ptr<PushPacketProcessor> pushes;
    std::unique_ptr<e2e::RawPlayer> other;
};

TEST_F(TownVisitor, ASecondPlayerIsSeenInTheTownAndItsLineShowsInABubble) {
    // The main scene's load clears the scene, so the connection is made inside it.
    MainUiController& root = LoadMainScene();
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Step([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }));
    UiLobbyWindow* lobby = root.UiLobbyWindow();
    ASSERT_NE(lobby, nullptr);
    lobby->SetBodyWindowTab(UiLobbyWindow::TAB_TYPE::TOWN);
    ASSERT_TRUE(Step([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }));
    auto* town = dynamic_cast<UiLobbyBodyTownWindow*>(lobby->GetCurrentBodyWindow());
    ASSERT_NE(town, nullptr);
    // The town world entered the server's town: its reply gives the town chat channel.
    ASSERT_TRUE(Step([] {
        const ChatChannelData* channel = ChattingManager::Instance().FindChannelData(CHAT_CHANNEL::TOWN);
        return channel && channel->IsEnter;
    })) << "the client's town has no chat channel";
    const size_t before = town->HudCount();

    const std::string tag = std::to_string(::getpid() % 1000);
    other = std::make_unique<e2e::RawPlayer>(server.ConnectorPort(), "마을B" + tag);
    const NetJson theirs =
        other->Request("room.worldHandler.enterWorld", {{"worldIdx", 1}, {"channelIndex", 1}, {"position", 300}});
    e2e::RawPlayer::Expect(theirs);
    Entity* visitor = nullptr;
    ASSERT_TRUE(Step([&] {
        EcsContexts* contexts = GM::GetContexts();
        visitor = contexts ? contexts->Player().FindNetworkPlayerEntity(other->pid) : nullptr;
        return visitor != nullptr;
    })) << "the newcomer never appeared in the client's town";
    auto* plate = dynamic_cast<UiTownPlayerHud*>(town->FindHud(visitor->Guid()));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(town->HudCount(), before + 1);
    EXPECT_EQ(plate->TextName()->Text(), "마을B" + tag);

    const std::string said = "안녕하세요 마을에 처음 왔어요";  // 16 characters: one break after the twelfth
    other->Notify("chat.chatHandler.chat", {{"channelName", theirs["channelName"]},
                                            {"channelIndex", theirs["channelIndex"]},
                                            {"message", said}});
    ASSERT_TRUE(Step([&] { return plate->GroupChat()->ActiveSelf(); })) << "no bubble over the newcomer";
    EXPECT_EQ(plate->TextChat()->Text(), "안녕하세요 마을에 처음\n 왔어요");
    const ChattingManager::ChatList* lines = ChattingManager::Instance().GetChatList(CHAT_CATEGORY::TOWN, 0);
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->empty());
    EXPECT_EQ(lines->back()->ChatText, said) << "the town chat list keeps the line as it was said";
}

} // namespace
