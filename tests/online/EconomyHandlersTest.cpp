// The facade's economy reply handlers over a snapshot of the sample game: what each reply does to the player
// data store and what it shows, refusals, repeats, and which caller each reply answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "online/EconomyNotices.h"
#include "online/OnlineManager.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetItemRequests.h"
#include "net/requests/NetMailRequests.h"
#include "player/notices/PlayerNotices.h"
#include "tests/support/PlayerFixture.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Takes a std::string because these tests assemble their replies from pieces. Bad JSON fails the
// test and yields an empty reply, so the handler still runs.
NetReply Reply(const std::string& text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

/// What the handlers showed, in order.
struct Shown {
    // Both recorders append to this one list, so the order between popups, toasts and the loading
    // cover can be checked, not merely that each appeared.
    std::vector<std::string> calls;
    /// Badges apart: new entries light their inventory tabs on their own.
    std::vector<std::string> badges;
    // Holds the cards of the latest draw, as each call replaces the former ones; the same goes for
    // the rewards below.
    std::vector<NetBagData> gachaResults;
    std::vector<Reward> rewards;
};

// Stands in for the economy screens and turns each call into a short text. It is handed over to
// EconomyNotices as a unique_ptr, so the test keeps no pointer to it and reads the results through
// the shared Shown.
class RecordingEconomyNotices final : public EconomyNotices {
public:
    explicit RecordingEconomyNotices(std::shared_ptr<Shown> shown) : _shown(std::move(shown)) {}
    void SetGachaResult(const std::vector<NetBagData>& results, int32_t gachaIdx) override {
        _shown->calls.push_back("gacha " + std::to_string(gachaIdx));
        _shown->gachaResults = results;
    }
    void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) override {
        // The merge flag is part of the text because it decides whether equal rewards are joined
        // into one: purchases expect "rewards merged", costume mixes plain "rewards".
        _shown->calls.push_back(merge ? "rewards merged" : "rewards");
        _shown->rewards = rewards;
    }
    void OnReceiveBuy(int32_t shopProductIdx) override { _shown->calls.push_back("bought " + std::to_string(shopProductIdx)); }
    void CompleteBless() override { _shown->calls.push_back("blessed"); }
    // Keeps the two failures apart: `refused` true means the server took nothing, false means
    // nobody can tell.
    void FailBless(bool refused) override { _shown->calls.push_back(refused ? "bless refused" : "bless unknown"); }

private:
    std::shared_ptr<Shown> _shown;
};

class RecordingPlayerNotices final : public PlayerNotices {
public:
    explicit RecordingPlayerNotices(std::shared_ptr<Shown> shown) : _shown(std::move(shown)) {}
    // The badge type is written as its enum number, so three new mails are recorded as "54 +3".
    void AddBadge(UI_NOTIFICATION_TYPE type, int count) override {
        _shown->badges.push_back(std::to_string(static_cast<int>(type)) + " +" + std::to_string(count));
    }
    // The float argument is ignored, so tests compare the text alone.
    void SetSimpleMessage(std::string_view text, float) override { _shown->calls.push_back("toast " + std::string(text)); }
    void SetNetworkLoading(bool active) override { _shown->calls.push_back(active ? "cover on" : "cover off"); }

private:
    std::shared_ptr<Shown> _shown;
};

