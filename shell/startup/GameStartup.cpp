// GameStartup: the order in which the game is wired; every piece belongs to the current Application.
#include "shell/startup/GameStartup.h"

#include <memory>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "core/platform/OrientationManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/DataLoadManager.h"
#include "core/resources/ResourceManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "engine/loop/Application.h"
#include "engine/storage/DataFolders.h"
#include "net/NetKeySettings.h"
#include "net/requests/NetRequestWatch.h"
#include "online/EconomyNotices.h"
#include "online/OnlineManager.h"
#include "online/OnlineWorldConnection.h"
#include "online/SocialNotices.h"
#include "player/UserManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "records/NetPlayerData.h"
#include "screens/arena/ArenaKinds.h"
#include "screens/battle/BattleComponentKinds.h"
#include "screens/character/CharacterKinds.h"
#include "screens/inventory/InventoryKinds.h"
#include "screens/chat/ChatKinds.h"
#include "screens/devtools/DevtoolsKinds.h"
#include "screens/gacha/GachaKinds.h"
#include "screens/friend/FriendKinds.h"
#include "screens/guild/GuildKinds.h"
#include "screens/mail/MailKinds.h"
#include "screens/market/MarketKinds.h"
#include "screens/raid/RaidKinds.h"
#include "screens/lobby/LobbyKinds.h"
#include "screens/lobby/UiHeaderStack.h"
#include "screens/notices/UiEconomyNotices.h"
#include "screens/notices/UiFrameworkNotices.h"
#include "screens/notices/UiNetNotices.h"
#include "screens/notices/UiPlayerNotices.h"
#include "screens/notices/UiSocialNotices.h"
#include "screens/notices/UiWorldNotices.h"
#include "screens/shop/ShopKinds.h"
#include "screens/pass/PassKinds.h"
#include "screens/quest/QuestKinds.h"
#include "screens/title/TitleKinds.h"
#include "screens/town/TownComponentKinds.h"
#include "screens/tower/TowerKinds.h"
#include "screens/tutorial/TutorialManager.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "shell/online/ShellOnlineNotices.h"
#include "shell/platform/PlatformManager.h"
#include "shell/platform/PlatformScenes.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/MainSceneManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/ScenePlatformHooks.h"
#include "shell/scene/TitleSceneManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/layout/OrientationChangeHandler.h"
#include "ui/popups/PopupKinds.h"
#include "ui/widgets/ListComponentKinds.h"
#include "ui/widgets/SharedWidgetKinds.h"
#include "world/driver/GameManager.h"
#include "world/math/GameRandomManager.h"
#include "world/view/VisualCostumeManager.h"

namespace {

/// The screens' side of the server client's notices, with the shell's answer on the server override file: a
/// developer's tool, which other builds never read.
class ShellNetNotices final : public UiNetNotices {
public:
    bool HonourServerOverride() override {
        const SystemEnvironment* environment = SystemEnvironment::Instance();
        return environment && environment->ClientVersionInfo.Type == SystemEnvironment::BuildType::DEV;
    }
};

LogIdentity ReadPlayerIdentity() {
    LogIdentity identity;
    // IsNull first: a log line must never be the thing that creates the store.
    if (UserManager::IsNull()) return identity;
    const UserManager& store = UserManager::Instance();
    if (!store.PlayerData) return identity;
    identity.uid = std::to_string(store.Uid);
    identity.nickname = store.PlayerData->name;
    if (SceneController::CurrentSceneType() == SceneController::SCENE_TYPE::MainScene)
        identity.currentStage = std::to_string(store.GetCurrentActiveStageIndex());
    return identity;
}

} // namespace

LogManagerDef ShellLogDefinition() { return LogManagerDef{ReadPlayerIdentity}; }

void InstallScreenNotices() {
    PlayerNotices::Install(std::make_unique<UiPlayerNotices>());
    SocialNotices::Install(std::make_unique<UiSocialNotices>());
    OnlineNotices::Install(std::make_unique<ShellOnlineNotices>());
    NetNotices::Install(std::make_unique<ShellNetNotices>());
    EconomyNotices::Install(std::make_unique<UiEconomyNotices>());
    FrameworkNotices::Install(std::make_unique<UiFrameworkNotices>());
}

