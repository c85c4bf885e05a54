// UiArenaRankPopupWindow: the arena screen: the player's own rank, today's record, the ranking ten a page, and
// the ways to the shop, the rewards, the history and the opponents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class ScrollRect;
class SpawnPool;
} // namespace engine
class NetGetArenaHistoryList;
class NetGetArenaRankList;
class NetGetMyArenaRankingAndScore;
class UiArenaRankSlot;
class UiPage;
struct NetArenaRankData;

/// Its template carries the own row "myRankSlot", the page selector "pageHandler", "lbWinRate", the list
/// "scrollRect" and the buttons "buttonShop", "buttonReward", "buttonTry", "buttonHistory" and "buttonClose".
class UiArenaRankPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view TITLE = "결투장";
    static constexpr std::string_view RANK_SLOT_NAME = "UiArenaRankSlot";
    static constexpr std::string_view WIN_RATE_FORMAT = "{0} 전 {1}승 {2} 패";
    static constexpr int PAGE_COUNT = 10;
    static constexpr float PAGE_LOCK_SECONDS = 0.5f;

    /// Shows the diamond header, asks for the own rank, ranking page 1 and today's fights, and shows the record.
    void Open() override;
    using UiBaseWindow::Open;
    /// Clears the ranking rows and ends a running page lock.
    void Quit() override;
    void OnDisplay(bool isActive) override;
    /// Asks for ranking page 1.
    void RefreshRankData();
    /// The own row from a battle result.
    void UpdatePlayerData(const NetArenaRankData& rankData, int rank);
    /// Counts a won battle and shows the record again.
    void UpdateWinRate(bool isWin);
    void OnChangePage(int page);

    void OnClickShopButton();
    void OnClickRewardButton();
    void OnClickArenaTry();
    void OnClickArenaHistory();

    // Replies.
    void OnReceiveArenaMyRank(NetGetMyArenaRankingAndScore& reply);
    void OnReceiveArenaRankList(NetGetArenaRankList& reply);
    /// Today's wins are counted from the server's list of fights, so the record stays right after a reload.
    void OnReceiveArenaHistory(NetGetArenaHistoryList& reply);

    UiArenaRankSlot* MyRankSlot() const { return _myRankSlot.Get(); }
    UiPage* PageHandler() const { return _pageHandler.Get(); }
    const std::vector<engine::Ref<UiArenaRankSlot>>& Rows() const { return _rankSlots; }
    std::string WinRateText() const;
    bool IsPageLocked() const { return _cachedRefreshList.has_value(); }

protected:
    void OnCreate() override;

private:
    void RefreshPlayerData();
    void RefreshWinRate();
    void SendRankPage(int page);
    void ClearRankSlots();
    void EndPageLock();
    engine::Routine PageLock();

    int _tortalWinCount = 0;
    std::optional<engine::RoutineHandle> _cachedRefreshList;
    engine::Ref<UiArenaRankSlot> _myRankSlot;
    engine::Ref<UiPage> _pageHandler;
    engine::Ref<engine::Label> _lbWinRate;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::vector<engine::Ref<UiArenaRankSlot>> _rankSlots;
};
