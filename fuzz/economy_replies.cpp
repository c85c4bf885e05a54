// Fuzz target: the economy's replies come from the game server, so every request object's reply reading and
// every facade handler applying it to the player data store must hold for any JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

#include "data/enums/ResultCode.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "records/json/NetReply.h"
#include "records/NetFullPlayerData.h"
#include "online/OnlineManager.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetItemRequests.h"
#include "net/requests/NetMailRequests.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "tests/support/SampleContent.h"
#include "core/time/TimeManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "tests/support/Managers.h"

namespace {

/// The run: an Application with the sample tables and the fixture's snapshot, decoded once.
struct Run {
    engine::testing::TestDriver driver;
    NetFullPlayerData snapshot;

    Run() {
        test_support::UseBuiltInContent(test_support::SampleContent());
        TableManager::Instance().Initialize();
        // The managers the handlers find, made as the game's wiring makes them.
        test_support::MakeManagers<TimeManager, OnlineManager, BattlePassManager, UserManager>();
        std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/player/full_snapshot.json");
        std::stringstream text;
        text << in.rdbuf();
        const engine::Result<NetReply> reply = NetReply::Parse(text.str());
        // Without its tables and snapshot the target would exercise nothing: stop loudly instead.
        if (!reply || !DecodeFullPlayerData(reply->Root(), snapshot) || !IsOk(snapshot.resultCode) ||
            TableManager::Instance().GachaTableData()->Infos.empty())
            std::abort();
    }
};

Run& TheRun() {
    static Run* run = [] {
        engine::Log::SetConsoleEnabled(false);
        return new Run();
    }();
    return *run;
}

/// Reads `reply` into a fresh T, then lets `handle` apply it; a missing table row ends a handler with an
/// exception, which the engine's callback boundary logs, so it goes through that boundary here as well.
template <class T, class Handle>
void Apply(const NetReply& reply, Handle handle) {
    T request;
    request.OnResponse(reply);
    engine::Log::Guarded("economy reply handler", [&] { handle(request); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run& run = TheRun();
    const engine::Result<NetReply> parsed = NetReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const NetReply& reply = *parsed;
    UserManager::Instance().ApplySnapshot(NetFullPlayerData(run.snapshot));
    OnlineManager& online = OnlineManager::Instance();

    Apply<NetGacha>(reply, [&](NetGacha& r) { online.OnReceiveTrySingleGacha(r); });
    Apply<NetGacha>(reply, [&](NetGacha& r) { online.OnReceiveTryMultipleGacha(r); });
    Apply<NetGacha>(reply, [&](NetGacha& r) { online.OnReceiveTryAdSingleGacha(r); });
    Apply<NetBuyShopProduct>(reply, [&](NetBuyShopProduct& r) { online.OnReceiveBuyShopProduct(r); });
    Apply<NetGetFreeGachaCount>(reply, [&](NetGetFreeGachaCount& r) { online.OnReceiveFreeGachaCount(r); });
    Apply<NetReceiveDailyFreeReward>(reply, [&](NetReceiveDailyFreeReward& r) { online.OnReceiveDailyFreeReward(r); });
    Apply<NetReceiveMail>(reply, [&](NetReceiveMail& r) { online.OnReceiveMail(r, nullptr); });
    Apply<NetReceiveAllMails>(reply, [&](NetReceiveAllMails& r) { online.OnReceiveAllMails(r, nullptr); });
    Apply<NetCountNewMails>(reply, [&](NetCountNewMails& r) { online.OnReceiveCountNewMails(r); });
    Apply<NetGetNotifications>(reply, [&](NetGetNotifications& r) { online.OnReceiveGetNotifications(r); });
    Apply<NetReceiveCouponReward>(reply, [&](NetReceiveCouponReward& r) { online.OnReceiveReceiveCouponReward(r); });
    Apply<NetMixCostumeMultiple>(reply, [&](NetMixCostumeMultiple& r) { online.OnReceiveMixCostume(r, nullptr); });
    Apply<NetBlessEquipment>(reply, [&](NetBlessEquipment& r) { online.OnReceiveBlessEquipment(r); });

    // The members whose replies later screens apply: reading alone, and the store's delta operations.
    UserManager& store = UserManager::Instance();
    Apply<NetUpgradeEquipment>(reply, [&](NetUpgradeEquipment& r) {
        store.UpdatedObjects(r.updatedObjects);
        store.DeleateObjects(r.deletedObjects);
        store.InsertedObjects(r.insertedObjects);
        store.UpdatePlayerProperties(r.updatedPlayerProperties);
    });
    Apply<NetMixEquipment>(reply, [](NetMixEquipment&) {});
    Apply<NetReceiveIdleReward>(reply, [&](NetReceiveIdleReward& r) {
        store.ModifyInsertedObjects(r.insertedObjectList);
        store.UpdatePlayerProperties(r.updatedPlayerPropertyList);
    });
    Apply<NetGetIdleRewardInfo>(reply, [](NetGetIdleRewardInfo&) {});
    Apply<NetReceiveIdleRewardPack>(reply, [](NetReceiveIdleRewardPack&) {});
    Apply<NetReceiveIdleRewardDailyPack>(reply, [](NetReceiveIdleRewardDailyPack&) {});
    Apply<NetRegisterGoodsToMarket>(reply, [](NetRegisterGoodsToMarket&) {});
    Apply<NetUnregisterGoodsFromMarket>(reply, [](NetUnregisterGoodsFromMarket&) {});
    Apply<NetGetMarketCategoryInfoList>(reply, [](NetGetMarketCategoryInfoList&) {});
    Apply<NetGetMarketGoodsList>(reply, [](NetGetMarketGoodsList&) {});
    Apply<NetGetMyMarketGoodsList>(reply, [](NetGetMyMarketGoodsList&) {});
    Apply<NetBringSaleGold>(reply, [](NetBringSaleGold&) {});
    Apply<NetBuyMarketGoods>(reply, [&](NetBuyMarketGoods& r) { store.InsertedObjects(r.insertedObjects); });
    Apply<NetPutGoodsToStorage>(reply, [](NetPutGoodsToStorage&) {});
    Apply<NetRecoverLostReward>(reply, [](NetRecoverLostReward&) {});
    run.driver.Frame();
    return 0;
}