void RegisterScreenKinds() {
    // No two folders register one kind name, so this order (the one templates have always been built with)
    // changes nothing a template makes; each routine runs once a run.
    RegisterUiComponentKinds();
    RegisterTitleKinds();
    RegisterListComponentKinds();
    RegisterTownComponentKinds();
    RegisterSharedWidgetKinds();
    RegisterPopupKinds();
    RegisterInventoryKinds();
    RegisterCharacterKinds();
    RegisterDevtoolsKinds();
    RegisterTowerKinds();
    RegisterMailKinds();
    RegisterMarketKinds();
    RegisterRaidKinds();
    RegisterBattleComponentKinds();
    RegisterLobbyKinds();
    RegisterGachaKinds();
    RegisterShopKinds();
    RegisterGuildKinds();
    RegisterFriendKinds();
    RegisterChatKinds();
    RegisterQuestKinds();
    RegisterPassKinds();
    RegisterArenaKinds();
}

void InstallUiRoots() {
    UiUtil::SetMainUiControllerSource([]() -> MainUiController* {
        MainSceneManager* manager = SceneController::GetMainSceneManager();
        return manager ? manager->GetMainUiController() : nullptr;
    });
    UiUtil::SetTitleUiControllerSource([]() -> TitleUiController* {
        TitleSceneManager* manager = SceneController::GetTitleSceneManager();
        return manager ? manager->GetTitleUiController() : nullptr;
    });
}

void MakeGameManagers(const GameStartupDef& definition) {
    // Loading first: the tables, the sound mixer and the atlases read their assets through these.
    ResourceManager::CreateInstance(ResourceManagerDef{definition.resources});
    // Bundles are downloaded into, and opened from, the persistent data folder.
    AssetBundleManager::CreateInstance(AssetBundleManagerDef{engine::DataFolders::Persistent()});
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
    LogManager::CreateInstance(ShellLogDefinition());
    CoroutineManager::CreateInstance();
    TimeManager::CreateInstance();
    NetManagerDef net = definition.net;
    // The key file ships in the resources folder, so it is found whatever the working folder.
    if (net.keyFile.empty()) net.keyFile = NetKeySettings::DefaultPath(definition.resources);
    NetManager::CreateInstance(std::move(net));
    NetRequestWatch::CreateInstance();
    DataLoadManager::CreateInstance();
    // Its creation reads the mixer layout through the resource loader.
    SoundManager::CreateInstance();
    AtlasManager::CreateInstance();
    OrientationManager::CreateInstance();
    OrientationChangeHandler::CreateInstance();
    UIManager::CreateInstance();
    UiEventManager::CreateInstance();
    UiHeaderStack::CreateInstance();
    AssetBundleDownload::CreateInstance();
    PlatformManager::CreateInstance();
    OnlineManager::CreateInstance();
    BattlePassManager::CreateInstance();
    MakeWorldEventManagers();
    VisualCostumeManager::CreateInstance(VisualCostumeManagerDef{});
    // The battle's hand-over to the lobby, its messages and the loading band reach the screens through the
    // notices; the driver's reconnects, the raid room's ready and the battles' results go through the online facade.
    GameManager::Create(GameManagerDef{.notices = std::make_shared<UiWorldNotices>(),
                                       .connection = std::make_shared<OnlineWorldConnection>()});
    // The destiny table answers for the player the store holds.
    GameRandomManager::Create({.seed = std::nullopt, .player = [] {
        const UserManager* store = UserManager::IsNull() ? nullptr : &UserManager::Instance();
        return store && store->PlayerData
                   ? std::optional<DestinyPlayer>(DestinyPlayer{store->PlayerData->pid, store->PlayerData->save_count})
                   : std::nullopt;
    }});
    TutorialManager::CreateInstance();
}

void WireGame(engine::Application& app, const GameStartupDef& definition) {
    InstallScreenNotices();
    MakeGameManagers(definition);
    RegisterScreenKinds();
    InstallUiRoots();
    // The game-service login reaches the title and main scenes through these.
    PlatformScenes::Install(std::make_unique<ScenePlatformHooks>());
    RegisterGameScenes(app.Scenes());
    SceneController::Reset();
}
