// Collections: progress, completion, percentages, screen order and the stat bonuses of costume groups and card sets.
#include <gtest/gtest.h>

#include "core/coroutine/CoroutineManager.h"
#include "data/tables/CollectionTables.h"
#include "records/NetBagData.h"
#include "player/collection/CollectionHandler.h"
#include "player/collection/CollectionUtil.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/ProgressFixture.h"

namespace {

// Sample tables: costume group 1 = costumes 20101..20105 with thresholds 2 (ATK 10), 4 (ATK 20), 5 (ATK 25);
// card sets 1..4 = single cards 401..404, set 5 = all four (MULTIPLE).
class CollectionTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        CoroutineManager::CreateInstance(); // the set-complete notice is played through it
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
        // Comes after the player is started and before any handler is made, because the group
        // lookups used in the tests rely on it.
        CollectionUtil::InitializeTableData();
    }
    // Gives a costume handler that owns the first `owned` costumes of group 1, counting up from
    // 20101, with its completed groups already worked out.
    static CollectionHandler Costumes(int owned) {
        CollectionHandler handler(COLLECTION_TYPE::COSTUME);
        // Sized in full before any address is taken. Growing the vector inside the loop could move
        // its elements and leave the collected pointers dangling.
        std::vector<NetCollectionData> datas(static_cast<size_t>(owned));
        std::vector<const NetCollectionData*> pointers;
        for (int i = 0; i < owned; ++i) {
            datas[static_cast<size_t>(i)].attr_idx = 20101 + i;
            pointers.push_back(&datas[static_cast<size_t>(i)]);
        }
        handler.SetCollecionData(pointers);
        // Completion is worked out from the owned entries, so this has to follow SetCollecionData.
        handler.InitCompleteGroup();
        return handler;
    }
    // Puts the card into the player's bag, which is where the set level is read from. It does not
    // touch a collection handler, so tests that also need completion must add the card there too.
    static void OwnCard(int id, int level) {
        NetBagData card;
        card.type = static_cast<int>(BAG_TYPE::ITEM);
        card.attr_idx = id;
        card.level = level;
        card.amount = 1;
        UserManager::Instance().AddItem(card);
    }
};

// One row gives the number of owned costumes out of five and the expected answers, such as 3 of 5
// = 60 percent.
struct PercentCase {
    int owned;
    bool progress;
    bool complete;
    int percent;
};

class CostumeGroupTest : public CollectionTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(CostumeGroupTest, ProgressCompletionAndPercent) {
    const CollectionHandler handler = Costumes(GetParam().owned);
    EXPECT_EQ(CollectionUtil::IsProgressGroup(handler, 1), GetParam().progress);
    EXPECT_EQ(CollectionUtil::IsCompleteGroup(handler, 1), GetParam().complete);
    // The handler's own record, filled by InitCompleteGroup, must agree with the answer worked out
    // directly by CollectionUtil.
    EXPECT_EQ(handler.IsCompeltedGroup(1), GetParam().complete);
    EXPECT_EQ(CollectionUtil::GetGroupPercent(handler, 1), GetParam().percent);
}

// Owning nothing is not progress, while a complete group still counts as in progress. Reaching
// bonus thresholds 2 or 4 does not complete the group; only all five costumes do.
INSTANTIATE_TEST_SUITE_P(Owned, CostumeGroupTest,
                         ::testing::Values(PercentCase{0, false, false, 0}, PercentCase{1, true, false, 20},
                                           PercentCase{2, true, false, 40}, PercentCase{3, true, false, 60},
                                           PercentCase{5, true, true, 100}));

