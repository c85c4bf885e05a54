// The economy's request objects: each body's exact text and key order, each name's route, and the replies
// read into their fields (missing keys, refusals, kept records, 64-bit values, pending bag entries).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/testing/TestDriver.h"
#include "net/NetManagerUtil.h"
#include "net/NetPacket.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetItemRequests.h"
#include "net/requests/NetMailRequests.h"
#include "net/requests/NetMarketRequests.h"
#include "records/json/NetJson.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Tests both directions of the economy requests without a server. For sending, each table row
// builds a request, and the test compares the packet's name, JSON text and route prefix with the
// row. For replies, literal JSON goes through Reply into OnResponse, and the test reads the fields
// that result; text that does not parse fails the test and yields an empty reply. The fixtures
// create the managers before a request is sent, while the plain reply tests call OnResponse on
// objects that were never sent. The last tests check that values too large for their field fail
// the whole reply.
NetReply Reply(const char* text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

// A callback that does nothing, for sends whose answer the test does not look at. Naming the
// request type, as in Ignore<NetGacha>, gives it the signature that request's Send takes.
template <class T>
void Ignore(T&) {}

/// One member sent with sample arguments: the name it goes under, its route prefix and its body text.
struct EconomyBodyCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that are valid in an identifier.
    const char* test;
    // Builds and sends the request only when called. The table is filled before any test runs,
    // when the fixture has not made the managers yet.
    std::function<std::shared_ptr<NetRequestBase>()> send;
    const char* name;
    const char* prefix;
    // Compared as text, so key order, spacing and number format all count, not just equal JSON
    // values.
    const char* body;
};

/// A fresh object of T sent with `send`; the test keeps it while it reads the packet.
template <class T, class F>
std::function<std::shared_ptr<NetRequestBase>()> Sent(F send) {
    // The sender is captured by value because the lambda passed in is a temporary, while the
    // returned function lives as long as the table.
    return [send] {
        auto request = std::make_shared<T>();
        send(*request);
        return std::shared_ptr<NetRequestBase>(request);
    };
}

constexpr int64_t kBig = 9007199254740993;  // 2^53 + 1: exact only as a 64-bit integer
// The values are positional and come out in the body in the same order: type 2, attribute 101001,
// amount 1, level 3, options 11, 12, 0 and 0, tradeable 2.
constexpr NetLostReward kLost{2, 101001, 1, 3, 11, 12, 0, 0, 2};
// The other seventeen elements are zero-initialised. The body still carries all twenty keys, with
// 0 for each unused slot.
constexpr std::array<int64_t, 20> kThreeCostumes{kBig, 5, 6};

