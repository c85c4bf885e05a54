// UiArenaTryPopupWindow: the opponents on offer, ten a page, with the price of the next battle, and the start of
// the arena battle against the chosen one.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "player/social/ArenaPlayerData.h"
#include "records/NetSocialData.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class ScrollRect;
class SpawnPool;
} // namespace engine
class NetGetArenaTargetList;
class UiArenaTrySlot;
class UiPage;

/// Its template carries the page selector "pageHandler", the list "scrollRect" and "buttonClose".
class UiArenaTryPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view TRY_SLOT_NAME = "UiArenaTrySlot";
    static constexpr std::string_view SHORT_TEXT = " 가 모자랍니다.";
    static constexpr std::string_view CONFIRM_TEXT = " 가 소모됩니다.\n 진행하시겠습니까?";
    static constexpr int PAGE_COUNT = 10;

    /// Asks for the opponents.
    void Open() override;
    using UiBaseWindow::Open;
    /// Drops the opponents and their rows.
    void Quit() override;
    void OnChangePage(int page);
    void OnReceiveGetArenaTargetList(NetGetArenaTargetList& reply);
    /// Refuses a battle the player cannot pay with a toast, asks before a paid one, starts a free one at once.
    void SendTryBattle(const ArenaPlayerData& opponent);
    /// Quits both arena windows and starts the battle against the kept copy of `pid`; without one, refuses.
    bool SetArenaBattle(int64_t pid);

    const std::vector<ArenaPlayerData>& Opponents() const { return _playerDataInstances; }
    /// The rows of the page on screen, top first.
    std::vector<UiArenaTrySlot*> Rows() const;
    UiPage* PageHandler() const { return _pageHandler.Get(); }
    /// Pages for `count` opponents: one at least, and no empty last page.
    static int PageCount(int count);

protected:
    void OnCreate() override;

private:
    void SetPage(int page);
    void ClearRows();

    std::vector<ArenaPlayerData> _playerDataInstances;
    std::vector<NetPlayerSnapshotData> _playerSnapshotDatas;
    std::vector<engine::Ref<UiArenaTrySlot>> _slotInstances;
    engine::Ref<UiPage> _pageHandler;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _scrollRect;
};
