// The login road's requests against the development server: enter, an empty player list, a created player,
// its load and snapshot, the bound platforms, the free draws and the ping; a second enter finds the player.
#include <gtest/gtest.h>

#include "RequestSessionSupport.h"
#include "net/client/Crypt.h"
#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetGetFullPlayerData.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"
#include "net/requests/NetLoadPlayer.h"
#include "net/requests/NetPing.h"

namespace {

/// What an enter reply said.
struct Entered {
    // Stays -1 when the enter callback never ran, so the tests' checks for 1 or 102 fail instead
    // of passing on a default.
    int32_t resultCode = -1;
    int64_t uid = 0;
    std::string pw;
    int64_t lastPid = 0;
    DateTime serverDate;
};

// The base SetUp connects the client but enters no account, so each test starts before login; the
// refusal test relies on that for its first call.
class LoginRequests : public RequestSession {
protected:
    /// "enter" with the login token "5|pw|uid|udid" and the fixed device fields.
    Entered Enter(int64_t uid, const std::string& pw, int64_t udid) {
        Entered copy;
        // The password goes before the uid here, the reverse of the parameter order. Enter(0, "",
        // 0) gives "5||0|0", which asks for a new guest; a later login with udid 77 gives
        // "5|pw|uid|77".
        const std::string token = Crypt::EncryptAES("5|" + pw + "|" + std::to_string(uid) + "|" + std::to_string(udid));
        // Call steps frames until the callback has run. The fields are copied out inside it
        // because the request object goes back to its pool afterwards. EXPECT is used since
        // gtest's ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE(Call<NetEnter>(
            [&](NetEnter& r) {
                copy.resultCode = r.resultCode;
                copy.uid = r.uid;
                copy.pw = r.pw;
                copy.lastPid = r.lastPid;
                copy.serverDate = r.serverDate;
            },
            100, token, 2, 12, 1));
        return copy;
    }
};