// A new request needs a row here; the test then also requires its name in the route table. The
// samples are picked to expose lossy writing: kBig would end in 992 if it passed through a double,
// and the price 4294967296 is 2^32, which 32 bits cannot hold. In the coupon row the quotes inside
// the code must be escaped while the Korean text goes out as it is.
const EconomyBodyCase kBodies[] = {
    {"Gacha", Sent<NetGacha>([](auto& r) { r.Send(3, 1, Ignore<NetGacha>); }), "gacha", "data.gachaHandler.",
     R"({"gacha_idx":3,"free":1})"},
    {"BuyShopProduct", Sent<NetBuyShopProduct>([](auto& r) { r.Send(7, Ignore<NetBuyShopProduct>); }),
     "buyShopProduct", "data.shopHandler.", R"({"shopProductIdx":7})"},
    {"GetIdleRewardInfo", Sent<NetGetIdleRewardInfo>([](auto& r) { r.Send(Ignore<NetGetIdleRewardInfo>); }),
     "getIdleRewardInfo", "data.idleRewardHandler.", "{}"},
    {"ReceiveIdleReward", Sent<NetReceiveIdleReward>([](auto& r) { r.Send(1, Ignore<NetReceiveIdleReward>); }),
     "receiveIdleReward", "data.idleRewardHandler.", R"({"advertiseBonus":1})"},
    {"ReceiveIdleRewardPack", Sent<NetReceiveIdleRewardPack>([](auto& r) { r.Send(2, Ignore<NetReceiveIdleRewardPack>); }),
     "receiveIdleRewardPack", "data.idleRewardHandler.", R"({"receiveCount":2})"},
    {"ReceiveIdleRewardDailyPack",
     Sent<NetReceiveIdleRewardDailyPack>([](auto& r) { r.Send(Ignore<NetReceiveIdleRewardDailyPack>); }),
     "receiveIdleRewardDailyPack", "data.idleRewardHandler.", "{}"},
    {"ReceiveDailyFreeReward", Sent<NetReceiveDailyFreeReward>([](auto& r) { r.Send(Ignore<NetReceiveDailyFreeReward>); }),
     "receiveDailyFreeReward", "data.idleRewardHandler.", "{}"},
    {"UpgradeEquipment", Sent<NetUpgradeEquipment>([](auto& r) { r.Send(kBig, Ignore<NetUpgradeEquipment>); }),
     "upgradeEquipment", "data.itemHandler.", R"({"serialCode":9007199254740993})"},
    {"BlessEquipment", Sent<NetBlessEquipment>([](auto& r) { r.Send(kBig, 701, Ignore<NetBlessEquipment>); }),
     "blessEquipment", "data.itemHandler.", R"({"serialCode":9007199254740993,"itemIdx":701})"},
    {"MixEquipment", Sent<NetMixEquipment>([](auto& r) { r.Send(1, 2, 3, 4, kBig, Ignore<NetMixEquipment>); }),
     "mixEquipment", "data.itemHandler.",
     R"({"serialCode1":1,"serialCode2":2,"serialCode3":3,"serialCode4":4,"serialCode5":9007199254740993})"},
    {"MixCostumeMultipleOfThree", Sent<NetMixCostumeMultiple>([](auto& r) { r.Send(kThreeCostumes, Ignore<NetMixCostumeMultiple>); }),
     "mixCostumeMultiple", "data.itemHandler.",
     R"({"serialCode1":9007199254740993,"serialCode2":5,"serialCode3":6,"serialCode4":0,"serialCode5":0,)"
     R"("serialCode6":0,"serialCode7":0,"serialCode8":0,"serialCode9":0,"serialCode10":0,"serialCode11":0,)"
     R"("serialCode12":0,"serialCode13":0,"serialCode14":0,"serialCode15":0,"serialCode16":0,"serialCode17":0,)"
     R"("serialCode18":0,"serialCode19":0,"serialCode20":0})"},
    {"RegisterGoodsToMarket",
     Sent<NetRegisterGoodsToMarket>([](auto& r) { r.Send(kBig, 4294967296, 2, Ignore<NetRegisterGoodsToMarket>); }),
     "registerGoodsToMarket", "data.inventoryHandler.", R"({"serialCode":9007199254740993,"price":4294967296,"amount":2})"},
    {"UnregisterGoodsFromMarket",
     Sent<NetUnregisterGoodsFromMarket>([](auto& r) { r.Send(kBig, Ignore<NetUnregisterGoodsFromMarket>); }),
     "unregisterGoodsFromMarket", "data.inventoryHandler.", R"({"serialCode":9007199254740993})"},
    {"GetMarketCategoryInfoList",
     Sent<NetGetMarketCategoryInfoList>([](auto& r) { r.Send(3, Ignore<NetGetMarketCategoryInfoList>); }),
     "getMarketCategoryInfoList", "center.marketHandler.", R"({"marketCategory":3})"},
    {"GetMarketGoodsList",
     Sent<NetGetMarketGoodsList>([](auto& r) { r.Send(101001, 2, 1, 10, 1, Ignore<NetGetMarketGoodsList>); }),
     "getMarketGoodsList", "center.marketHandler.",
     R"({"attrIdx":101001,"level":2,"page":1,"countPerPage":10,"sortReverse":1})"},
    {"GetMyMarketGoodsList", Sent<NetGetMyMarketGoodsList>([](auto& r) { r.Send(Ignore<NetGetMyMarketGoodsList>); }),
     "getMyMarketGoodsList", "center.marketHandler.", "{}"},
    {"GetMyMarketGoodsSoldList",
     Sent<NetGetMyMarketGoodsSoldList>([](auto& r) { r.Send(Ignore<NetGetMyMarketGoodsSoldList>); }),
     "getMyMarketGoodsSoldList", "center.marketHandler.", "{}"},
    {"BringSaleGold", Sent<NetBringSaleGold>([](auto& r) { r.Send(kBig, Ignore<NetBringSaleGold>); }), "bringSaleGold",
     "center.marketHandler.", R"({"marketSerialCode":9007199254740993})"},
    {"BuyMarketGoods", Sent<NetBuyMarketGoods>([](auto& r) { r.Send(kBig, Ignore<NetBuyMarketGoods>); }),
     "buyMarketGoods", "center.marketHandler.", R"({"marketSerialCode":9007199254740993})"},
    {"PutGoodsToStorage", Sent<NetPutGoodsToStorage>([](auto& r) { r.Send(1, kBig, 1, Ignore<NetPutGoodsToStorage>); }),
     "putGoodsToStorage", "data.storageHandler.", R"({"goodsType":1,"serialCode":9007199254740993,"amount":1})"},
    {"BringGoodsFromStorage",
     Sent<NetBringGoodsFromStorage>([](auto& r) { r.Send(kBig, 3, Ignore<NetBringGoodsFromStorage>); }),
     "bringGoodsFromStorage", "data.storageHandler.", R"({"storageSerialCode":9007199254740993,"amount":3})"},
    {"ReceiveMail", Sent<NetReceiveMail>([](auto& r) { r.Send(1, kBig, Ignore<NetReceiveMail>); }), "receiveMail",
     "data.mailboxHandler.", R"({"mailTarget":1,"mailboxSerialCode":9007199254740993})"},
    {"ReceiveAllMails", Sent<NetReceiveAllMails>([](auto& r) { r.Send(Ignore<NetReceiveAllMails>); }),
     "receiveAllMails", "data.mailboxHandler.", "{}"},
    {"CountNewMails", Sent<NetCountNewMails>([](auto& r) { r.Send(Ignore<NetCountNewMails>); }), "countNewMails",
     "data.mailboxHandler.", "{}"},
    {"ReceiveCouponReward",
     Sent<NetReceiveCouponReward>([](auto& r) { r.Send("쿠폰 \"1\"", Ignore<NetReceiveCouponReward>); }),
     "receiveCouponReward", "data.couponRewardHandler.", R"({"couponCode":"쿠폰 \"1\""})"},
    {"RecoverLostReward", Sent<NetRecoverLostReward>([](auto& r) { r.Send(kLost, Ignore<NetRecoverLostReward>); }),
     "recoverLostReward", "data.inventoryHandler.",
     R"({"rewardType":2,"rewardAttrIdx":101001,"rewardAmount":1,"level":3,"option_idx_0":11,"option_idx_1":12,)"
     R"("option_idx_2":0,"option_idx_3":0,"tradeable":2})"},
    {"RecoverLostRewardManually",
     Sent<NetRecoverLostRewardManually>([](auto& r) { r.Send(kLost, Ignore<NetRecoverLostRewardManually>); }),
     "recoverLostRewardManually", "data.inventoryHandler.",
     R"({"rewardType":2,"rewardAttrIdx":101001,"rewardAmount":1,"level":3,"option_idx_0":11,"option_idx_1":12,)"
     R"("option_idx_2":0,"option_idx_3":0,"tradeable":2})"},
    {"GetNotifications", Sent<NetGetNotifications>([](auto& r) { r.Send(Ignore<NetGetNotifications>); }),
     "getNotifications", "data.playerHandler.", "{}"},
    {"RemoveNotification", Sent<NetRemoveNotification>([](auto& r) { r.Send(2, Ignore<NetRemoveNotification>); }),
     "removeNotification", "data.playerHandler.", R"({"type":2})"},
};

