// Friend management: the popup with its three tabs (search and request, received requests, friends) and the slots
// of the last two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/ResultCode.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "records/NetSocialData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/UiPlayerSlot.h"

namespace engine {
class Button;
class InputField;
class ScrollRect;
} // namespace engine
class FriendPlayerData;
class NetGetPlayerOverviewByName;
class UiPage;

/// A received request: approve ("_approveButton") and reject ("_rejectButton").
class UiFriendRequestSlot : public UiPlayerSlot {
public:
    engine::Button* GetApproveButton() const { return _approveButton.Get(); }
    engine::Button* GetRejectButton() const { return _rejectButton.Get(); }
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Button> _approveButton;
    engine::Ref<engine::Button> _rejectButton;
};

/// A friend that can be removed ("_rejectButton").
class UiFriendRemoveSlot : public UiPlayerSlot {
public:
    engine::Button* GetRejectButton() const { return _rejectButton.Get(); }
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Button> _rejectButton;
};

/// The search tab ("_inputFieldName", "_pageHandler", "_scrollRect", states "stateNone" and "stateNormal",
/// "buttonSearch"): pages of 4 players found by name, each with a request button; at most one page request per
/// half second.
class UiFriendInviteWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { NONE = 0, NORMAL = 1 };
    static constexpr std::string_view PLAYER_SLOT_NAME = "UiPlayerSlot";
    static constexpr int PER_PAGE = 4;
    static constexpr float LIMIT_DLEAY_PACKET = 0.5f;
    static constexpr std::string_view INVALID_NAME_TEXT = "올바르지 않은 닉네임입니다.";

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetState(STATE_TYPE state);
    void SpawnPlayerSlot(const NetPlayerOverviewData& player);
    void DespawnPlayerSlot();
    /// Refused locally for a friend or a pending request either way.
    void SendRequestFriend(int64_t pid);
    static void SetErrorMessage(RESULT_CODE code);
    void OnChangePage(int page);
    void OnClickSearch();
    void OnReceiveGetPlayer(NetGetPlayerOverviewByName& reply);
    void OnReceiveRequestFriend(RESULT_CODE code);

    const std::vector<engine::Ref<UiPlayerSearchSlot>>& Slots() const { return _slots; }
    engine::InputField* NameInput() const { return _inputFieldName.Get(); }
    UiPage* Page() const { return _pageHandler.Get(); }
    bool PageLocked() const { return _pageLocked; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    engine::Routine PageLock();
    void StopPageLock();
    void Search(int page);

    engine::Ref<engine::InputField> _inputFieldName;
    engine::Ref<UiPage> _pageHandler;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::SceneObject> _stateInstances[2];
    std::vector<engine::Ref<UiPlayerSearchSlot>> _slots;
    std::string _playerName;
    engine::RoutineHandle _cachedRefreshList;
    bool _pageLocked = false;
};

/// The received requests tab and the friends tab, twins: the ids of the list sorted oldest first, pages of 4.
/// `Requests` true lists received requests (approve, reject) and returns to page 1 after a change; false lists
/// friends (remove) and keeps the page, or the new last page.
class UiFriendListTabWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { NONE = 0, NORMAL = 1 };
    static constexpr int PER_PAGE = 4;

    void Open() override;
    using UiBaseWindow::Open;
    void InitilizeFriendList();
    void Refersh(bool isChange);
    void SetPage(int page);
    void ClearPlayerSlot();
    void OnChangePage(int page) { SetPage(page); }
    void OnReceiveChange(RESULT_CODE code);
    void SetState(STATE_TYPE state);

    const std::vector<int64_t>& Pids() const { return _requestedPid; }
    const std::vector<engine::Ref<UiPlayerSlot>>& Slots() const { return _slots; }
    UiPage* Page() const { return _pageHandler.Get(); }
    STATE_TYPE CurrentState() const { return _state; }

protected:
    void OnCreate() override;
    virtual bool ListsRequests() const = 0;
    virtual std::string_view SlotName() const = 0;
    /// Spawns the slot of `data` and wires its buttons.
    virtual UiPlayerSlot* AddPlayerSlot(const FriendPlayerData& data, engine::Transform* parent) = 0;

private:
    engine::Ref<UiPage> _pageHandler;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::SceneObject> _stateInstances[2];
    std::vector<int64_t> _requestedPid;
    std::vector<engine::Ref<UiPlayerSlot>> _slots;
    STATE_TYPE _state = STATE_TYPE::NONE;
};

/// Received requests: approve sends "requestFriend", reject "rejectFriend"; OK returns to page 1.
class UiFriendRequestWindow : public UiFriendListTabWindow {
protected:
    bool ListsRequests() const override { return true; }
    std::string_view SlotName() const override { return "UiFriendRequestSlot"; }
    UiPlayerSlot* AddPlayerSlot(const FriendPlayerData& data, engine::Transform* parent) override;
};

/// Friends: removing asks nothing; OK keeps the page, or the new last page.
class UiFriendRemoveWindow : public UiFriendListTabWindow {
public:
    static constexpr std::string_view REMOVED_TEXT = "친구를 삭제했습니다.";
    void SendRejectFriend(int64_t pid);

protected:
    bool ListsRequests() const override { return false; }
    std::string_view SlotName() const override { return "UiFriendRemoveSlot"; }
    UiPlayerSlot* AddPlayerSlot(const FriendPlayerData& data, engine::Transform* parent) override;
};

/// Its template carries the tab windows "_uiFriendInviteWindow", "_uiFriendRequestWindow", "_uiFriendRemoveWindow",
/// the tab buttons "buttonTab0".."buttonTab2" and "buttonClose". It always opens on the search tab.
class UiFriendManagementPopupWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { Invite = 0, Request = 1, Remove = 2, MAX = 3 };

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabMenu(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    TAB_TYPE CurrentTab() const { return _currentTabType; }
    UiFriendInviteWindow* InviteWindow() const { return _uiFriendInviteWindow.Get(); }
    UiFriendRequestWindow* RequestWindow() const { return _uiFriendRequestWindow.Get(); }
    UiFriendRemoveWindow* RemoveWindow() const { return _uiFriendRemoveWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiFriendInviteWindow> _uiFriendInviteWindow;
    engine::Ref<UiFriendRequestWindow> _uiFriendRequestWindow;
    engine::Ref<UiFriendRemoveWindow> _uiFriendRemoveWindow;
    engine::Ref<engine::SceneObject> _tabMarks[3];
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
