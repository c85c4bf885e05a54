// UiFriendPopupWindow: the player's friends with their greeted marks, the greeting of all, and the way to friend
// management.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class RectTransform;
class ScrollRect;
} // namespace engine
class FriendPlayerData;
class NetListFriend;
class UiPage;
class UiPlayerFriendSlot;

/// Its template carries the state objects "stateLoading", "stateEmpty", "stateNormal", the list "_scrollFriendList",
/// "_labelFriendCount", "_labelFriendPoint", the page control "_friendPage", the body "_bodyRectTransform" and the
/// buttons "buttonAddFriend", "buttonAllHeart" and "buttonClose".
class UiFriendPopupWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { LOADING = 0, EMPTY = 1, NORMAL = 2 };
    static constexpr std::string_view PACKET_SEND_TIMER = "UpdatedFriendList";
    static constexpr std::string_view PLAYER_SLOT_NAME = "UiPlayerFriendSlot";
    static constexpr std::string_view COUNT_FORMAT = "( {0} / {1} )";
    static constexpr float SLOT_HEIGHT = 155;

    /// Base open, loading, and the list asked for at most once per 30 seconds.
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetState(STATE_TYPE state);
    void InitializeFriendList();
    void RequestFriendList();
    /// The friends of the current page, from the friend state.
    void RefreshFriendList();
    void SetFriendCount(int count);
    void SpawnPlayerSlot(const FriendPlayerData& data);
    void ClearPlayerSlot();
    /// After a greeting: every slot shows the greeted mark and the points show the store's.
    void RefreshFriendPoint();
    void RefreshPage(int page);
    void OnChangePage(int page) { RefreshPage(page); }
    void OnReceiveFriendList(NetListFriend& reply);
    /// Opens friend management; closing it shows the stored friends again.
    void OnClickAddFriend();
    void OnClickAllHeart();

    /// A friend greeted at most 24 hours before `now` shows the greeted mark.
    static bool IsGreetedRecently(DateTime lastGreet, DateTime now);
    /// Pages of `count` entries at `perPage` a page: at least 1.
    static int PageCount(int count, int perPage);

    STATE_TYPE CurrentState() const { return _state; }
    int PerPageSlotCount() const { return _perPageSlotCount; }
    const std::vector<engine::Ref<UiPlayerFriendSlot>>& Slots() const { return _slotInstances; }
    engine::Label* CountLabel() const { return _labelFriendCount.Get(); }
    engine::Label* PointLabel() const { return _labelFriendPoint.Get(); }
    UiPage* Page() const { return _friendPage.Get(); }

protected:
    void OnCreate() override;

private:
    /// The store's friend points on the points label.
    void ShowFriendPoint();

    engine::Ref<engine::SceneObject> _stateInstance[3];
    std::vector<engine::Ref<UiPlayerFriendSlot>> _slotInstances;
    engine::Ref<engine::ScrollRect> _scrollFriendList;
    engine::Ref<engine::Label> _labelFriendCount;
    engine::Ref<engine::Label> _labelFriendPoint;
    engine::Ref<UiPage> _friendPage;
    engine::Ref<engine::RectTransform> _bodyRectTransform;
    int _perPageSlotCount = -1;
    bool _isInitilzed = false;
    int _page = 1;
    STATE_TYPE _state = STATE_TYPE::LOADING;
};