// Prepares what a request needs before Send is called. The driver is a member, so it is
// constructed before SetUp makes the managers and is destroyed only after TearDown.
class EconomyBodies : public ::testing::TestWithParam<EconomyBodyCase> {
protected:
    void SetUp() override { test_support::MakeManagers<NetManager, NetRequestWatch>(); }
    engine::testing::TestDriver driver;
};

TEST_P(EconomyBodies, GoUnderTheirNameWithTheirKeysInOrder) {
    const EconomyBodyCase& c = GetParam();
    // This shared pointer keeps the request alive while the raw packet pointer taken from it is in
    // use.
    const std::shared_ptr<NetRequestBase> request = c.send();
    const NET_PACKET* packet = request->Packet();
    // The checks below dereference the packet, so the test has to stop here if there is none.
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->Name, c.name);
    EXPECT_EQ(NetJsonText(packet->Message), c.body);
    // Without this flag a name that is absent from the route table would pass, because the
    // comparison inside the loop would never run.
    bool routed = false;
    // The loop does not stop at the first match, so a second entry for the same name with another
    // prefix fails too.
    for (const auto& route : NetManagerUtil::Routes())
        if (route.name == c.name) {
            routed = true;
            EXPECT_EQ(route.prefix, c.prefix) << "the route table and the class agree";
        }
    EXPECT_TRUE(routed) << c.name << " is in the route table";
}