// Gives each test a filled player store, live managers and recorders in place of the screens.
// Handlers can then be judged by two results: what changed in the store and what was shown.
class EconomyHandlers : public PlayerFixture {
protected:
    // The order matters: the base fixture comes first, then the managers, then the sample data,
    // and last the recorders. The lists are cleared at the end so that a test sees nothing but its
    // own calls.
    void SetUp() override {
        PlayerFixture::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, OnlineManager>();
        // Keeps the address of the store that ApplyFixture returns, so the pointer is valid from
        // here on and null before.
        store = &ApplyFixture();
        EconomyNotices::Install(std::make_unique<RecordingEconomyNotices>(shown));
        PlayerNotices::Install(std::make_unique<RecordingPlayerNotices>(shown));
        shown->calls.clear();
        shown->badges.clear();
    }
    OnlineManager& Online() { return OnlineManager::Instance(); }
    /// Sends a pooled T (taken, so it goes back by itself) with `args` and the facade's `handler` as its
    /// callback, and answers it with `reply` as the server client would.
    template <class T, class... Args>
    void Answer(const std::string& reply, std::function<void(T&)> handler, Args... args) {
        // Everything happens within this call: the handler runs inside OnResponse, so a test can
        // check the store on its next line. Once OnResponse returns, the request is back in the
        // pool and must not be touched through this pointer.
        T* request = T::Take();
        request->Send(args..., std::move(handler));
        request->OnResponse(Reply(reply));
    }
    /// The entry JSON of a bag entry of `type` and `attr`.
    static std::string Bag(int64_t serial, int type, int attr, int amount = 1, int level = 0) {
        // Bag(900, 2, 20103) gives serial 900, type 2, attr 20103, level 0 and amount 1. The tests
        // here use type 0 for items, 1 for equipment, 2 for costumes and 3 for tokens.
        return R"({"_type":13,"serial_code":)" + std::to_string(serial) + R"(,"type":)" + std::to_string(type) +
               R"(,"attr_idx":)" + std::to_string(attr) + R"(,"level":)" + std::to_string(level) + R"(,"amount":)" +
               std::to_string(amount) + R"(,"tradeable":3})";
    }
    size_t CostumeCount() const { return store->CostumeDatas.size(); }

    UserManager* store = nullptr;
    // Created with the fixture, before SetUp passes it to both recorders. Shared ownership keeps
    // it alive for a recorder that outlasts the test.
    std::shared_ptr<Shown> shown = std::make_shared<Shown>();
};


TEST_F(EconomyHandlers, ASingleDrawShowsTheCostumeStoresTheTokenTooAndTakesTheCostOnce) {
    const size_t tokens = store->TokenDatas.size();
    const size_t costumes = CostumeCount();
    // The reply brings one costume (900) and a stack of 40 tokens (901). Both must reach the
    // store, but just the costume goes to the draw screen.
    Answer<NetGacha>(R"({"resultCode":1,"insertedObjects":[)" + Bag(900, 2, 20103) + "," + Bag(901, 3, 500001, 40) +
                         R"(],"gacha_idx":2})",
                     [&](NetGacha& r) { Online().OnReceiveTrySingleGacha(r); }, 2, 0);
    // The player starts with 300 diamonds, so 200 means one charge of 100; a second charge would
    // leave 100.
    EXPECT_EQ(store->PlayerData->diamond, 200) << "banner 2 costs 100 diamonds, taken once";
    EXPECT_EQ(CostumeCount(), costumes + 1);
    EXPECT_EQ(store->TokenDatas.size(), tokens + 1);
    EXPECT_EQ(shown->calls, std::vector<std::string>{"gacha 2"});
    ASSERT_EQ(shown->gachaResults.size(), 1u) << "tokens are stored but not shown";
    EXPECT_EQ(shown->gachaResults[0].serial_code, 900);
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<NetGacha>(), 0u) << "the request went back to the pool";
}

TEST_F(EconomyHandlers, TheAdvertDrawTakesNothingAndARefusalOnlyLogs) {
    // The same kind of successful reply as a paid draw, but through the advert handler: the
    // diamonds stay at 300 although a card is added.
    Answer<NetGacha>(R"({"resultCode":1,"insertedObjects":[)" + Bag(900, 1, 101001) + R"(],"gacha_idx":5})",
                     [&](NetGacha& r) { Online().OnReceiveTryAdSingleGacha(r); }, 5, 1);
    EXPECT_EQ(store->PlayerData->diamond, 300);
    ASSERT_EQ(shown->gachaResults.size(), 1u) << "equipment is shown";

    shown->calls.clear();
    const size_t equipment = store->EquipmentDatas.size();
    // Code 53 arrives together with an inserted entry, to prove that a refused reply's objects are
    // not stored. The log names the code as ERR_NO_DIAMOND.
    Answer<NetGacha>(R"({"resultCode":53,"insertedObjects":[)" + Bag(901, 1, 101001) + R"(],"gacha_idx":6})",
                     [&](NetGacha& r) { Online().OnReceiveTryMultipleGacha(r); }, 6, 0);
    EXPECT_TRUE(log.Contains("NetGacha error reason : ERR_NO_DIAMOND"));
    EXPECT_EQ(store->PlayerData->diamond, 300);
    EXPECT_EQ(store->EquipmentDatas.size(), equipment);
    EXPECT_TRUE(shown->calls.empty()) << "the gacha screen gets no result";
}

