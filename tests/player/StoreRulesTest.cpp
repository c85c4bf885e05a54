// Store rules over a snapshot: reward merging, tradeable by event, level-ups, deltas, stacks, properties, save files.
#include "data/tables/StageTables.h"
#include "tests/support/PlayerFixture.h"

#include "core/save/ES3Util.h"
#include "data/tables/TableUtil.h"
#include "player/notices/PlayerNotices.h"

namespace {

using StoreRules = PlayerFixture;

// Six rewards become five: the two ITEM 101 rows merge into the first one's place as 2 + 3 = 5,
// while the two equal EQUIPMENT rows stay apart. An ITEM with amount 0 comes out with amount 1.
TEST(SortRewards, MergesStackableRewardsInFirstSeenOrder) {
    const std::vector<Reward> in{{REWARD_TYPE::ITEM, 101, 2}, {REWARD_TYPE::GOLD, 0, 500}, {REWARD_TYPE::ITEM, 101, 3},
                                 {REWARD_TYPE::EQUIPMENT, 7, 0}, {REWARD_TYPE::EQUIPMENT, 7, 0}, {REWARD_TYPE::ITEM, 102, 0}};
    const auto out = UserManager::SortRewards(in);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].Amount, 5);
    EXPECT_EQ(out[1].RewardType, REWARD_TYPE::GOLD);
    EXPECT_EQ(out[2].RewardType, REWARD_TYPE::EQUIPMENT);
    EXPECT_EQ(out[3].RewardType, REWARD_TYPE::EQUIPMENT);
    EXPECT_EQ(out[4].Index, 102);
    EXPECT_EQ(out[4].Amount, 1);
}

// Of the events tried, 0, 1 and 5 give 3 and the rest give 0, including the out-of-range values -1
// and 99, which must fall through to 0.
TEST(Tradeable, FollowsTheRewardEvent) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 3}, {1, 3}, {5, 3}, {6, 0}, {9, 0}, {15, 0}, {16, 0}, {-1, 0}, {99, 0}};
    for (const auto& [event, expected] : cases)
        EXPECT_EQ(UserManager::ToTradeable(static_cast<REWARD_EVENT_TYPE>(event)), expected) << event;
}

// Each new entry lands at the end of its list, which is why back() reads the one just made. The
// second ITEM 101 reward gets its own value of 3 although its index equals the first one's.
TEST_F(StoreRules, RewardsMakeEntriesWithTheEventsTradeableAndCostumesAlwaysTradeable) {
    UserManager& s = ApplyFixture();
    s.AddReward(REWARD_EVENT_TYPE::STAGE_CLEAR, Reward(REWARD_TYPE::ITEM, 101, 2));
    EXPECT_EQ(s.ItemDatas.back()->tradeable, 0);
    s.AddReward(REWARD_EVENT_TYPE::GACHA, Reward(REWARD_TYPE::ITEM, 101, 2));
    EXPECT_EQ(s.ItemDatas.back()->tradeable, 3);
    s.AddReward(REWARD_EVENT_TYPE::STAGE_CLEAR, Reward(REWARD_TYPE::COSTUME, 20102, 1));
    EXPECT_EQ(s.CostumeDatas.back()->tradeable, 3);
    const size_t before = s.EquipmentDatas.size();
    // The last argument is 3, yet the reward adds a single equipment entry.
    s.AddReward(REWARD_EVENT_TYPE::GACHA, Reward::FromRecord(REWARD_TYPE::EQUIPMENT, 101001, 3));
    EXPECT_EQ(s.EquipmentDatas.size(), before + 1);
}

// The experience to add, followed by the player's expected level, total experience and stat points
// afterwards.
struct ExpCase {
    int32_t add;
    int32_t level;
    int64_t exp;
    int32_t statPoint;
};