INSTANTIATE_TEST_SUITE_P(Members, EconomyBodies, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.test); });

TEST(EconomyReplies, AGachaReplyKeepsEachDeltaListInOrderAndTheBannerLast) {
    NetGacha r;
    // The reply mixes forms on purpose: three inserted records of which one is of a skipped kind,
    // a property value sent as text, and gacha_idx sent as the text "3" where a number is read.
    r.OnResponse(Reply(R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":9007199254740993,"type":2},
        {"_type":13,"serial_code":2,"type":3,"amount":5},{"_type":35,"pid":1}],"updatedObjects":[{"_type":15,"serial_code":3}],
        "deletedObjects":[{"_type":13,"serial_code":4}],"updatedPlayerProperties":[{"first":7,"second":"12345678901"}],
        "gacha_idx":"3"})"));
    EXPECT_FALSE(r.Failed()) << r.netError;
    ASSERT_EQ(r.insertedObjects.size(), 2u) << "the player record (kind 35) is skipped";
    // The static_cast relies on records with _type 13 being created as NetBagData. The size
    // assertion above guards the indexing.
    EXPECT_EQ(static_cast<NetBagData&>(*r.insertedObjects[0]).serial_code, 9007199254740993);
    EXPECT_EQ(static_cast<NetBagData&>(*r.insertedObjects[1]).amount, 5);
    ASSERT_EQ(r.updatedObjects.size(), 1u);
    EXPECT_EQ(r.updatedObjects[0]->_type, NET_DATA_TYPE::BENEFIT);
    ASSERT_EQ(r.deletedObjects.size(), 1u);
    ASSERT_EQ(r.updatedPlayerProperties.size(), 1u);
    // The second half of a property stays text, so 12345678901, which is beyond 32 bits, arrives
    // digit for digit.
    EXPECT_EQ(r.updatedPlayerProperties[0].second, "12345678901");
    EXPECT_EQ(r.gacha_idx, 3);
}

