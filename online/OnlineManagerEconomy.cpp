// OnlineManager's economy: the gacha, shop, free-reward, mail, coupon, costume mix and bless wrappers and the
// reply handlers that apply their replies to the player data store and show them.
#include <string>
#include <utility>
#include <vector>

#include "data/enums/ResultCode.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "online/EconomyNotices.h"
#include "online/OnlineManager.h"
#include "net/requests/NetGachaShopRequests.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "net/requests/NetItemRequests.h"
#include "net/requests/NetMailRequests.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/quest/QuestUtil.h"

namespace {

/// The name of a result code, or its number when it names none.
std::string ResultCodeName(int32_t resultCode) {
    const std::string_view name = EnumToName(static_cast<RESULT_CODE>(resultCode));
    return name.empty() ? std::to_string(resultCode) : std::string(name);
}

// Gives a borrowed view of a bag entry, or null for an empty pointer and for other kinds of data.
// The type tag is tested first and the dynamic_cast then confirms the class, so a wrongly tagged
// object also ends as null. The pointer is good only while the reply's own object lives, so
// whatever must outlast the reply has to be copied.
const NetBagData* AsBag(const std::unique_ptr<NetData>& d) {
    if (!d || (d->_type != NET_DATA_TYPE::BAG && d->_type != NET_DATA_TYPE::PENDING_BAG)) return nullptr;
    return dynamic_cast<const NetBagData*>(d.get());
}

// A serial code of 0 never counts as held, so an entry without one is treated as new each time.
// The lookup uses serial code and bag type together.
bool IsHeld(const UserManager& store, const NetBagData& entry) {
    return entry.serial_code != 0 && store.FindBagData(entry.serial_code, static_cast<BAG_TYPE>(entry.type));
}

/// True for a draw whose cards the store already holds, every one by its serial code: the same reply applied
/// a second time, which must neither take the price again nor add the cards twice.
bool IsAppliedDraw(const UserManager& store, const NetGacha& request) {
    // Stays false when the reply carries no bag entry at all, so a draw without cards is not
    // mistaken for a repeat.
    bool any = false;
    for (const auto& object : request.insertedObjects) {
        const NetBagData* entry = AsBag(object);
        if (!entry) continue;
        // One card that is not held settles it. With cards 11 and 12 of which only 11 is held, the
        // draw is not a repeat: ApplyGacha goes on, charges the price and adds only 12.
        if (!IsHeld(store, *entry)) return false;
        any = true;
    }
    return any;
}

// Sorts an entry into the store by its bag type. A type without a case here is dropped silently,
// so a new kind of drawn item needs its own case.
void AddDrawnEntry(UserManager& store, const NetBagData& entry) {
    switch (static_cast<BAG_TYPE>(entry.type)) {
    case BAG_TYPE::EQUIPMENT: store.AddEquipment(entry); break;
    case BAG_TYPE::COSTUME: store.AddCostume(entry); break;
    case BAG_TYPE::TOKEN: store.AddToken(entry); break;
    default: break;
    }
}

// The kind decides two things in ApplyGacha: ADVERT skips the price, and MULTIPLE applies updates
// before deletions where the other two apply deletions first.
enum class DrawKind { SINGLE, MULTIPLE, ADVERT };

// Applies one draw reply in a fixed order: refusal check, repeat check, price, cards, changed
// objects, player properties, quest count, result display. A refused or repeated reply returns
// before the store is changed.
void ApplyGacha(NetGacha& request, DrawKind kind) {
    if (!IsOk(request.resultCode)) {
        engine::Log::Warning("NetGacha error reason : " + ResultCodeName(request.resultCode));
        return;
    }
    UserManager& store = UserManager::Instance();
    const GachaTable::GachaData& banner = TableManager::Instance().GachaTableData()->FindData(request.gacha_idx);
    // Has to run before the price is taken and before the cards are added. After the loop below
    // the store would hold the new cards, and a fresh draw would look like a repeat.
    if (IsAppliedDraw(store, request)) {
        engine::Log::Warning("NetGacha: the draw of banner " + std::to_string(request.gacha_idx) + " is applied already");
        return;
    }
    // The price comes from the banner's row in the client's table, not from the reply. An advert
    // draw takes nothing here.
    if (kind != DrawKind::ADVERT) store.ConsumeCosts(banner.cost_list);

    std::vector<NetBagData> results;
    for (const auto& object : request.insertedObjects) {
        const NetBagData* entry = AsBag(object);
        // Skipping held entries keeps a partly applied draw from adding a card twice. Such cards
        // are left out of the shown result as well.
        if (!entry || IsHeld(store, *entry)) continue;
        AddDrawnEntry(store, *entry);
        const auto bagType = static_cast<BAG_TYPE>(entry->type);
        // Tokens reach the store but not the result list, so the list can be shorter than the
        // number of entries added.
        if (bagType == BAG_TYPE::EQUIPMENT || bagType == BAG_TYPE::COSTUME) results.push_back(*entry);
    }
    // The two orders differ for an object named in both lists: a multiple draw handles its
    // deletion last, the other kinds handle its update last.
    if (kind == DrawKind::MULTIPLE) {
        store.UpdatedObjects(request.updatedObjects);
        store.DeleateObjects(request.deletedObjects);
    } else {
        store.DeleateObjects(request.deletedObjects);
        store.UpdatedObjects(request.updatedObjects);
    }
    // Follows ConsumeCosts on purpose of order: where both touch the same property, the server's
    // value is applied last.
    store.UpdatePlayerProperties(request.updatedPlayerProperties);
    // Counts one try for each applied reply, however many cards it brought: a multiple draw of ten
    // cards still adds 1.
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::GACHA_TRY, 1);
    EconomyNotices::Get().SetGachaResult(results, request.gacha_idx);
}

} // namespace