// Experience is a running total that a level-up does not reduce, and reaching a threshold exactly
// is enough: 90 + 10 = 100 gives level 2 with exp still 100, and 90 + 410 = 500 passes both
// thresholds in one call. Adding 0 or -5 leaves the record as it was.
TEST_F(StoreRules, ExperienceLevelsUpAsFarAsItReaches) {
    // Level 1 with 90 exp; the sample level table: 100 at level 1, 500 at level 2, 5 points per level.
    const ExpCase cases[] = {{10, 2, 100, 3 + 5}, {410, 3, 500, 3 + 10}, {0, 1, 90, 3}, {-5, 1, 90, 3}, {9, 1, 99, 3}};
    for (const ExpCase& c : cases) {
        // Applying the fixture again puts the player back at level 1 with 90 exp and 3 stat
        // points, so the cases do not add up.
        UserManager& s = ApplyFixture();
        // Cleared so that a notice found below can only come from this case's AddPlayerExp call.
        s.LastLevelUpNotice.reset();
        s.AddPlayerExp(c.add);
        EXPECT_EQ(s.PlayerData->level, c.level) << c.add;
        EXPECT_EQ(s.PlayerData->exp, c.exp) << c.add;
        EXPECT_EQ(s.PlayerData->stat_point, c.statPoint) << c.add;
        EXPECT_EQ(s.LastLevelUpNotice.has_value(), c.level > 1) << c.add;
    }
}

// Level 60 has no next row to move to, but the total still grows: 7381000 + 1000000 = 8381000.
TEST_F(StoreRules, LevellingStopsAtTheLastLevelRowAndKeepsTheExperience) {
    UserManager& s = ApplyFixture();
    s.PlayerData->level = 60;
    s.PlayerData->exp = 7381000;
    s.AddPlayerExp(1000000);
    EXPECT_EQ(s.PlayerData->level, 60);
    EXPECT_EQ(s.PlayerData->exp, 8381000);
}

// Both caps move in steps of five levels through integer division: a CurrentLevel of 12 would give
// 12 / 5 = 2 idle hours and a skill limit of 2 * 5 + 20 = 30. Starting at level 4, below the first
// multiple of five, lets the hours be compared with CurrentLevel / 5 directly.
TEST_F(StoreRules, LevelUpNoticeShowsCapsAtMultiplesOfFive) {
    UserManager& s = ApplyFixture();
    s.PlayerData->level = 4;
    s.PlayerData->exp = 0;
    s.AddPlayerExp(1000000);
    // The notice is an optional, so the test must stop here if it is empty, before the dereference
    // below.
    ASSERT_TRUE(s.LastLevelUpNotice);
    const auto& n = *s.LastLevelUpNotice;
    EXPECT_EQ(n.PrevLevel, 4);
    EXPECT_EQ(n.AddIdleHours, n.CurrentLevel / 5);
    EXPECT_EQ(n.LimitSkillLevel, n.CurrentLevel / 5 * 5 + 20);
}

/// Keeps what the store asked the screens to queue.
struct PopupLog final : PlayerNotices {
    std::vector<LevelUpNotice> levelUps;
    std::vector<std::vector<Reward>> clears;
    void QueueLevelUpReward(const LevelUpNotice& notice) override { levelUps.push_back(notice); }
    void QueueClearReward(const std::vector<Reward>& rewards) override { clears.push_back(rewards); }
};

TEST_F(StoreRules, ClearsAndLevelUpsQueueTheirPopupOnce) {
    UserManager& s = ApplyFixture();
    auto owned = std::make_unique<PopupLog>();
    // Install takes over the ownership, so this reference is the test's way to read the recorder
    // and must not be used after Install(nullptr). The local name also hides the fixture's log.
    PopupLog& log = *owned;
    PlayerNotices::Install(std::move(owned));

    // The total goes from 90 to 90, then 99, then 100, so only the third call reaches level 2 and
    // may queue a popup.
    s.AddPlayerExp(0);
    s.AddPlayerExp(9);
    EXPECT_TRUE(log.levelUps.empty()) << "no level gained, no popup";
    s.AddPlayerExp(1);
    ASSERT_EQ(log.levelUps.size(), 1u);
    EXPECT_EQ(log.levelUps[0].PrevLevel, 1);
    EXPECT_EQ(log.levelUps[0].CurrentLevel, 2);
    EXPECT_EQ(log.levelUps[0].StatPoint, 5);

    s.AddStageClear(1, 30, DateTime());
    ASSERT_EQ(log.clears.size(), 1u);
    // A copy of the row's list, so appending the job's rewards does not change the shared table.
    // The job row is optional, and without one the stage's rewards alone are expected.
    std::vector<Reward> expected = TableManager::Instance().StageTableData()->FindData(1).reward_list;
    if (const auto* job = TableManager::Instance().StageJobRewardTableData()->TryFindData(1, static_cast<JOB_TYPE>(s.PlayerData->job)))
        expected.insert(expected.end(), job->reward_list.begin(), job->reward_list.end());
    // Guards the comparison below, which two empty lists would pass without proving anything.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(log.clears[0], expected) << "the stage's rewards, then the job's, unmerged";
    s.AddInfiniteTowerClear(1, 30, DateTime());
    EXPECT_EQ(log.clears.size(), 2u) << "a tower floor queues the same popup";
    // Uninstalls the recorder so that later tests do not queue popups into it.
    PlayerNotices::Install(nullptr);
}

