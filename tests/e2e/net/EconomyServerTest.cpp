// The economy end to end against the development server: a draw of eleven, a shop purchase, an idle claim, a
// market sale between two players, mails and a coupon, an equipment mix and upgrade. After each the store the
// client applied locally shows what a fresh snapshot holds.
#include "EconomySession.h"

#include <array>

#include "core/pool/InstancePoolManager.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "online/OnlineManager.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetItemRequests.h"
#include "net/requests/NetMailRequests.h"
#include "net/requests/NetMarketRequests.h"
#include "player/store/PlayerTypes.h"
#include "tests/support/NetValues.h"

namespace {

// Plays the economy features through the client's own request classes and checks that the local
// store ends up equal to what the server holds. SendAndWait takes a request from the pool, hands
// its reply to the test's handler and steps the client until the object is back in the pool. The
// handlers apply replies in the order the game's windows do; the purchase, mail and coupon tests
// leave that to OnlineManager. Where a test edits the server's database, it must call
// ApplySnapshot before going on, or the store would start from stale data.
class EconomyServer : public EconomySession {
protected:
    OnlineManager& Online() { return OnlineManager::Instance(); }
    /// Sends a taken T with `args`, runs `handler` on its reply, and waits until it went back to the pool.
    template <class T, class... Args>
    void SendAndWait(std::function<void(T&)> handler, Args... args) {
        bool done = false;
        T::Take()->Send(args..., [&](T& r) {
            handler(r);
            done = true;
        });
        // Both conditions count: `done` proves that the handler ran, and the empty pool that the
        // request is finished before the next one is sent.
        ASSERT_TRUE(Step([&] { return done && InstancePoolManager::Instance().UsedCount<T>() == 0; }));
    }
    static std::vector<Reward> Rewards(const std::vector<NetRewardInfo>& list) {
        std::vector<Reward> out;
        for (const NetRewardInfo& r : list) out.push_back(Reward::FromRecord(static_cast<REWARD_TYPE>(r.type), r.idx, r.amount));
        return out;
    }
    UserManager& Store() { return UserManager::Instance(); }
};

TEST_F(EconomyServer, ADrawOfElevenTakesItsPriceOnceAndARefusedDrawChangesNothing) {
    Grant({{{"type", 3}, {"idx", 0}, {"amount", 1500}}});
    const size_t costumes = Store().CostumeDatas.size();
    // Starts at -1 so that a reply that never came can't pass for the success code 1.
    int32_t result = -1;
    size_t drawn = 0;
    SendAndWait<NetGacha>([&](NetGacha& r) {
        result = r.resultCode;
        drawn = r.insertedObjects.size();
        Online().OnReceiveTryMultipleGacha(r);
    }, 3, 0);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(drawn, 11u);
    EXPECT_EQ(Store().CostumeDatas.size(), costumes + 11);
    // The draw costs 1000 diamonds: 1500 - 1000 = 500. That is too little for a second draw, which
    // sets up the refusal below.
    EXPECT_EQ(Store().PlayerData->diamond, 500);
    ExpectStoreMatchesSnapshot("the draw of eleven");

    // The refused reply goes through the same OnlineManager handler as the good one, to show that
    // the handler leaves the store alone on an error code.
    SendAndWait<NetGacha>([&](NetGacha& r) {
        result = r.resultCode;
        Online().OnReceiveTryMultipleGacha(r);
    }, 3, 0);
    EXPECT_EQ(result, static_cast<int32_t>(RESULT_CODE::ERR_NO_DIAMOND));
    EXPECT_EQ(Store().PlayerData->diamond, 500);
    ExpectStoreMatchesSnapshot("a refused draw");
}

TEST_F(EconomyServer, AShopPurchaseGivesTheProductAndTheServersDiamonds) {
    Grant({{{"type", 3}, {"idx", 0}, {"amount", 120}}});
    Online().SendBuyShopProduct(1);
    // This call takes no callback, so the request's return to the pool is the sign that its reply
    // was handled.
    ASSERT_TRUE(Step([&] { return InstancePoolManager::Instance().UsedCount<NetBuyShopProduct>() == 0; }));
    // 120 granted less a price of 50 leaves 70.
    EXPECT_EQ(Store().PlayerData->diamond, 70);
    ASSERT_NE(Store().FindItemData(101), nullptr);
    ExpectStoreMatchesSnapshot("the purchase");
}

TEST_F(EconomyServer, AnIdleClaimGivesWhatItsListsSayOnce) {
    // Registered two hours ago, stage 1 cleared a minute later, the last claim 50 minutes ago.
    RunOnServerDatabase("const now = Date.now(); const pid = " + std::to_string(pid) +
                        ";\ndb.run('UPDATE players SET reg_date = ?, last_idle_reward_date = ? WHERE pid = ?', "
                        "new Date(now - 7200000).toISOString(), new Date(now - 3000000).toISOString(), pid);\n"
                        "db.insert('stage_clear', { pid, attr_idx: 1, time_stamp: 60, clear_date: new Date(now - 7140000) });");
    // The script changed rows behind the client's back, so the store is reloaded before the claim.
    ApplySnapshot();
    std::vector<Reward> claimed;
    SendAndWait<NetReceiveIdleReward>([&](NetReceiveIdleReward& r) {
        ASSERT_EQ(r.resultCode, 1) << r.netError;
        // As the stage tab applies a claim: the rewards added, the server's serial codes and values taken.
        for (const auto* list : {&r.commonRewardInfoList, &r.rareRewardInfoList, &r.selectRewardInfoList, &r.stagnantRewardInfoList})
            for (const Reward& reward : Rewards(*list)) claimed.push_back(reward);
        Store().AddRewards(REWARD_EVENT_TYPE::IDLE_BOX, claimed);
        Store().ModifyInsertedObjects(r.insertedObjectList);
        Store().UpdatedObjects(r.updatedObjectList);
        Store().UpdatePlayerProperties(r.updatedPlayerPropertyList);
    }, 0);
    // Without this an empty claim would pass, since a store and a snapshot that both stayed
    // unchanged also match.
    EXPECT_FALSE(claimed.empty());
    ExpectStoreMatchesSnapshot("the idle claim");
}

TEST_F(EconomyServer, ACostumeSoldBetweenTwoPlayersMovesOnceWithItsGold) {
    // The seller speaks raw routes on its own connection because the managers and the store in
    // this process belong to the buyer. The name ends in the last digits of the buyer's pid: 12345
    // gives 345.
    RawPlayer seller(server.ConnectorPort(), "판매" + std::to_string(pid % 1000));
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(
                  seller.Request("data.devHandler.grant", {{"rewards", {{{"type", 3}, {"idx", 0}, {"amount", 100}}}}}).Root(),
                  "resultCode")),
              1);
    const NetReply draw = seller.Request("data.gachaHandler.gacha", {{"gacha_idx", 2}, {"free", 0}});
    const int64_t costume = test_support::ReadValue(NetManager::GetInt64Value(draw["insertedObjects"].At(0), "serial_code"));
    ASSERT_NE(costume, 0);
    const NetReply listed = seller.Request("data.inventoryHandler.registerGoodsToMarket",
                                           {{"serialCode", costume}, {"price", 700}, {"amount", 1}});
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(listed.Root(), "resultCode")), 1);
    // A listing has a serial code of its own. Buying and collecting both use that code, not the
    // costume's, so it is read back from the seller's list.
    const NetReply mine = seller.Request("center.marketHandler.getMyMarketGoodsList", NetJson::object());
    const int64_t listing = test_support::ReadValue(NetManager::GetInt64Value(mine["marketObjectList"].At(0), "serial_code"));
    // The draw decides which costume is sold, so its index is read here for the search instead of
    // being written into the test.
    const int32_t attr = test_support::ReadValue(NetManager::GetInt32Value(mine["marketObjectList"].At(0), "goods_attr_idx"));

    // The buyer finds it through the market's pages, and buys it once it has the gold.
    int32_t totalPage = -1;
    std::vector<int64_t> found;
    SendAndWait<NetGetMarketGoodsList>([&](NetGetMarketGoodsList& r) {
        totalPage = r.totalPage;
        for (const NetMarketData& m : r.marketObjectList) found.push_back(m.serial_code);
    }, attr, 0, 1, 10, 0);
    EXPECT_EQ(totalPage, 1);
    // Compares the whole list, so a second listing on the page would fail the test as well.
    EXPECT_EQ(found, std::vector<int64_t>{listing});
    Grant({{{"type", 2}, {"idx", 0}, {"amount", 1000}}});
    // Counted after Grant, because Grant reloads the whole store from a snapshot.
    const size_t costumes = Store().CostumeDatas.size();
    SendAndWait<NetBuyMarketGoods>([&](NetBuyMarketGoods& r) {
        ASSERT_EQ(r.resultCode, 1) << r.netError;
        EXPECT_EQ(r.goods.attr_idx, attr);
        // As the goods list popup applies a purchase: the objects, then the gold the server holds.
        Store().InsertedObjects(r.insertedObjects);
        Store().UpdatedObjects(r.updatedObjects);
        // Takes the server's resulting balance as it is; the client doesn't subtract the 700
        // itself.
        Store().SetQuorelGold(r.updatedGold);
    }, listing);
    EXPECT_EQ(Store().CostumeDatas.size(), costumes + 1);
    ExpectStoreMatchesSnapshot("buying the listing");

    int32_t again = -1;
    // Only the code is kept, since a refused purchase has nothing to apply to the store.
    SendAndWait<NetBuyMarketGoods>([&](NetBuyMarketGoods& r) { again = r.resultCode; }, listing);
    EXPECT_EQ(again, static_cast<int32_t>(RESULT_CODE::ERR_NOT_EXIST)) << "sold already";

    const NetReply collected = seller.Request("center.marketHandler.bringSaleGold", {{"marketSerialCode", listing}});
    // The seller gets the full price of 700, and only on asking for it. The second request must
    // find the sale already collected.
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt64Value(collected.Root(), "addGold")), 700);
    const NetReply twice = seller.Request("center.marketHandler.bringSaleGold", {{"marketSerialCode", listing}});
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(twice.Root(), "resultCode")), static_cast<int32_t>(RESULT_CODE::ERR_NOT_EXIST));
}

