// NetGetFullPlayerData: the request "getFullPlayerData": the loaded player's whole state, the snapshot.
#pragma once

#include "records/NetFullPlayerData.h"
#include "net/requests/NetRequest.h"

/// The reply fields are those of NetFullPlayerData, which the player data store adopts (moving the lists out;
/// the next use starts with empty lists). A successful reply without its "player" record is unreadable: a
/// snapshot without the player row must never replace the player's state.
class NetGetFullPlayerData : public NetRequest<NetGetFullPlayerData>, public NetFullPlayerData {
public:
    static constexpr const char* Name = "getFullPlayerData";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.RequiredRecord("player", player);
        v.List("itemList", itemList);
        v.List("equipmentList", equipmentList);
        v.List("costumeList", costumeList);
        v.List("tokenList", tokenList);
        v.List("skillList", skillList);
        v.List("masteryList", masteryList);
        v.List("stageClearList", stageClearList);
        v.List("questList", questList);
        v.List("benefitList", benefitList);
        v.List("battlePassList", battlePassList);
        v.List("portraitList", portraitList);
        v.List("borderList", borderList);
        v.List("monsterCardList", monsterCardList);
        v.List("collectionList", collectionList);
        v.List("itemAssembleList", itemAssembleList);
        v.List("playHistoryList", playHistoryList);
        v.Record("dailyQuest", dailyQuest);
        v.Record("weeklyQuest", weeklyQuest);
    }
};