// Two identical local costumes wait with serial 0 when the server's version of one arrives. The
// first match takes serial 9001 and the second keeps 0, so one server entry names exactly one
// local entry.
TEST_F(StoreRules, DeltasMatchBySerialOrByContentForSerialZero) {
    UserManager& s = ApplyFixture();
    // Copied by value, so giving the copy a serial leaves the stored costume untouched.
    NetBagData local = s.AddCostume(REWARD_EVENT_TYPE::GACHA, 20103);
    s.AddCostume(REWARD_EVENT_TYPE::GACHA, 20103);
    NetBagData server = local;
    server.serial_code = 9001;
    std::vector<std::unique_ptr<NetData>> list;
    auto bag = std::make_unique<NetBagData>(server);
    bag->_type = NET_DATA_TYPE::BAG;
    list.push_back(std::move(bag));
    s.ModifyInsertedObjects(list);
    EXPECT_EQ(s.CostumeDatas[s.CostumeDatas.size() - 2]->serial_code, 9001);
    EXPECT_EQ(s.CostumeDatas.back()->serial_code, 0);

    // An update with serial 0 is matched by content and overwrites the amount.
    NetBagData update = *s.ItemDatas[0];
    // Both the update and the held entry get serial 0, which leaves content as the only way to
    // match them. The amounts differ at that point, so the amount cannot be part of the match.
    update.serial_code = 0;
    s.ItemDatas[0]->serial_code = 0;
    update.amount = 50;
    std::vector<std::unique_ptr<NetData>> updates;
    auto u = std::make_unique<NetBagData>(update);
    u->_type = NET_DATA_TYPE::BAG;
    updates.push_back(std::move(u));
    // An object of a kind the update does not apply to the store is logged by its type name, and
    // the bag update before it still takes effect.
    auto mail = std::make_unique<NetData>();
    mail->_type = NET_DATA_TYPE::MAILBOX;
    updates.push_back(std::move(mail));
    s.UpdatedObjects(updates);
    EXPECT_EQ(s.ItemDatas[0]->amount, 50);
    EXPECT_TRUE(log.Contains("!~!~update object type : MAILBOX"));
}

// Wraps copies of the entries as a server delta, each tagged as BAG. Because they are copies, a
// test can change its own entry and build another delta from it.
std::vector<std::unique_ptr<NetData>> BagDelta(std::initializer_list<NetBagData> entries) {
    std::vector<std::unique_ptr<NetData>> list;
    for (const NetBagData& e : entries) {
        auto bag = std::make_unique<NetBagData>(e);
        bag->_type = NET_DATA_TYPE::BAG;
        list.push_back(std::move(bag));
    }
    return list;
}

// Serial comes before content when a deletion is matched. The deleted entry copies the first
// stack, amount 5 included, but carries the second stack's serial 502, so matching by content
// first would remove the wrong stack.
TEST_F(StoreRules, ADeletedStackNamedBySerialIsThatStackEvenWhenAnotherHasTheSameContent) {
    UserManager& s = ApplyFixture();
    NetBagData first = s.AddItem(REWARD_EVENT_TYPE::STAGE_CLEAR, 777, 5);
    s.ItemDatas.back()->serial_code = 501;
    s.AddItem(REWARD_EVENT_TYPE::STAGE_CLEAR, 777, 9);
    s.ItemDatas.back()->serial_code = 502;
    NetBagData gone = first;
    gone.serial_code = 502;
    s.DeleateObjects(BagDelta({gone}));
    ASSERT_NE(s.FindItemDataBySerial(501), nullptr) << "the other stack of equal content stays";
    EXPECT_EQ(s.FindItemDataBySerial(501)->amount, 5);
    EXPECT_EQ(s.FindItemDataBySerial(502), nullptr);
    // A name the bag does not hold falls back to the content (an entry the client made itself).
    s.AddItem(REWARD_EVENT_TYPE::STAGE_CLEAR, 778, 1);
    NetBagData unknown = *s.ItemDatas.back();
    unknown.serial_code = 9999;
    s.DeleateObjects(BagDelta({unknown}));
    EXPECT_EQ(s.FindItemData(778), nullptr);
}

