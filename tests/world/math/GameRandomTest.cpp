// The game's generator from a known state, its ranged draws, the destiny index and the destiny lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/tables/TableKeyNotFound.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "tests/support/WorldTestSupport.h"
#include "world/math/GameRandomManager.h"
#include "world/math/RandomSource.h"

namespace {

TEST(GameRandom, TheSequenceFromStateZero) {
    GameRandom random(0);
    EXPECT_EQ(random.Next(), 0u);
    EXPECT_EQ(random.State(), 12345);
    EXPECT_EQ(random.Next(), 21468u);
    EXPECT_EQ(random.State(), 13622895711870);
    // A negative state still gives a 15-bit output.
    GameRandom negative(-1);
    for (int i = 0; i < 1000; ++i) EXPECT_LE(negative.Next(), 32767u);
}

TEST(GameRandom, DestinyIndexStaysWithinTheTableForEveryOffset) {
    const struct {
        int64_t pid;
        int64_t saveCount;
        int32_t offset;
        int32_t index;
    } cases[] = {
        {7001, 55, 0, 7058},
        {7001, 56, 0, 7059},        // one more record moves the index by one
        {17001, 55, 0, 7058},       // the player id counts mod 10000
        {9999, 0, 0, 1},            // 10000 wraps to index 1
        {9998, 0, 0, 10000},
        {0, 0, -1, 1},              // a sum of 0 gives index 1
        {0, 0, -2, 10000},          // a negative sum never gives a negative index
        {0, 0, -20001, 1},
        {7001, 0x100000037, 0, 7058}, // the save count is taken in 32 bits
        {7001, 0x7FFFFFFF, 0x7FFFFFFF, 4297}, // 4294974296 mod 10000 + 1: no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameRandomManager::DestinyIndex(c.pid, c.saveCount, c.offset), c.index)
            << c.pid << " " << c.saveCount << " " << c.offset;
}

TEST(SeededRandomSource, ASeedGivesTheSameDrawsInRange) {
    SeededRandomSource a(42), b(42), c(43);
    std::vector<int32_t> fromA, fromB, fromC;
    for (int i = 0; i < 200; ++i) {
        fromA.push_back(a.Range(0, 10000));
        fromB.push_back(b.Range(0, 10000));
        fromC.push_back(c.Range(0, 10000));
        EXPECT_GE(fromA.back(), 0);
        EXPECT_LT(fromA.back(), 10000);
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(a.Range(-3, -2), -3);
    const int32_t wide = a.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

class DestinyLookup : public world_test::WorldTablesTest {};

TEST_F(DestinyLookup, TheValueBelongsToThePlayersNextActionAndMovesWithTheSaveCount) {
    Store();
    // The destiny table answers for the player the store holds, as the shell wires it.
    GameRandomManager& random = GameRandomManager::Create({.seed = 0, .player = [] {
        const UserManager& store = UserManager::Instance();
        return store.PlayerData
                   ? std::optional<DestinyPlayer>(DestinyPlayer{store.PlayerData->pid, store.PlayerData->save_count})
                   : std::nullopt;
    }});
    EXPECT_EQ(random.GetDestinyRandom(0), 9546);
    EXPECT_EQ(random.GetDestinyRandom(0), 9546) << "no record made: the same value";
    EXPECT_EQ(random.GetDestinyRandom(2), 12);
    UserManager::Instance().SetLastRecordCount(56);
    EXPECT_EQ(random.GetDestinyRandom(0), 5435);
    EXPECT_THROW(random.GetDestinyRandom(100), TableKeyNotFound) << "a row the table lacks";

    EXPECT_EQ(random.GetRandom(5, 0), 5) << "state 0: the first output is 0";
    const int32_t drawn = random.GetRandom(0, 3);
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 3);

    UserManager::Instance().PlayerData.reset();
    EXPECT_THROW(random.GetDestinyRandom(0), std::logic_error);
}

} // namespace