TEST_F(CollectionTest, CardPercentRoundsUpAndMissingGroupsAreNothing) {
    CollectionHandler cards(COLLECTION_TYPE::MONSTERCARD);
    NetMonsterCardData card;
    card.attr_idx = 401;
    cards.AddCardData(card);
    // Set 5 has four cards, so one owned card is 25 percent.
    EXPECT_EQ(CollectionUtil::GetGroupPercent(cards, 5), 25);
    EXPECT_FALSE(CollectionUtil::IsProgressGroup(cards, 999));
    EXPECT_FALSE(CollectionUtil::IsCompleteGroup(cards, 999));
    EXPECT_EQ(CollectionUtil::GetGroupPercent(cards, 999), 0);
    EXPECT_EQ(CollectionUtil::GetCardSingleSetId(401), 1);
    EXPECT_EQ(CollectionUtil::GetCardSingleSetId(999), 0);
    ASSERT_NE(CollectionUtil::GetMonsterCardGroupIds(401), nullptr);
    // A card may belong to several sets: 401 forms single set 1 by itself and is also one of the
    // four in set 5.
    EXPECT_EQ(*CollectionUtil::GetMonsterCardGroupIds(401), (std::vector<int>{1, 5}));
}

TEST_F(CollectionTest, CostumeBonusesSumTheReachedThresholds) {
    // Three costumes pass only the threshold at 2, which gives ATK 10.
    const auto three = CollectionUtil::GetCostumeSetStatsList(1, 3);
    ASSERT_TRUE(three.has_value());
    ASSERT_EQ(three->size(), 1u);
    EXPECT_EQ((*three)[0].Amount, 10);
    // Four costumes pass the thresholds at 2 and 4. Their bonuses are added into a single ATK
    // entry, 10 + 20 = 30.
    const auto four = CollectionUtil::GetCostumeSetStatsList(1, 4);
    ASSERT_EQ(four->size(), 1u);
    EXPECT_EQ((*four)[0].Amount, 30);
    // An unknown group gives no list at all, which differs from a list without bonuses.
    EXPECT_FALSE(CollectionUtil::GetCostumeSetStatsList(999, 4).has_value());

    const auto all = CollectionUtil::GetCostumeSetAddStats(Costumes(4));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Amount, 30);
    EXPECT_TRUE(CollectionUtil::IsExistCostumeSetData(Costumes(4), 1, 0)) << "a threshold at exactly 4";
    EXPECT_FALSE(CollectionUtil::IsExistCostumeSetData(Costumes(3), 1, 4));
}

TEST_F(CollectionTest, CardSetLevelIsTheLowestOwnedLevel) {
    OwnCard(401, 3);
    OwnCard(402, 2);
    OwnCard(403, 5);
    // The lowest of levels 3, 2 and 5 is 2. Card 404 is missing and is passed over instead of
    // pulling the level down to 0.
    EXPECT_EQ(CollectionUtil::GetMonsterCardArvageLevel(5), 2);
    // Set 4 consists of card 404 alone, so there is no owned level to take and MAX is returned.
    // Callers must not take that for a real level; an unknown set gives 0.
    EXPECT_EQ(CollectionUtil::GetMonsterCardArvageLevel(4), static_cast<int>(MONSTERCARD_SET_LEVEL::MAX))
        << "card 404 not owned";
    EXPECT_EQ(CollectionUtil::GetMonsterCardArvageLevel(999), 0);

    // The bonus needs both sources: the handler tells which sets are complete, and the bag filled
    // above gives the level of each.
    CollectionHandler cards(COLLECTION_TYPE::MONSTERCARD);
    for (int id : {401, 402, 403}) {
        NetMonsterCardData card;
        card.attr_idx = id;
        cards.AddCardData(card);
    }
    // Must follow the loop, because a set completed by cards added later would not be in this
    // result.
    cards.InitCompleteGroup();
    // Complete single sets 1 (level 3: ATK 15), 2 (level 2: ATK 20), 3 (level 5: ATK 75); set 5 lacks card 404.
    const auto bonus = CollectionUtil::GetMonsterCardAddStats(cards);
    // The bonuses of the three sets are all ATK, so they merge into one entry.
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0].Amount, 15 + 20 + 75);
}

TEST_F(CollectionTest, ScreenOrderCompleteThenProgressThenPercent) {
    const CollectionHandler handler = Costumes(5);
    const auto& groups = TableManager::Instance().CollectionGroupTableData()->Infos;
    ASSERT_GE(groups.size(), 2u);
    // A negative result puts the left group first: group 1 is complete and outranks a group that
    // is not. Swapping the arguments must turn the sign, or sorting would be inconsistent.
    EXPECT_LT(CollectionUtil::CollectionSorter(handler, groups[0], groups[1]), 0);
    EXPECT_GT(CollectionUtil::CollectionSorter(handler, groups[1], groups[0]), 0);
    // Two groups that are equal in completion, progress and percentage tie at 0.
    EXPECT_EQ(CollectionUtil::CollectionSorter(handler, groups[1], groups[2]), 0);
}

} // namespace