// One draw handler and what it leaves of an entry that the same reply both updates and deletes.
struct OrderCase {
    const char* test;
    // A pointer to a member function, so one test body can run all three handlers on the same
    // reply.
    void (OnlineManager::*handler)(NetGacha&);
    // True for single and advert draws: the deletion runs first, finds entry 11 at another level
    // and matches nothing, then the update sets level 3. False for the multiple draw: the update
    // makes the entry equal, and the deletion after it removes it.
    bool entryKept;  // the deleted entry is matched only after the update made it equal
};

class GachaApplyOrder : public EconomyHandlers, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GachaApplyOrder, UpdatedAndDeletedObjectsApplyInTheDrawsOrder) {
    // Entry 11 is updated to level 3 and deleted at level 3: the deletion matches only once the update ran.
    const OrderCase& c = GetParam();
    Answer<NetGacha>(R"({"resultCode":1,"updatedObjects":[)" + Bag(11, 1, 101003, 1, 3) + R"(],"deletedObjects":[)" +
                         Bag(11, 1, 101003, 1, 3) + R"(],"gacha_idx":1})",
                     [&](NetGacha& r) { (Online().*c.handler)(r); }, 1, 0);
    const NetBagData* entry = store->FindBagData(11, BAG_TYPE::EQUIPMENT);
    // The presence of the entry is the visible trace of the order, since both orders process
    // exactly the same two lists.
    EXPECT_EQ(entry != nullptr, c.entryKept);
    // Where the entry survives, level 3 shows that the update did run and the deletion alone was
    // without effect.
    if (entry) {
        EXPECT_EQ(entry->level, 3);
    }
}

// The cases are named by their `test` text, which must consist of letters and digits for gtest to
// accept it.
INSTANTIATE_TEST_SUITE_P(Draws, GachaApplyOrder,
                         ::testing::Values(OrderCase{"Single", &OnlineManager::OnReceiveTrySingleGacha, true},
                                           OrderCase{"Advert", &OnlineManager::OnReceiveTryAdSingleGacha, true},
                                           OrderCase{"Multiple", &OnlineManager::OnReceiveTryMultipleGacha, false}),
                         [](const auto& info) { return std::string(info.param.test); });

TEST_F(EconomyHandlers, ARepeatedDrawReplyAddsItsCardsAndTakesItsCostOnce) {
    // Taken and sent by hand, not through Answer, because the same request has to receive two
    // replies.
    NetGacha* request = NetGacha::Take();
    int calls = 0;
    request->Send(2, 0, [&](NetGacha& r) {
        ++calls;
        Online().OnReceiveTrySingleGacha(r);
    });
    const size_t costumes = CostumeCount();
    const std::string reply = R"({"resultCode":1,"insertedObjects":[)" + Bag(900, 2, 20103) + R"(],"gacha_idx":2})";
    request->OnResponse(Reply(reply));
    // The first reply ended the request and its callback went with it. This one must not reach the
    // handler, or the count would be 2.
    request->OnResponse(Reply(reply));
    EXPECT_EQ(calls, 1) << "a reply after its request ended is nobody's";
    EXPECT_EQ(CostumeCount(), costumes + 1);
    EXPECT_EQ(store->PlayerData->diamond, 200);
    // Even a handler run twice on one reply's content adds the drawn entries and takes the price once.
    NetGacha again;
    // This object was never sent, so OnResponse just fills its fields and the handler is called
    // directly. That gets past the request's own protection and shows that the handler itself
    // notices the repeat: entry 900 is already stored, so there is no second costume, charge or
    // draw screen.
    again.OnResponse(Reply(reply));
    Online().OnReceiveTrySingleGacha(again);
    EXPECT_EQ(CostumeCount(), costumes + 1);
    EXPECT_EQ(store->PlayerData->diamond, 200);
    EXPECT_EQ(shown->calls, std::vector<std::string>{"gacha 2"}) << "nor shows the cards again";
}