TEST_F(LoginRequests, ANewAccountCreatesLoadsAndSnapshotsItsPlayer) {
    const Entered guest = Enter(0, "", 0);
    ASSERT_EQ(guest.resultCode, 1);
    EXPECT_GT(guest.uid, 0);
    EXPECT_FALSE(guest.pw.empty());
    EXPECT_EQ(guest.lastPid, 0);
    EXPECT_GT(guest.serverDate.Year(), 2000) << "the server's date text is read";

    // A start value other than 0, so the zero expected below can only come from the reply.
    size_t players = 99;
    ASSERT_TRUE(Call<NetListMyPlayers>([&](NetListMyPlayers& r) {
        EXPECT_EQ(r.resultCode, 1);
        players = r.playerList.size();
    }));
    EXPECT_EQ(players, 0u);

    int64_t pid = 0;
    size_t worn = 0;
    ASSERT_TRUE(Call<NetCreatePlayer>(
        [&](NetCreatePlayer& r) {
            // A failed ASSERT leaves only this lambda, not the test. pid then stays 0, and the
            // check on pid after the call stops the test.
            ASSERT_EQ(r.resultCode, 1) << r.netError;
            pid = r.player.pid;
            worn = r.equipmentList.size();
            EXPECT_EQ(r.player.name, "무명의용사");
            EXPECT_EQ(r.player.job, 2);
            EXPECT_EQ(r.player.gender, 1);
        },
        "무명의용사", 2, 1, 2, 3, 5));
    ASSERT_GT(pid, 0);
    EXPECT_GE(worn, 1u) << "a new player wears its first weapon";

    int32_t loaded = -1;
    // The player must be loaded before its full data is asked for; without this step the server
    // answers 63, as the refusal test shows.
    ASSERT_TRUE(Call<NetLoadPlayer>([&](NetLoadPlayer& r) { loaded = r.resultCode; }, pid, int64_t{77}));
    EXPECT_EQ(loaded, 1);

    ASSERT_TRUE(Call<NetGetFullPlayerData>([&](NetGetFullPlayerData& r) {
        ASSERT_EQ(r.resultCode, 1) << r.netError;
        EXPECT_EQ(r.player.pid, pid);
        EXPECT_EQ(r.player.save_count, 0);
        EXPECT_FALSE(r.equipmentList.empty());
        EXPECT_FALSE(r.skillList.empty()) << "the job's potions";
        // Two values are accepted, a daily quest record with no player yet (0) or this player's,
        // hence the comparison folded into a bool.
        EXPECT_EQ(r.dailyQuest.pid == 0 || r.dailyQuest.pid == pid, true);
    }));

    ASSERT_TRUE(Call<NetListPlatformBindType>([&](NetListPlatformBindType& r) {
        EXPECT_EQ(r.resultCode, 1);
        EXPECT_TRUE(r.platformTypeList.empty()) << "a guest account has no outside login bound";
    }));
    bool counted = false;
    ASSERT_TRUE(Call<NetGetFreeGachaCount>([&](NetGetFreeGachaCount& r) { counted = !r.Failed(); }));
    EXPECT_TRUE(counted);

    // Sent without a callback and without stepping a frame, so the next check requires the ping to
    // be back in its pool as soon as Send returns.
    NetPing::Take()->Send(10000);
    EXPECT_EQ(Pool().UsedCount<NetPing>(), 0u);

    // Every object went back to its pool once.
    EXPECT_EQ(Pool().UsedCount<NetEnter>() + Pool().UsedCount<NetListMyPlayers>() + Pool().UsedCount<NetCreatePlayer>() +
                  Pool().UsedCount<NetLoadPlayer>() + Pool().UsedCount<NetGetFullPlayerData>() +
                  Pool().UsedCount<NetListPlatformBindType>() + Pool().UsedCount<NetGetFreeGachaCount>(),
              0u);

    // A second login of the account finds its player, listed and as the last one loaded.
    const Entered again = Enter(guest.uid, guest.pw, 77);
    ASSERT_EQ(again.resultCode, 1);
    EXPECT_EQ(again.uid, guest.uid);
    EXPECT_EQ(again.lastPid, pid);
    ASSERT_TRUE(Call<NetListMyPlayers>([&](NetListMyPlayers& r) {
        // An ASSERT, because the next line indexes the first entry and must not run on an empty
        // list.
        ASSERT_EQ(r.playerList.size(), 1u);
        EXPECT_EQ(r.playerList[0].pid, pid);
        EXPECT_FALSE(r.equipmentList.empty());
    }));
}

TEST_F(LoginRequests, RefusalsReachTheSenderWithTheServersCode) {
    // One variable serves each call below. The ASSERT_TRUE around a call proves its callback wrote
    // a fresh code, so a value left from the step before cannot satisfy a check.
    int32_t code = -1;
    ASSERT_TRUE(Call<NetListMyPlayers>([&](NetListMyPlayers& r) { code = r.resultCode; }));
    EXPECT_EQ(code, 50) << "ERR_NO_UID before enter";
    const Entered guest = Enter(0, "", 0);
    ASSERT_EQ(guest.resultCode, 1);
    ASSERT_TRUE(Call<NetGetFullPlayerData>([&](NetGetFullPlayerData& r) { code = r.resultCode; }));
    EXPECT_EQ(code, 63) << "ERR_DATA_NOT_LOADED before loadPlayer";
    ASSERT_TRUE(Call<NetLoadPlayer>([&](NetLoadPlayer& r) { code = r.resultCode; }, int64_t{123456789}, int64_t{0}));
    EXPECT_EQ(code, 104) << "ERR_NOT_EXIST_PLAYER for a player of no account of ours";
    // Job 7 is the bad argument. Only "not 1" is required, so the test does not depend on which
    // refusal code the server picks.
    ASSERT_TRUE(Call<NetCreatePlayer>([&](NetCreatePlayer& r) { code = r.resultCode; }, "무명의용사", 7, 0, 2, 3, 5));
    EXPECT_NE(code, 1) << "a job the game does not have";
    // The uid is real and just the password differs by one added letter, so the refusal comes from
    // the pair not matching.
    EXPECT_EQ(Enter(guest.uid, guest.pw + "x", 0).resultCode, 102) << "ERR_NOT_EXIST_USER for a wrong password";
}

} // namespace
