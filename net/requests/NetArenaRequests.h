// The arena requests: rank pages, the player's own rank, the opponents on offer, battle results and history.
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetSocialData.h"
#include "net/requests/NetRequest.h"

/// The latest fights the player took part in, as attacker or defender.
class NetGetArenaHistoryList : public NetRequest<NetGetArenaHistoryList> {
public:
    static constexpr const char* Name = "getArenaHistoryList";
    static constexpr const char* RoutePrefix = "connector.arenaHistoryHandler.";

    int32_t resultCode = 0;
    std::vector<NetArenaHistoryData> list;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("list", list);
    }
};

/// One page of the arena ranking (pages from 1); every reply is read (it carries no result code).
class NetGetArenaRankList : public NetRequest<NetGetArenaRankList> {
public:
    static constexpr const char* Name = "getArenaRankList";
    static constexpr const char* RoutePrefix = "center.arenaHandler.";

    std::vector<NetArenaRankData> list;
    int32_t page = 0;
    int32_t totalPage = 0;

    /// Sends {"page", "countPerPage"}.
    void Send(int32_t in_page, int32_t in_countPerPage, Callback callback) {
        SendBody(std::move(callback), {{"page", in_page}, {"countPerPage", in_countPerPage}});
    }
    template <class V>
    void Fields(V& v) {
        v.List("list", list);
        v.Int32("page", page);
        v.Int32("totalPage", totalPage);
    }
};

/// The opponents on offer as four lists read one by one: entry i of each names the same opponent, but a
/// reader must not take their lengths to be equal.
class NetGetArenaTargetList : public NetRequest<NetGetArenaTargetList> {
public:
    static constexpr const char* Name = "getArenaTargetList";
    static constexpr const char* RoutePrefix = "center.arenaHandler.";

    int32_t resultCode = 0;
    std::vector<int32_t> rankingList;
    std::vector<int32_t> scoreList;
    std::vector<int64_t> battlePointList;
    std::vector<NetPlayerSnapshotData> playerSnapshotList;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Int32List("rankingList", rankingList);
        v.Int32List("scoreList", scoreList);
        v.Int64List("battlePointList", battlePointList);
        v.List("playerSnapshotList", playerSnapshotList);
    }
};

/// The player's own rank, score and arena copy; `playerSnapshot` keeps an earlier use's record after a failure.
class NetGetMyArenaRankingAndScore : public NetRequest<NetGetMyArenaRankingAndScore> {
public:
    static constexpr const char* Name = "getMyArenaRankingAndScore";
    static constexpr const char* RoutePrefix = "center.arenaHandler.";

    int32_t resultCode = 0;
    int32_t ranking = 0;
    int32_t score = 0;
    NetPlayerSnapshotData playerSnapshot;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Int32("ranking", ranking);
        v.Int32("score", score);
        v.Record("playerSnapshot", playerSnapshot);
    }
};

/// The reply of an arena result: the player's new rank row, ranking and diamonds; `arenaRankData` keeps an
/// earlier use's record after a failure.
template <class Self>
class NetArenaResult : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "center.arenaHandler.";

    int32_t resultCode = 0;
    NetArenaRankData arenaRankData;
    int32_t updatedRanking = 0;
    int64_t updatedDiamond = 0;

    template <class V>
    void Fields(V& v) {
        v.Record("arenaRankData", arenaRankData);
        v.Int32("updatedRanking", updatedRanking);
        v.Int64("updatedDiamond", updatedDiamond);
    }
};

/// The outcome of a battle against another player's copy (winFlag 1 won, 0 lost).
class NetSubmitArenaBattleResult : public NetArenaResult<NetSubmitArenaBattleResult> {
public:
    static constexpr const char* Name = "submitArenaBattleResult";
    /// Sends {"targetPid", "winFlag", "arenaBattleCount", "myBattlePoint"}.
    void Send(int64_t in_targetPid, int32_t in_winFlag, int32_t in_arenaBattleCount, int64_t in_myBattlePoint,
              Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid},
                                       {"winFlag", in_winFlag},
                                       {"arenaBattleCount", in_arenaBattleCount},
                                       {"myBattlePoint", in_myBattlePoint}});
    }
};

/// The outcome of a battle against the server's stand-in opponent.
class NetSubmitArenaNPCBattleResult : public NetArenaResult<NetSubmitArenaNPCBattleResult> {
public:
    static constexpr const char* Name = "submitArenaNPCBattleResult";
    /// Sends {"winFlag", "arenaBattleCount", "myBattlePoint"}.
    void Send(int32_t in_winFlag, int32_t in_arenaBattleCount, int64_t in_myBattlePoint, Callback callback) {
        SendBody(std::move(callback), {{"winFlag", in_winFlag},
                                       {"arenaBattleCount", in_arenaBattleCount},
                                       {"myBattlePoint", in_myBattlePoint}});
    }
};