TEST(EconomyReplies, BuyMarketGoodsWithoutGoodsHasNoRecordAndARefusalKeepsTheEarlierOne) {
    // One object goes through success, reuse, refusal and a second success, because the rules for
    // the nested goods record only show across several uses.
    NetBuyMarketGoods r;
    r.OnResponse(Reply(R"({"resultCode":1,"marketSerialCode":5,"goods":{"_type":13,"serial_code":77,"attr_idx":20103},
        "insertedObjects":[{"_type":13,"serial_code":77}],"updatedGold":5000000000})"));
    EXPECT_EQ(r.goods.serial_code, 77);
    // 5000000000 is above 4294967295, the largest unsigned 32-bit value.
    EXPECT_EQ(r.updatedGold, 5000000000) << "gold beyond 32 bits stays exact";
    // Reuse empties the delta lists and zeroes the plain numbers but leaves goods alone. A caller
    // therefore cannot take goods as belonging to the current use until a success has been read.
    r.Reuse();
    EXPECT_EQ(r.goods.serial_code, 77) << "reuse keeps the nested record";
    EXPECT_TRUE(r.insertedObjects.empty());
    EXPECT_EQ(r.updatedGold, 0);
    // The reply does contain goods with serial code 88, yet 77 must remain: with a result code of
    // 0 the record is not read at all.
    r.OnResponse(Reply(R"({"resultCode":0,"goods":{"serial_code":88}})"));
    EXPECT_EQ(r.goods.serial_code, 77) << "a refusal leaves the record of the previous use";
    // On success a missing goods key resets the record, so serial code 0 and type NONE tell the
    // caller that nothing came, instead of leaving the old 77 in place.
    r.OnResponse(Reply(R"({"resultCode":1,"marketSerialCode":6,"updatedGold":1})"));
    EXPECT_EQ(r.goods.serial_code, 0) << "a success without goods holds no record";
    EXPECT_EQ(r.goods._type, NET_DATA_TYPE::NONE);
}

TEST(EconomyReplies, ListQueriesWithoutAResultCodeReadEveryReply) {
    NetGetMarketGoodsList goods;
    // There is no resultCode in this reply. These queries must not wait for a 1 before reading, or
    // every normal answer would look like a refusal.
    goods.OnResponse(Reply(R"({"attrIdx":101001,"level":2,"marketObjectList":[{"_type":28,"serial_code":9,"price":700}]})"));
    EXPECT_EQ(goods.attrIdx, 101001);
    ASSERT_EQ(goods.marketObjectList.size(), 1u);
    EXPECT_EQ(goods.marketObjectList[0].price, 700);
    EXPECT_EQ(goods.page, 0) << "no page key gives 0";
    EXPECT_EQ(goods.totalPage, 0);

    NetGetMarketCategoryInfoList info;
    // The code 13 gets no special treatment here: the expected keys are simply missing, which
    // gives an empty list and category 0. An error is therefore not distinguishable from an empty
    // result by these two fields.
    info.OnResponse(Reply(R"({"resultCode":13})"));
    EXPECT_TRUE(info.infoList.empty()) << "an error reply instead of the lists gives empty lists";
    EXPECT_EQ(info.marketCategory, 0);
    // Read into the same object right after the error reply, which must not block later answers.
    // The price 4294967296 is 2^32 and would become 0 if cut to 32 bits.
    info.OnResponse(Reply(R"({"marketCategory":4,"infoList":[{"attrIdx":20103,"level":0,"lowPrice":4294967296,"count":2}]})"));
    ASSERT_EQ(info.infoList.size(), 1u);
    EXPECT_EQ(info.infoList[0].lowPrice, 4294967296);
}