// ---- The free daily reward ----

void OnlineManager::SendFreeDiamond() {
    auto* request = NetReceiveDailyFreeReward::Take();
    request->Send([this](NetReceiveDailyFreeReward& r) { OnReceiveDailyFreeReward(r); });
}

void OnlineManager::OnReceiveDailyFreeReward(NetReceiveDailyFreeReward& request) {
    std::vector<Reward> rewards;
    rewards.reserve(request.rewardInfoList.size());
    // Each record becomes one reward, in the order of the reply. An empty list leaves the store
    // alone, so no reward event is raised for nothing.
    for (const NetRewardInfo& info : request.rewardInfoList)
        rewards.push_back(Reward::FromRecord(static_cast<REWARD_TYPE>(info.type), info.idx, info.amount));
    if (!rewards.empty()) UserManager::Instance().AddRewards(REWARD_EVENT_TYPE::FREE_DIAMOND, rewards);
}

// ---- Gacha ----

void OnlineManager::OnReceiveTryAdSingleGacha(NetGacha& request) { ApplyGacha(request, DrawKind::ADVERT); }
void OnlineManager::OnReceiveTrySingleGacha(NetGacha& request) { ApplyGacha(request, DrawKind::SINGLE); }
void OnlineManager::OnReceiveTryMultipleGacha(NetGacha& request) { ApplyGacha(request, DrawKind::MULTIPLE); }

// ---- Shop ----

void OnlineManager::SendBuyShopProduct(int32_t tableId) {
    auto* request = NetBuyShopProduct::Take();
    request->Send(tableId, [this](NetBuyShopProduct& r) { OnReceiveBuyShopProduct(r); });
}

