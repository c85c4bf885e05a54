// UiGuildOverviewWindow: the player's guild (mark, name, greeting, count, members) and its context menu; with the
// member list, its rows and their data, which the member management popup shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "player/extensions/ExtensionsText.h"
#include "records/NetSocialData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Image;
class Label;
} // namespace engine
class NetGetGuildData;

/// One member of a member list. The name is another player's text, kept as plain text.
class UiGuildPlayerCellData : public UiBaseCellData {
public:
    std::optional<NetPlayerOverviewData> OverViewData;
    void ClearData() override { OverViewData.reset(); }
};

/// A member list whose rows come from one template node (the setting "_guildPlayerCellView"), each of the
/// template's height. Rows fill when made for an index and again when they become visible, and drop their data
/// when hidden or recycled.
class UiGuildMemberListController : public BaseCellController {
public:
    void Initialized() override;
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    float GetCellSize(int dataIndex) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;
    /// Appends a row for `member`.
    void AddPlayerOverviewData(const NetPlayerOverviewData& member);
    /// The member of row `index`, or null.
    const NetPlayerOverviewData* Member(int index) const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    /// Gives a view its row's data and refreshes it (null data: the row is dropped).
    virtual void Fill(engine::RecyclingCellView& view, UiGuildPlayerCellData* data);

    engine::SpawnTemplatePtr _guildPlayerCellView;
    float _templateHeight = 0;
};

/// The overview's rows, in role order (master, sub-masters, members), then by name.
class UiGuildPlayerListCellController : public UiGuildMemberListController {
public:
    void SortGuild();
};

/// A member row ("_lbPlayerName", "_lbLevel", "_lbLastConnectTime", state objects "stateNormal", "stateSubMaster",
/// "stateLeader").
class UiGuildPlayerCellView : public BaseCellView {
public:
    enum class SLOT_STATE : int32_t { NORMAL = 0, SUBMASTER = 1, LEADER = 2 };

    void SetData(UiGuildPlayerCellData* data);
    void ClearSlot() { _playerData = nullptr; }
    void RefreshCellView() override;
    void SetName(std::string_view name);
    void SetLevel(int level);
    void SetConnectTime(DateTime lastLogin);
    void SetState(SLOT_STATE state);

    engine::Label* NameLabel() const { return _lbPlayerName.Get(); }
    engine::Label* ConnectLabel() const { return _lbLastConnectTime.Get(); }
    engine::SceneObject* StateObject(SLOT_STATE state) const { return _stateInstances[static_cast<int>(state)].Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbPlayerName;
    engine::Ref<engine::Label> _lbLevel;
    engine::Ref<engine::Label> _lbLastConnectTime;
    engine::Ref<engine::SceneObject> _stateInstances[3];
    UiGuildPlayerCellData* _playerData = nullptr;
};

/// Its template carries "_controller", "_imageGuildMark", "_lbGuildName", "_lbGuildGreetMessage", "_lbGuildCount",
/// the state objects "stateNone", "stateNormal", "stateManager" and the menu button "buttonManagement".
class UiGuildOverviewWindow : public UiBaseWindow {
public:
    enum class USER_ROLE_STATE : int32_t { NONE = 0, Normal = 1, MANAGER = 2 };
    static constexpr std::string_view COUNT_FORMAT = "{0}/{1} 명";
    static constexpr std::string_view MODIFY_TEXT = "길드 소개 수정";
    static constexpr std::string_view MANAGE_TEXT = "길드원 관리";
    static constexpr std::string_view BREAK_UP_TEXT = "길드 해체하기";
    static constexpr std::string_view LEAVE_TEXT = "길드 나가기";
    static constexpr std::string_view BREAK_UP_QUESTION = "정말 해체하겠습니까?";
    static constexpr std::string_view LEAVE_QUESTION = "정말 길드를 탈퇴하시겠습니까?";

    /// Base open and the guild asked for (the player's own unless SetGuildId chose another).
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit; the next opening shows the player's own guild.
    void Quit() override;
    void InitilizeGuildData();
    void SetGuildId(int64_t guildId) { _currentGuildid = guildId; }
    /// From the stored guild and members (the popups' quit callback).
    void Refresh();
    void SetGuildData(const NetGuildData& data);
    void SetGuildMemberList(const std::vector<NetPlayerOverviewData>& members);
    void SetState(USER_ROLE_STATE state);
    /// The context menu of the player's role.
    void OnClickManagement();
    void OnClickGuildQuit();
    void OnClickModifyGuild();
    void OnClickManagementContext();
    void OnClickBreakUp();
    void CheckLeaveGuild(bool isOk);
    void OnReceiveGetGuildData(NetGetGuildData& reply);

    /// The context entries a player of `role` sees in a guild of `memberCount` members, in order.
    static std::vector<std::string_view> MenuEntries(GUILD_ROLE role, size_t memberCount);

    USER_ROLE_STATE CurrentState() const { return _currentState; }
    UiGuildPlayerListCellController* Controller() const { return _controller.Get(); }
    engine::Label* NameLabel() const { return _lbGuildName.Get(); }
    engine::Label* GreetingLabel() const { return _lbGuildGreetMessage.Get(); }
    engine::Label* CountLabel() const { return _lbGuildCount.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiGuildPlayerListCellController> _controller;
    engine::Ref<engine::Image> _imageGuildMark;
    engine::Ref<engine::Label> _lbGuildName;
    engine::Ref<engine::Label> _lbGuildGreetMessage;
    engine::Ref<engine::Label> _lbGuildCount;
    engine::Ref<engine::SceneObject> _stateInstances[3];
    USER_ROLE_STATE _currentState = USER_ROLE_STATE::NONE;
    int64_t _currentGuildid = 0;
    std::optional<NetGuildData> _cachedGuildData;
};