TEST_F(EconomyServer, AMailRewardIsReceivedOnceAndACouponsRewardsComeByMail) {
    const NetReply sent = Call("sendMail", {{"rewardType", 3}, {"rewardAmount", 70}});
    const int64_t mail = test_support::ReadValue(NetManager::GetInt64Value(sent.Root(), "serialCode"));
    ASSERT_NE(mail, 0);
    std::vector<int32_t> heard;
    Online().SendReceiveMail(0, mail, [&](NetReceiveMail& r) { heard.push_back(r.resultCode); });
    // Sent before any frame is stepped, so both requests for the one mail are under way together.
    // The first gets 1 and the second the refusal, and the 70 diamonds are added once, not twice.
    Online().SendReceiveMail(0, mail, [&](NetReceiveMail& r) { heard.push_back(r.resultCode); });
    ASSERT_TRUE(Step([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<int32_t>{1, static_cast<int32_t>(RESULT_CODE::ERR_ALREADY_EXIST)}))
        << "each caller hears its own request's reply";
    EXPECT_EQ(Store().PlayerData->diamond, 70);
    ExpectStoreMatchesSnapshot("the mail");

    // The blanks around the code are deliberate: the coupon must be accepted in spite of them,
    // which the two mails below confirm.
    Online().SendReceiveCouponReward("  welcome ");
    ASSERT_TRUE(Step([&] { return InstancePoolManager::Instance().UsedCount<NetReceiveCouponReward>() == 0; }));
    bool all = false;
    std::vector<int64_t> taken;
    // The coupon's reply doesn't bring the rewards itself; they wait as mails until they are
    // received here.
    Online().SendReceiveAllMails([&](NetReceiveAllMails& r) {
        all = true;
        taken = r.receivedMailSerialCodeList;
    });
    ASSERT_TRUE(Step([&] { return all; }));
    EXPECT_EQ(taken.size(), 2u) << "the coupon's two reward mails";
    // 70 from the first mail plus 300 from the coupon's mails. The first mail was taken earlier,
    // so it isn't among the two received here.
    EXPECT_EQ(Store().PlayerData->diamond, 370);
    ExpectStoreMatchesSnapshot("receiving every mail");
}

TEST_F(EconomyServer, FivePiecesMixIntoOneAndALevelFivePieceUpgrades) {
    NetJson rewards = NetJson::array();
    // Six equal pieces: five go into the mix and the sixth is kept for the upgrade.
    for (int i = 0; i < 6; ++i) rewards.push_back({{"type", 12}, {"idx", 101001}, {"amount", 0}});
    rewards.push_back({{"type", 2}, {"idx", 0}, {"amount", 15000}});
    rewards.push_back({{"type", 5}, {"idx", 601}, {"amount", 10}});
    Grant(rewards);
    std::vector<int64_t> pieces;
    // Skips the piece worn in the first slot, so that only spare ones are used up.
    for (const auto& e : Store().EquipmentDatas)
        if (e->attr_idx == 101001 && e->serial_code != Store().PlayerData->equip_serial_0) pieces.push_back(e->serial_code);
    ASSERT_GE(pieces.size(), 6u);
    TableManager& tables = TableManager::Instance();

    SendAndWait<NetMixEquipment>([&](NetMixEquipment& r) {
        ASSERT_EQ(r.resultCode, 1) << r.netError;
        // As the mix window applies a mix: its grade's cost, then the objects; and the server's gold.
        Store().ConsumeCosts(tables.EquipMixCostTableData()->FindData(1).cost_list);
        // The list holds records of a base type, and the cast picks out the bag entries. Each is
        // looked up by serial code, because the pieces are otherwise alike.
        for (const auto& d : r.deletedObjects)
            if (auto* bag = dynamic_cast<NetBagData*>(d.get())) Store().ConsumeEquipment(Store().FindEquipmentData(bag->serial_code), 1);
        Store().InsertedObjects(r.insertedObjects);
        // Comes after ConsumeCosts, so the server's figures have the last word over the cost
        // deducted locally.
        Store().UpdatePlayerProperties(r.updatedPlayerProperties);
    }, pieces[0], pieces[1], pieces[2], pieces[3], pieces[4]);
    ExpectStoreMatchesSnapshot("the mix");

    // Sets the level directly on the server instead of levelling the piece up step by step; the
    // reload after it brings the level into the store.
    RunOnServerDatabase("db.run('UPDATE bag SET level = 5 WHERE serial_code = ?', " + std::to_string(pieces[5]) + ");");
    ApplySnapshot();
    SendAndWait<NetUpgradeEquipment>([&](NetUpgradeEquipment& r) {
        ASSERT_EQ(r.resultCode, 1) << r.netError;
        // As the upgrade window applies an upgrade, with the server's gold besides.
        Store().UpdatedObjects(r.updatedObjects);
        Store().DeleateObjects(r.deletedObjects);
        Store().InsertedObjects(r.insertedObjects);
        Store().ConsumeCosts(tables.EquipUpgradeCostTableData()->FindData(1).cost_list);
        Store().UpdatePlayerProperties(r.updatedPlayerProperties);
    }, pieces[5]);
    // The upgrade replaces the piece with a new object under another serial code, so the old code
    // must no longer be found.
    EXPECT_EQ(Store().FindEquipmentData(pieces[5]), nullptr);
    EXPECT_EQ(Store().FindItemData(601), nullptr) << "the ten materials, taken by the client itself";
    ExpectStoreMatchesSnapshot("the upgrade");
}

} // namespace