// Uses two sources: the popup lists the rewards of the client's product row, while the store takes
// its changes from the objects in the reply. A refused purchase shows no popup here and changes
// nothing.
void OnlineManager::OnReceiveBuyShopProduct(NetBuyShopProduct& request) {
    // The cover closes whatever happens below, a missing product row included.
    struct CloseCover {
        // A destructor runs on the early return and while an exception unwinds, so no path needs
        // its own call to close the cover.
        ~CloseCover() { PlayerNotices::Get().SetNetworkLoading(false); }
    } closeCover;
    if (!IsOk(request.resultCode)) return;
    const ShopProductTable::ShopProductData& product =
        TableManager::Instance().ShopProductTableData()->FindData(request.shopProductIdx);
    EconomyNotices::Get().ShowRewardPopup(product.reward_list, true);
    UserManager& store = UserManager::Instance();
    store.DeleateObjects(request.deletedObjects);
    store.UpdatedObjects(request.updatedObjects);
    store.InsertedObjects(request.insertedObjects);
    store.UpdatePlayerProperties(request.updatedPlayerProperties);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::SHOP_BUY, 1);
    // Comes after the store changes, so whatever reacts to the purchase can read the new state.
    EconomyNotices::Get().OnReceiveBuy(request.shopProductIdx);
}

// ---- Mail, notifications and coupons ----

void OnlineManager::SendReceiveMail(int32_t mailType, int64_t serialCode, OnReceivePacket<NetReceiveMail> callback) {
    auto* request = NetReceiveMail::Take();
    // The callback is moved into the lambda because the reply arrives after this function has
    // returned and its parameter is gone.
    request->Send(mailType, serialCode, [this, callback = std::move(callback)](NetReceiveMail& r) {
        OnReceiveMail(r, callback);
    });
}

// The callback runs for a refused request too, so the caller has to look at the result code
// itself. On success it runs after the store has taken the reply.
void OnlineManager::OnReceiveMail(NetReceiveMail& request, const OnReceivePacket<NetReceiveMail>& callback) {
    if (IsOk(request.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.InsertedObjects(request.insertedObjects);
        store.UpdatedObjects(request.updatedObjects);
        store.UpdatePlayerProperties(request.updatedPlayerProperties);
    }
    if (callback) callback(request);
}

void OnlineManager::SendReceiveAllMails(OnReceivePacket<NetReceiveAllMails> callback) {
    auto* request = NetReceiveAllMails::Take();
    request->Send([this, callback = std::move(callback)](NetReceiveAllMails& r) { OnReceiveAllMails(r, callback); });
}

// Keeps the contract of OnReceiveMail: store first, then the callback, which also hears of a
// failure.
void OnlineManager::OnReceiveAllMails(NetReceiveAllMails& request, const OnReceivePacket<NetReceiveAllMails>& callback) {
    if (IsOk(request.resultCode)) {
        UserManager& store = UserManager::Instance();
        store.UpdatePlayerProperties(request.updatedPlayerProperties);
        store.UpdatedObjects(request.updatedObjects);
        store.InsertedObjects(request.insertedObjects);
    }
    if (callback) callback(request);
}

void OnlineManager::SendCountNewMails() {
    auto* request = NetCountNewMails::Take();
    request->Send([this](NetCountNewMails& r) { OnReceiveCountNewMails(r); });
}

void OnlineManager::OnReceiveCountNewMails(NetCountNewMails& request) {
    // A refused reply or a count of 0 leaves the badge as it is; nothing is cleared here.
    if (IsOk(request.resultCode) && request.count > 0)
        PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUICK_SLOT_MAIL, request.count);
}

void OnlineManager::SendGetNotificiation() {
    auto* request = NetGetNotifications::Take();
    request->Send([this](NetGetNotifications& r) { OnReceiveGetNotifications(r); });
}

void OnlineManager::OnReceiveGetNotifications(NetGetNotifications&) {
    // No notification kind (guest book, like) has a badge node, so the counts show nowhere yet.
}

void OnlineManager::SendReceiveCouponReward(std::string_view coupon) {
    auto* request = NetReceiveCouponReward::Take();
    request->Send(coupon, [this](NetReceiveCouponReward& r) { OnReceiveReceiveCouponReward(r); });
}