TEST_F(EconomyHandlers, AMissingBannerOrProductEndsTheHandlerButTheRequestStillGoesBack) {
    // Banner 999 is not in the sample game, so the handler throws through OnResponse up to the
    // test. The pool count of 0 afterwards shows that the request is returned even while an
    // exception is on its way.
    EXPECT_THROW(Answer<NetGacha>(R"({"resultCode":1,"gacha_idx":999})",
                                  [&](NetGacha& r) { Online().OnReceiveTrySingleGacha(r); }, 999, 0),
                 std::exception);
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<NetGacha>(), 0u);
    EXPECT_THROW(Answer<NetBuyShopProduct>(R"({"resultCode":1,"shopProductIdx":999})",
                                           [&](NetBuyShopProduct& r) { Online().OnReceiveBuyShopProduct(r); }, 999),
                 std::exception);
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<NetBuyShopProduct>(), 0u);
    // The one recorded call comes from the purchase. Without it the player would be left behind
    // the loading cover after a failed lookup.
    EXPECT_EQ(shown->calls, std::vector<std::string>{"cover off"}) << "the shop's cover closes on every path";
}

TEST_F(EconomyHandlers, FreeDrawCountsReplaceAKnownBannerAndAppendANewOne) {
    // Banner 1 starts with 3 free draws, so the 0 in the reply can be seen to replace a count; a
    // zero is stored and does not remove the banner.
    store->SetFreeGacha(FreeGachaCount{.AttrIdx = 1, .Count = 3});
    // Each pair holds the banner in `first` and its count in `second`. There is no resultCode, and
    // the list is still applied. Banner 4 is unknown to the store and goes to the end, after
    // banner 1.
    Answer<NetGetFreeGachaCount>(R"({"freeGachaCountList":[{"first":1,"second":0},{"first":4,"second":2}]})",
                                 [&](NetGetFreeGachaCount& r) { Online().OnReceiveFreeGachaCount(r); });
    ASSERT_EQ(store->FreeGachas->size(), 2u);
    EXPECT_EQ((*store->FreeGachas)[0].AttrIdx, 1);
    EXPECT_EQ((*store->FreeGachas)[0].Count, 0);
    EXPECT_EQ((*store->FreeGachas)[1].AttrIdx, 4);
    EXPECT_EQ((*store->FreeGachas)[1].Count, 2);
}

TEST_F(EconomyHandlers, TheDailyFreeRewardAddsItsListAndARefusalAddsNothing) {
    // The refusal comes first, so the 300 diamonds checked after it are the untouched starting
    // value.
    Answer<NetReceiveDailyFreeReward>(R"({"resultCode":24})",
                                      [&](NetReceiveDailyFreeReward& r) { Online().OnReceiveDailyFreeReward(r); });
    EXPECT_EQ(store->PlayerData->diamond, 300);
    // The reply states the gain twice: as a reward of 50 and as a property with the new total,
    // 350. Setting the total and then adding the reward would give 400.
    Answer<NetReceiveDailyFreeReward>(R"({"resultCode":1,"rewardInfoList":[{"type":3,"idx":0,"amount":50}],
        "updatedPlayerPropertyList":[{"first":6,"second":"350"}]})",
                                      [&](NetReceiveDailyFreeReward& r) { Online().OnReceiveDailyFreeReward(r); });
    EXPECT_EQ(store->PlayerData->diamond, 350) << "the reward once, not the property list besides";
}

TEST_F(EconomyHandlers, APurchaseShowsTheProductsRewardsAppliesTheReplyAndTellsTheShop) {
    Answer<NetBuyShopProduct>(R"({"resultCode":1,"insertedObjects":[)" + Bag(950, 0, 201, 5) + "," + Bag(951, 0, 202, 5) +
                                  R"(],"updatedPlayerProperties":[{"first":6,"second":"0"}],"shopProductIdx":7})",
                              [&](NetBuyShopProduct& r) { Online().OnReceiveBuyShopProduct(r); }, 7);
    // The order is part of the check: the popup comes first, then the shop hears of product 7, and
    // the cover goes last, after the rest is done.
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"rewards merged", "bought 7", "cover off"}));
    EXPECT_EQ(shown->rewards, (std::vector<Reward>{{REWARD_TYPE::ITEM, 201, 5}, {REWARD_TYPE::ITEM, 202, 5}}));
    // Property 6 is the diamond count. It is set to the server's total, not subtracted, so no
    // price is taken on the client besides.
    EXPECT_EQ(store->PlayerData->diamond, 0);
    EXPECT_NE(store->FindItemDataBySerial(951), nullptr);

    // The calls pile up within a test, so the list is emptied before the refusal is checked.
    shown->calls.clear();
    Answer<NetBuyShopProduct>(R"({"resultCode":18})", [&](NetBuyShopProduct& r) { Online().OnReceiveBuyShopProduct(r); }, 1);
    EXPECT_EQ(shown->calls, std::vector<std::string>{"cover off"}) << "a refusal only closes the cover";
}