TEST(EconomyReplies, MailRepliesEchoTheMailAndMissListsAsEmpty) {
    NetReceiveAllMails all;
    // The serial code list holds one number and one decimal text; both forms must end up as 64-bit
    // integers in the same list.
    all.OnResponse(Reply(R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":1}],
        "updatedPlayerProperties":[{"first":6,"second":"70"}],"receivedMailSerialCodeList":[9007199254740993,"4"]})"));
    EXPECT_EQ(all.insertedObjects.size(), 1u);
    EXPECT_EQ(all.receivedMailSerialCodeList, (std::vector<int64_t>{9007199254740993, 4}));
    // The reply has no such key, and a missing list reads as empty without failing the reply.
    EXPECT_TRUE(all.receivedCollectiveMailSerialCodeList.empty());

    NetReceiveMail one;
    // Without a mailTarget key the field is 0, while the serial code beside it is still read.
    one.OnResponse(Reply(R"({"resultCode":1,"mailboxSerialCode":9007199254740993})"));
    EXPECT_EQ(one.mailTarget, 0);
    EXPECT_EQ(one.mailboxSerialCode, 9007199254740993);
    // The refusal names mailTarget 1, so the 0 expected next shows that the key was not read.
    one.OnResponse(Reply(R"({"resultCode":24,"mailTarget":1,"mailboxSerialCode":3})"));
    EXPECT_EQ(one.mailTarget, 0) << "a refusal reads nothing past the result code";

    NetReceiveCouponReward coupon;
    coupon.OnResponse(Reply(R"({"resultCode":15})"));
    EXPECT_EQ(coupon.resultCode, 15);
    // Failed is not the test for a refusal. A readable reply with code 15 counts as answered, so
    // callers must look at resultCode to learn that the server said no.
    EXPECT_FALSE(coupon.Failed());
}

TEST(EconomyReplies, PendingEntriesIdleListsAndLostRewardsUseTheirOwnKeys) {
    NetBringGoodsFromStorage storage;
    storage.OnResponse(Reply(R"({"resultCode":1,"deletedObjects":[{"_type":34,"serial_code":8,"type":1}]})"));
    ASSERT_EQ(storage.deletedObjects.size(), 1u);
    EXPECT_EQ(storage.deletedObjects[0]->_type, NET_DATA_TYPE::PENDING_BAG);
    // A pending entry has its own kind but is still held as a NetBagData, so code that handles bag
    // records can work with it. The dynamic_cast gives null if it were created as another class.
    EXPECT_NE(dynamic_cast<NetBagData*>(storage.deletedObjects[0].get()), nullptr);

    NetReceiveIdleReward idle;
    // Both spellings are present with different records, serial code 5 under insertedObjectList
    // and 6 under insertedObjects. Reading both keys into the list would make its size 2.
    idle.OnResponse(Reply(R"({"resultCode":1,"commonRewardInfoList":[{"type":1,"idx":0,"amount":600}],
        "rareRewardInfoList":[{"type":4,"idx":101,"amount":1}],"insertedObjectList":[{"_type":13,"serial_code":5}],
        "updatedPlayerPropertyList":[{"first":7,"second":"600"}],"insertedObjects":[{"_type":13,"serial_code":6}]})"));
    ASSERT_EQ(idle.commonRewardInfoList.size(), 1u);
    EXPECT_EQ(idle.commonRewardInfoList[0].amount, 600);
    EXPECT_EQ(idle.rareRewardInfoList.size(), 1u);
    EXPECT_TRUE(idle.selectRewardInfoList.empty());
    ASSERT_EQ(idle.insertedObjectList.size(), 1u) << "the idle replies read the \"...List\" keys only";
    EXPECT_EQ(idle.updatedPlayerPropertyList.size(), 1u);

    NetRecoverLostReward lost;
    // Recovering a lost reward uses the "...List" spelling as well, so the updatedObjects entry
    // beside it must not be counted.
    lost.OnResponse(Reply(R"({"resultCode":1,"updatedObjectList":[{"_type":13,"serial_code":5}],"updatedObjects":[{"_type":13}]})"));
    EXPECT_EQ(lost.updatedObjectList.size(), 1u);

    NetUnregisterGoodsFromMarket back;
    back.OnResponse(Reply(R"({"resultCode":1,"serialCode":"9007199254740993","insertedObjects":[{"_type":13,"serial_code":1}]})"));
    EXPECT_EQ(back.serialCode, 9007199254740993) << "a 64-bit value sent as decimal text";
    EXPECT_EQ(back.insertedObjects.size(), 1u);
}