// For this request ERR_NOT_ONLINE is shown as a coupon that is already used or does not exist.
// Success adds nothing to the store, since the message sends the player to the mailbox for the
// reward. Other codes show no message here.
void OnlineManager::OnReceiveReceiveCouponReward(NetReceiveCouponReward& request) {
    if (request.resultCode == static_cast<int32_t>(RESULT_CODE::ERR_NOT_ONLINE))
        PlayerNotices::Get().SetSimpleMessage("이미 사용하거나 존재하지 않은 쿠폰입니다.", 0.0f);
    else if (IsOk(request.resultCode))
        PlayerNotices::Get().SetSimpleMessage("메일함으로 보상이 지급되었습니다.", 0.0f);
}

// ---- Costume mix and bless ----

void OnlineManager::SendMixCostumeMultiple(std::span<const int64_t, 20> serialCodes, OnReceivePacket<RESULT_CODE> callback) {
    // The span's fixed extent makes a mix of exactly 20 serial codes part of the signature.
    auto* request = NetMixCostumeMultiple::Take();
    request->Send(serialCodes, [this, callback = std::move(callback)](NetMixCostumeMultiple& r) {
        OnReceiveMixCostume(r, callback);
    });
}

// A successful reply reaches the store in two parts. The objects go in before the callback, and
// the player properties only after it, because the callback's side charges its price in between.
void OnlineManager::OnReceiveMixCostume(NetMixCostumeMultiple& request, const OnReceivePacket<RESULT_CODE>& callback) {
    if (IsOk(request.resultCode)) {
        std::vector<Reward> rewards = Extensions::ToRewardArrayList(request.insertedObjects);
        const std::vector<Reward> updated = Extensions::ToRewardArrayList(request.updatedObjects);
        // The popup lists what was inserted first and what was updated after it.
        rewards.insert(rewards.end(), updated.begin(), updated.end());
        UserManager& store = UserManager::Instance();
        store.DeleateObjects(request.deletedObjects);
        store.InsertedObjects(request.insertedObjects);
        store.UpdatedObjects(request.updatedObjects);
        EconomyNotices::Get().ShowRewardPopup(rewards, false);
    }
    RESULT_CODE result = static_cast<RESULT_CODE>(request.resultCode);
    // Runs on refusal as well and gets only the result code, not the reply.
    if (callback) callback(result);
    // After the tab charged its price from the store: the server's values (gold) are the last word.
    if (IsOk(request.resultCode)) UserManager::Instance().UpdatePlayerProperties(request.updatedPlayerProperties);
}

void OnlineManager::SendBlessEquipment(int64_t serialcode, int32_t itemIdx) {
    auto* request = NetBlessEquipment::Take();
    request->Send(serialcode, itemIdx, [this](NetBlessEquipment& r) { OnReceiveBlessEquipment(r); });
}

void OnlineManager::OnReceiveBlessEquipment(NetBlessEquipment& request) {
    if (!IsOk(request.resultCode)) {
        // Only a request the server never saw, or one it answered with a refusal, is known to have taken nothing.
        const bool refused = !request.Failed() || request.netError == "not connected" || request.netError == "no route";
        engine::Log::Warning("NetBlessEquipment error reason : " + ResultCodeName(request.resultCode));
        // The flag tells the notice whether the materials are known to be untouched. An answered
        // refusal gives true, and so do the two named connection errors; another transport failure
        // gives false, because the server may have acted. The texts are compared exactly, so they
        // must stay equal to those the net client sets.
        EconomyNotices::Get().FailBless(refused);
        return;
    }
    UserManager& store = UserManager::Instance();
    store.DeleateObjects(request.deletedObjects);
    store.UpdatedObjects(request.updatedObjects);
    store.UpdatePlayerProperties(request.updatedPlayerProperties);
    // Announced last, when the store already holds the changed equipment and properties.
    EconomyNotices::Get().CompleteBless();
}