// Both sends use the same request type, so a callback kept per type instead of per request would
// be overwritten by the second mail.
TEST_F(EconomyHandlers, EachMailReplyAnswersTheCallerThatSentIt) {
    // Two mails taken back to back without a connection: each refusal reaches its own caller, once.
    std::vector<std::string> heard;
    Online().SendReceiveMail(0, 501, [&](NetReceiveMail& r) { heard.push_back("first " + std::to_string(r.resultCode)); });
    Online().SendReceiveMail(0, 502, [&](NetReceiveMail& r) { heard.push_back("second " + std::to_string(r.resultCode)); });
    // Checked before the driver runs: two separate pooled requests are waiting, and neither has
    // been answered or given back yet.
    ASSERT_EQ(InstancePoolManager::Instance().UsedCount<NetReceiveMail>(), 2u);
    // The answers come while the driver runs, not inside the send. Code 15 is what an unsent
    // request reports here, and each caller hears it under its own label, in sending order.
    ASSERT_TRUE(driver.RunUntil([&] { return heard.size() == 2; }, 200)) << "unanswered sends end on their own";
    EXPECT_EQ(heard, (std::vector<std::string>{"first 15", "second 15"}));
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<NetReceiveMail>(), 0u);
}

TEST_F(EconomyHandlers, TakenMailsApplyTheirObjectsAndPropertiesBeforeTheCallerHears) {
    // Starts at -1, a value the store would not give, so a callback that never ran cannot be
    // mistaken for a right answer.
    int64_t diamondHeard = -1;
    Answer<NetReceiveMail>(R"({"resultCode":1,"insertedObjects":[)" + Bag(960, 0, 101, 2) +
                               R"(],"updatedPlayerProperties":[{"first":6,"second":"370"}],"mailTarget":0,"mailboxSerialCode":77})",
                           [&](NetReceiveMail& r) {
                               Online().OnReceiveMail(r, [&](NetReceiveMail&) { diamondHeard = store->PlayerData->diamond; });
                           },
                           0, int64_t{77});
    // Read inside the caller's callback, so 370 proves that the new diamond total was already in
    // the store by then. A screen may refresh itself from the store in its callback.
    EXPECT_EQ(diamondHeard, 370);
    EXPECT_NE(store->FindItemDataBySerial(960), nullptr);

    bool allHeard = false;
    // Here an existing stack is updated: serial 31 gets the amount 9 as its new total, not as an
    // addition. Property 7 is gold and is likewise set to 5100.
    Answer<NetReceiveAllMails>(R"({"resultCode":1,"updatedObjects":[{"_type":13,"serial_code":31,"type":0,"attr_idx":101,"amount":9}],
        "updatedPlayerProperties":[{"first":7,"second":"5100"}]})",
                               [&](NetReceiveAllMails& r) { Online().OnReceiveAllMails(r, [&](NetReceiveAllMails&) { allHeard = true; }); });
    EXPECT_TRUE(allHeard);
    EXPECT_EQ(store->FindItemDataBySerial(31)->amount, 9);
    EXPECT_EQ(store->PlayerData->gold, 5100);
}