// Applying the same delta twice must give the same bag as applying it once. A held serial is
// looked up first: the second insert of 7001 only updates the level, and the second verdict for
// 8001 finds its entry already named, so the other equal sword keeps serial 0.
TEST_F(StoreRules, ARepeatedInsertOrVerdictNeverAddsOrNamesAnEntryTwice) {
    UserManager& s = ApplyFixture();
    NetBagData costume = s.CreateBagData(REWARD_EVENT_TYPE::GACHA, BAG_TYPE::COSTUME, 20103, 1);
    costume.serial_code = 7001;
    const size_t before = s.CostumeDatas.size();
    s.InsertedObjects(BagDelta({costume}));
    costume.level = 2;
    s.InsertedObjects(BagDelta({costume}));
    ASSERT_EQ(s.CostumeDatas.size(), before + 1);
    EXPECT_EQ(s.CostumeDatas.back()->level, 2) << "the repeat brings the held entry up to date";

    // Two local entries of equal content: a repeated verdict for the first must not name the second too.
    NetBagData local = s.AddEquipment(REWARD_EVENT_TYPE::GACHA, 101001);
    s.AddEquipment(REWARD_EVENT_TYPE::GACHA, 101001);
    local.serial_code = 8001;
    s.ModifyInsertedObjects(BagDelta({local}));
    s.ModifyInsertedObjects(BagDelta({local}));
    EXPECT_EQ(s.EquipmentDatas[s.EquipmentDatas.size() - 2]->serial_code, 8001);
    EXPECT_EQ(s.EquipmentDatas.back()->serial_code, 0);
}

// Taking 5 empties the stack of 3, which is removed from the list, and then takes 2 from the stack
// of 4, leaving one stack of 2.
TEST_F(StoreRules, StacksAreSummedAndConsumedInListOrder) {
    UserManager& s = ApplyFixture(); // item 101 held as 3 + 4
    EXPECT_EQ(s.GetRewardAmount(REWARD_TYPE::ITEM, 101), 7);
    // Cost takes the amount before the index, the reverse of Reward: this is 6 of item 101.
    EXPECT_TRUE(s.IsEnoughCost(Cost(REWARD_TYPE::ITEM, 6, 101)));
    s.ConsumeCost(Cost(REWARD_TYPE::ITEM, 5, 101));
    ASSERT_EQ(s.ItemDatas.size(), 1u);
    EXPECT_EQ(s.ItemDatas[0]->amount, 2);
    // Gold is checked and taken like every other cost.
    std::vector<Cost> costs{Cost(REWARD_TYPE::GOLD, 100, 0)};
    EXPECT_TRUE(s.IsEnoughCost(&costs));
    s.ConsumeCosts(costs);
    EXPECT_EQ(s.PlayerData->gold, 4900);
    s.UseSkillPoint(100);
    EXPECT_EQ(s.PlayerData->skill_point, 12);
}

// Values are converted one by one and must be numeric as a whole: "12x" is not read as 12, so the
// diamonds stay at 300 while the gold before it and the red gold after it are set.
TEST_F(StoreRules, ABadPropertyValueIsSkippedAndTheOthersApply) {
    UserManager& s = ApplyFixture();
    s.UpdatePlayerProperties({{7, "1500"}, {6, "12x"}, {8, "200"}, {13, "55"}});
    EXPECT_EQ(s.PlayerData->gold, 1500);
    EXPECT_EQ(s.PlayerData->diamond, 300);
    EXPECT_EQ(s.PlayerData->red_gold, 200);
    EXPECT_EQ(s.PlayerData->equip_serial_0, 11);
    EXPECT_TRUE(log.Contains("is not a number"));
}

// A saved value must be loaded as the type it was saved with: 5 would fit an int32_t, but it was
// stored as int64_t, so the load throws.
TEST_F(StoreRules, SaveFilesAreTypedAndThePasswordLeavesTheConfigFile) {
    ES3Util::SaveConfig<std::string>("pw", "secret");
    ES3Util::SaveConfig<int64_t>("uid", 5);
    EXPECT_THROW(ES3Util::LoadConfig<int32_t>("uid"), SaveFileError);
    UserManager::CreateInstance();
    UserManager& s = UserManager::Instance();
    // Moves the password out of the config file. GetSavedPw must still return it afterwards, so a
    // login saved earlier is not lost.
    s.InitializeConfig();
    EXPECT_FALSE(ES3Util::IsContainsConfigKey("pw"));
    EXPECT_EQ(UserManager::GetSavedPw(), "secret");
}