// A reply that is valid JSON but holds a number its field cannot take. It must parse, since Reply
// reports a parse failure of its own; the error has to arise when the fields are read.
struct RangeCase {
    const char* test;
    const char* reply;
};

// These cases call Send as well as OnResponse, so they need the managers in place first.
class EconomyOutOfRange : public ::testing::TestWithParam<RangeCase> {
protected:
    void SetUp() override { test_support::MakeManagers<NetManager, NetRequestWatch>(); }
    engine::testing::TestDriver driver;
};

TEST_P(EconomyOutOfRange, DigitsBeyondAFieldsRangeFailTheReplyInsteadOfWrapping) {
    NetBringSaleGold r;
    int calls = 0;
    // The counter is captured by reference and the reply is handed over in the same test, so the
    // callback runs while the counter is alive.
    r.Send(1, [&](NetBringSaleGold&) { ++calls; });
    r.OnResponse(Reply(GetParam().reply));
    EXPECT_EQ(calls, 1) << "a reply that cannot be read still answers its sender";
    EXPECT_TRUE(r.Failed());
    // Three of the replies carry a resultCode of 1, and it must not survive. Callers that compare
    // only the code with 1 would otherwise treat a half-read reply as a success.
    EXPECT_NE(r.resultCode, 1);
    // The values that could be read are dropped too: the first case has a valid addGold of 5 and
    // the third a valid updatedGold of 5, yet both fields must be 0.
    EXPECT_EQ(r.updatedGold, 0);
    EXPECT_EQ(r.addGold, 0);
}

// 9223372036854775808 is 2^63, one past the largest int64, and the text value is one below the
// smallest. 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and turn the reply into a
// success. 1.5 would become 1 if its fraction were cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, EconomyOutOfRange,
    ::testing::Values(RangeCase{"GoldPastInt64", R"({"resultCode":1,"marketSerialCode":1,"updatedGold":9223372036854775808,"addGold":5})"},
                      RangeCase{"GoldTextPastInt64", R"({"resultCode":1,"updatedGold":"-9223372036854775809"})"},
                      RangeCase{"ResultCodePastInt32", R"({"resultCode":4294967297,"updatedGold":5})"},
                      RangeCase{"FractionalGold", R"({"resultCode":1,"updatedGold":1.5})"}),
    [](const auto& info) { return std::string(info.param.test); });

TEST(EconomyReplies, ABagEntryWhoseSerialCodeOrAmountOverflowsFailsTheReply) {
    // Several of these would wrap to believable values: 18446744073709551617 is 2^64 + 1 and would
    // become serial code 1, the amount 4294967297 would become 1, and the kind 4294967309 is 2^32
    // + 13, which would pass for a bag entry of kind 13.
    const char* replies[] = {
        R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":9223372036854775808,"type":1}]})",
        R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":"18446744073709551617","type":1}]})",
        R"({"resultCode":1,"updatedObjects":[{"_type":13,"serial_code":3,"amount":4294967297}]})",
        R"({"resultCode":1,"insertedObjects":[{"_type":4294967309,"serial_code":3}]})",
    };
    for (const char* text : replies) {
        // A new object for each text, so that empty lists are the outcome of this reply and not of
        // an earlier one.
        NetUpgradeEquipment r;
        r.OnResponse(Reply(text));
        EXPECT_TRUE(r.Failed()) << text;
        EXPECT_NE(r.resultCode, 1) << text;
        // One bad entry empties both lists, so a caller never applies part of a delta.
        EXPECT_TRUE(r.insertedObjects.empty() && r.updatedObjects.empty()) << "nothing half-read is left: " << text;
    }
}

} // namespace