TEST_F(EconomyHandlers, NewMailsLightTheMailBadgeOnlyWhenThereAreAny) {
    // Three replies in a row: zero mails, a refusal that still carries count 4, and a success with
    // 3. Just the last may light the badge, so one entry is expected in the list and no popup or
    // toast.
    Answer<NetCountNewMails>(R"({"resultCode":1,"count":0})", [&](NetCountNewMails& r) { Online().OnReceiveCountNewMails(r); });
    Answer<NetCountNewMails>(R"({"resultCode":13,"count":4})", [&](NetCountNewMails& r) { Online().OnReceiveCountNewMails(r); });
    Answer<NetCountNewMails>(R"({"resultCode":1,"count":3})", [&](NetCountNewMails& r) { Online().OnReceiveCountNewMails(r); });
    EXPECT_EQ(shown->badges, std::vector<std::string>{"54 +3"});
    EXPECT_TRUE(shown->calls.empty());
}

// A result code and the toast it should bring; an empty text means that nothing at all may be
// shown.
struct CouponCase {
    int32_t resultCode;
    const char* toast;  // none: ""
};

class CouponReplies : public EconomyHandlers, public ::testing::WithParamInterface<CouponCase> {};

TEST_P(CouponReplies, ShowTheirText) {
    Answer<NetReceiveCouponReward>(R"({"resultCode":)" + std::to_string(GetParam().resultCode) + "}",
                                   [&](NetReceiveCouponReward& r) { Online().OnReceiveReceiveCouponReward(r); }, "WELCOME");
    const std::string toast = GetParam().toast;
    // An empty toast is compared with an empty call list, not with "toast ", so a handler that
    // showed a blank message would fail.
    EXPECT_EQ(shown->calls, toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{"toast " + toast});
}

// Covers the refusal 15, the success 1 and the code 0, which stays silent and does not claim the
// coupon was bad.
INSTANTIATE_TEST_SUITE_P(Codes, CouponReplies,
                         ::testing::Values(CouponCase{15, "이미 사용하거나 존재하지 않은 쿠폰입니다."},
                                           CouponCase{1, "메일함으로 보상이 지급되었습니다."}, CouponCase{0, ""}));

TEST_F(EconomyHandlers, ACostumeMixShowsItsRewardsUnmergedAndAlwaysAnswersItsCaller) {
    std::vector<RESULT_CODE> heard;
    // The request takes exactly 20 serial codes, and the places without a costume stay 0. The span
    // passed below points into this array, which lives until the end of the test.
    std::array<int64_t, 20> codes{};
    codes[0] = 21;
    // The two new costumes share attr 20104 but have serials 970 and 971, so a merged popup would
    // show one reward where the test wants two.
    const std::string mixed = R"({"resultCode":1,"insertedObjects":[)" + Bag(970, 2, 20104) + "," + Bag(971, 2, 20104) +
                              R"(],"deletedObjects":[{"_type":13,"serial_code":21,"type":2,"attr_idx":20101,"amount":1}]})";
    Answer<NetMixCostumeMultiple>(mixed, [&](NetMixCostumeMultiple& r) {
        Online().OnReceiveMixCostume(r, [&](RESULT_CODE code) { heard.push_back(code); });
    }, std::span<const int64_t, 20>(codes));
    EXPECT_EQ(shown->calls, std::vector<std::string>{"rewards"});
    EXPECT_EQ(shown->rewards.size(), 2u) << "two equal rewards stay two";
    EXPECT_EQ(store->FindBagData(21, BAG_TYPE::COSTUME), nullptr);
    EXPECT_NE(store->FindBagData(971, BAG_TYPE::COSTUME), nullptr);
    // The same codes are refused this time. The caller must still be called, with code 61 as
    // ERR_CAN_NOT_PAY_COST, because it has no other way to learn that its mix has ended.
    Answer<NetMixCostumeMultiple>(R"({"resultCode":61})", [&](NetMixCostumeMultiple& r) {
        Online().OnReceiveMixCostume(r, [&](RESULT_CODE code) { heard.push_back(code); });
    }, std::span<const int64_t, 20>(codes));
    EXPECT_EQ(heard, (std::vector<RESULT_CODE>{RESULT_CODE::OK, RESULT_CODE::ERR_CAN_NOT_PAY_COST}));
}