// The fixture is applied first to show that a failed load also clears a player who was already in
// the store, rather than leaving the old one in place.
TEST_F(StoreRules, WithoutACacheTheStoreStartsEmpty) {
    UserManager& s = ApplyFixture();
    EXPECT_FALSE(s.LoadLastPlayerData());
    EXPECT_EQ(s.PlayerData, nullptr);
    EXPECT_TRUE(s.EquipmentDatas.empty());
    EXPECT_TRUE(log.Contains("no usable player cache"));
}

TEST_F(StoreRules, TheCacheRoundTripsTheLastPlayer) {
    UserManager& s = ApplyFixture();
    s.SetLastPid(7001);
    s.SavePlayerCache();
    // Clearing between save and load means the name and equipment checked below can only come from
    // the cache.
    s.ClearPlayerState();
    ASSERT_TRUE(s.LoadLastPlayerData());
    EXPECT_EQ(s.PlayerData->name, "테스터<b>");
    // Compares pointers: after loading, the slot must refer to the bag's own entry for serial 13,
    // not to a separate copy.
    EXPECT_EQ(s.FindEquipBagData(EQUIP_SLOT_TYPE::CHEST), s.FindEquipmentData(13));
}

} // namespace

namespace {

// Before the first snapshot and after a clear there is no player record: what is read of it is the empty
// record's, and what would change it is logged and ignored.
TEST_F(StoreRules, WithoutAPlayerDerivedValuesReadAnEmptyRecordAndChangesAreIgnored) {
    // The first pass uses a store that never had a player, the second one whose player was
    // cleared. Both must behave alike.
    for (const bool cleared : {false, true}) {
        UserManager::CreateInstance();
        UserManager& s = UserManager::Instance();
        if (cleared) {
            ApplyFixture();
            ASSERT_NE(s.PlayerData, nullptr);
            s.ClearPlayerState();
        }
        ASSERT_EQ(s.PlayerData, nullptr) << cleared;
        // The limits are those of a level below 5, so the skill limit is 0 + 20 = 20, and the
        // tower starts at floor 1 instead of the fixture's 5.
        EXPECT_EQ(s.IdleRewardMaxMinutes(), 180);
        EXPECT_EQ(s.LimitSkillLevel(), 20);
        EXPECT_EQ(s.LimitEquipmentLevel(), 20);
        EXPECT_EQ(s.LimitQuickBattleCount(), 1);
        EXPECT_EQ(s.RedGold(), 0);
        EXPECT_EQ(s.QuorelGold(), 0);
        EXPECT_EQ(s.LastRecordCount(), 0);
        EXPECT_FALSE(s.IsAdSkip());
        EXPECT_FALSE(s.IsJoinGuild());
        EXPECT_EQ(s.GetCurrentInfiniteTowerIndex(), 1);
        EXPECT_EQ(s.FindSkillSlot(SKILL_SLOT_TYPE::SLOT_1), 0);
        EXPECT_EQ(s.GetRewardAmount(REWARD_TYPE::DIAMOND, 0), 0);
        // From here to the reward, each call would change the player record if there were one.
        // None may create a record or crash on the null pointer.
        s.UpdatePlayerProperties({{static_cast<int32_t>(PLAYER_PROPERTY_TYPE::gold), "500"},
                                  {static_cast<int32_t>(PLAYER_PROPERTY_TYPE::level), "7"}});
        s.SetLastRecordCount(3);
        s.SetGuildData(9, "길드", 1);
        s.AddQuorelGold(10);
        s.UseSkillPoint(1);
        s.AddReward(REWARD_EVENT_TYPE::STAGE_CLEAR, Reward(REWARD_TYPE::STAT_POINT, 0, 2));
        EXPECT_EQ(s.PlayerData, nullptr) << "nothing made a record up";
        EXPECT_EQ(s.QuorelGold(), 0);
        EXPECT_TRUE(log.Contains("no player loaded")) << cleared;
    }
}

} // namespace