// The store's gains feed the handlers made at the snapshot: a costume reaching a threshold re-applies the set
// bonus and raises the collection badge; an owned costume changes nothing; a card completing its set records it.
TEST_F(CollectionTest, StoreGainsUpdateHandlersBonusesAndBadge) {
    UserManager& store = UserManager::Instance();
    // Creates the costume and card handlers that the gains below update, so it has to run first.
    store.ApplyCollectionData();
    auto atk = [&] { return store.PlayerStats.FindStat(STAT_TYPE::ATK).Value(); };
    auto badge = [] {
        return NotificationManager::Instance().GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE::TOWN_COLLECTION_TAB_COSTUME);
    };
    // Read after the snapshot, so the checks below measure only what new costumes add.
    const int base = atk();

    store.AddCollectionData(20101);
    EXPECT_EQ(atk(), base) << "no threshold at one costume";
    EXPECT_EQ(badge(), 0);
    store.AddCollectionData(20102);
    // The second costume reaches the threshold at 2, worth ATK 10.
    EXPECT_EQ(atk(), base + 10);
    EXPECT_GT(badge(), 0);
    store.AddCollectionData(20102);
    EXPECT_EQ(store.CollectionDatas.size(), 2u) << "an owned costume adds no second entry";
    store.AddCollectionData(20103);
    store.AddCollectionData(20104);
    // At four costumes the total is 10 + 20 = 30 over the base. Had the earlier modifier stayed
    // beside it, the result would be base + 40.
    EXPECT_EQ(atk(), base + 30) << "the bonus of the higher threshold replaces the lower one's modifier";
    // The highest threshold so far has been reached, but the group still lacks 20105.
    EXPECT_FALSE(store.CostumeCollectionHandler->IsCompeltedGroup(1));
    store.AddCollectionData(20105);
    EXPECT_TRUE(store.CostumeCollectionHandler->IsCompeltedGroup(1));

    store.AddMonsterCardData(401);
    // The gain itself records the completed set; no new snapshot is needed.
    EXPECT_TRUE(store.CardCollectionHandler->IsCompeltedGroup(1)) << "single set 1 is card 401 alone";
    EXPECT_FALSE(store.CardCollectionHandler->IsCompeltedGroup(5));

    // The next snapshot builds the handlers again from the store's lists.
    store.ApplyCollectionData();
    // The handlers are new, so completion has to be found again from the stored costumes, without
    // any further gain.
    EXPECT_TRUE(store.CostumeCollectionHandler->IsCompeltedGroup(1));
    EXPECT_TRUE(store.CardCollectionHandler->IsHasCollectionData(401));
}

TEST_F(CollectionTest, GuildHandlerKeepsTheOwnGuildUntilTheNextSnapshot) {
    UserManager& store = UserManager::Instance();
    NetGuildData guild;
    guild.guild_id = 77;
    guild.name = "달빛";
    // Updates two places that must agree: the guild handler's data and the guild fields in
    // PlayerData.
    store.SetGuildData(&guild);
    ASSERT_TRUE(store.GetGuildHandler().IsGetGuildData());
    EXPECT_EQ(store.GetGuildHandler().NetMyGuildData->guild_id, 77);
    EXPECT_EQ(store.PlayerData->guild_name, "달빛");
    // Null means no guild: the handler's data is dropped and the player's guild id goes back to 0.
    store.SetGuildData(nullptr);
    EXPECT_FALSE(store.GetGuildHandler().IsGetGuildData());
    EXPECT_EQ(store.PlayerData->guild_id, 0);

    // Set once more so that the snapshot has a guild to discard; after the null call the handler
    // would be empty anyway.
    store.SetGuildData(&guild);
    store.ApplyGuildData();
    EXPECT_FALSE(store.GetGuildHandler().IsGetGuildData()) << "a snapshot starts a new, empty guild state";
}