// The tailor charges its price from the store in the callback; the server's gold comes after it, so the charge is
// not taken twice.
TEST_F(EconomyHandlers, ACostumeMixSetsTheServersGoldAfterTheCallerCharged) {
    std::array<int64_t, 20> codes{};
    codes[0] = 21;
    int64_t seenInCallback = -1;
    store->PlayerData->gold = 10000;
    Answer<NetMixCostumeMultiple>(R"({"resultCode":1,"updatedPlayerProperties":[{"first":7,"second":"7000"}]})",
                                  [&](NetMixCostumeMultiple& r) {
                                      // Starting at 10000, the callback takes 3000 and leaves
                                      // 7000, and then the server's 7000 is written over it. In
                                      // the opposite order the callback would see 7000 and leave
                                      // the player with 4000.
                                      Online().OnReceiveMixCostume(r, [&](RESULT_CODE) {
                                          seenInCallback = store->PlayerData->gold;
                                          store->PlayerData->gold -= 3000;
                                      });
                                  },
                                  std::span<const int64_t, 20>(codes));
    // The old amount is what the caller must see, as this is the check that fixes the order; the
    // final value alone would not tell the two apart if the charge were dropped.
    EXPECT_EQ(seenInCallback, 10000);
    EXPECT_EQ(store->PlayerData->gold, 7000) << "the server's value stands";
}

// A failed reply and the single notice that the bless screen should get for it.
struct BlessFailureCase {
    const char* name;
    std::string reply;
    const char* heard;
};

class BlessFailures : public EconomyHandlers, public ::testing::WithParamInterface<BlessFailureCase> {};

// The screen hands the scroll back only when the server certainly took nothing: a refusal, or a request that was
// never sent; after a lost connection or a time-out a late success may still have happened.
TEST_P(BlessFailures, TellTheScreenWhetherTheServerTookNothing) {
    Answer<NetBlessEquipment>(GetParam().reply, [&](NetBlessEquipment& r) { Online().OnReceiveBlessEquipment(r); },
                              int64_t{11}, 701);
    EXPECT_EQ(shown->calls, std::vector<std::string>{GetParam().heard});
    // The refused reply contains option 5 for this entry, so the 0 shows that the objects of a
    // failed reply are ignored.
    EXPECT_EQ(store->FindBagData(11, BAG_TYPE::EQUIPMENT)->option_idx_0, 0) << "nothing applied";
}

// Code 61 is the server's own refusal. The others have code 0 and differ by netError alone: "not
// connected" and "no route" mean the request never left, so they count as refused, while
// "connection lost" and "time-out" leave the outcome open.
INSTANTIATE_TEST_SUITE_P(
    Replies, BlessFailures,
    ::testing::Values(
        BlessFailureCase{"Refused", R"({"resultCode":61,"updatedObjects":[{"_type":13,"serial_code":11,"type":1,"attr_idx":101003,"option_idx_0":5}]})",
                         "bless refused"},
        BlessFailureCase{"NotSent", R"({"resultCode":0,"netError":"not connected"})", "bless refused"},
        BlessFailureCase{"NoRoute", R"({"resultCode":0,"netError":"no route"})", "bless refused"},
        BlessFailureCase{"Lost", R"({"resultCode":0,"netError":"connection lost"})", "bless unknown"},
        BlessFailureCase{"TimedOut", R"({"resultCode":0,"netError":"time-out"})", "bless unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyHandlers, ABlessAppliesItsChangesAndEndsTheBlessScreenOnSuccess) {
    // One reply carries both sides of the bless: equipment 11 gets option 5, and scroll stack 31
    // is used up.
    Answer<NetBlessEquipment>(R"({"resultCode":1,"updatedObjects":[{"_type":13,"serial_code":11,"type":1,"attr_idx":101003,"option_idx_0":5}],
        "deletedObjects":[{"_type":13,"serial_code":31,"type":0,"attr_idx":101,"amount":3}]})",
                              [&](NetBlessEquipment& r) { Online().OnReceiveBlessEquipment(r); }, int64_t{11}, 701);
    EXPECT_EQ(shown->calls, std::vector<std::string>{"blessed"});
    EXPECT_EQ(store->FindBagData(11, BAG_TYPE::EQUIPMENT)->option_idx_0, 5);
    // Stack 31 is gone while 32 remains, so the deletion goes by the serial code. Searching by
    // item kind could remove the wrong stack.
    EXPECT_EQ(store->FindItemDataBySerial(31), nullptr);
    EXPECT_NE(store->FindItemDataBySerial(32), nullptr) << "the scroll stack the server named, not its twin";
}

} // namespace
