// Guild member management: the management popup with its manage rows, and the appoint and ban popups.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/enums/ResultCode.h"
#include "engine/base/Object.h"
#include "records/NetSocialData.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/widgets/BaseCellView.h"

class UiPlayerSlot;

/// The management popup's rows: the members in the stored order.
class UiGuildPlayerListManageCellController : public UiGuildMemberListController {
public:
    /// Rebuilds the rows from the stored members.
    void Refresh();

protected:
    void Fill(engine::RecyclingCellView& view, UiGuildPlayerCellData* data) override;
};

/// A manage row ("_lbPlayerName", "_lbLevel", "_lbLastConnectTime", state objects "stateNone" and "stateManageable",
/// the buttons "_appointButton" and "_banButton").
class UiGuildPlayerManagerCellView : public BaseCellView {
public:
    enum class STATE_TYPE : int32_t { NONE = 0, MANAGEABLE = 1 };

    void SetData(UiGuildPlayerCellData* data);
    void ClearSlot();
    void SetAddRefreshEvent(std::function<void()> callback) { RefershEvent = std::move(callback); }
    void SetRemoveRefreshEvent() { RefershEvent = nullptr; }
    void Refresh() { if (auto event = RefershEvent) event(); }
    void RefreshCellView() override;
    void SetState(STATE_TYPE state);
    void OnClickApprovePlayer();
    void OnClickBanPlayer();

    /// Whether the row shows the appoint and ban buttons.
    bool ShowsControls() const;
    const NetPlayerOverviewData* Member() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Label> _lbPlayerName;
    engine::Ref<engine::Label> _lbLevel;
    engine::Ref<engine::Label> _lbLastConnectTime;
    engine::Ref<engine::SceneObject> _stateInstances[2];
    engine::Ref<engine::SceneObject> _appointButton;
    engine::Ref<engine::SceneObject> _banButton;
    std::function<void()> RefershEvent;
    UiGuildPlayerCellData* _playerData = nullptr;
    bool _wired = false;
};

/// Its template carries "_contoller" and "buttonClose".
class UiGuildManagePopupWindow : public UiPopupWindow<UiGuildManagePopupWindow> {
public:
    /// Base open and one row per member.
    void Open() override;
    using UiPopupWindow::Open;
    void Quit() override;
    void RefreshPlayerList();
    /// An appointment's or a ban's result: on OK the rows are rebuilt while the player still is an officer, and
    /// the popup closes otherwise.
    void SetResult(RESULT_CODE code);

    UiGuildPlayerListManageCellController* Controller() const { return _contoller.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiGuildPlayerListManageCellController> _contoller;
};

/// Its template carries "_playerSlot", "_buttonAppointMaster", "_buttonAppointSubMaster" and "buttonClose".
class UiGuildApprovePopupWindow : public UiPopupWindow<UiGuildApprovePopupWindow> {
public:
    static constexpr std::string_view MASTER_QUESTION = "정말로 길드장을 이양하시겠습니까?";
    static constexpr std::string_view SUB_MASTER_QUESTION = "정말로 부 길드마스터를 임명하시겠습니까?";
    static constexpr std::string_view DONE_TEXT = "처리가 완료되었습니다.";

    /// Base open; the hand-over button only for the master.
    void Open() override;
    using UiPopupWindow::Open;
    void Quit() override;
    void SetPlayerInfo(const NetPlayerOverviewData& member);
    void SetReslut(RESULT_CODE code);
    void OnClickApproveMaster();
    void OnClickApprove();

    engine::SceneObject* MasterButton() const { return _buttonAppointMaster.Get(); }
    engine::SceneObject* SubMasterButton() const { return _buttonAppointSubMaster.Get(); }
    UiPlayerSlot* PlayerSlot() const { return _playerSlot.Get(); }

protected:
    void OnCreate() override;

private:
    void Appoint(GUILD_ROLE role);

    engine::Ref<UiPlayerSlot> _playerSlot;
    engine::Ref<engine::SceneObject> _buttonAppointMaster;
    engine::Ref<engine::SceneObject> _buttonAppointSubMaster;
    std::optional<NetPlayerOverviewData> _cachedPlayerOverViewData;
};

/// Its template carries "_playerSlot", "buttonBan" and "buttonClose".
class UiGuildBanPopupWindow : public UiPopupWindow<UiGuildBanPopupWindow> {
public:
    static constexpr std::string_view BANNED_FORMAT = "{0}님을 강퇴했습니다.";

    void Quit() override;
    void SetPlayerInfo(const NetPlayerOverviewData& member);
    void SetResult(RESULT_CODE code);
    /// Sends the ban at once: there is no confirmation question.
    void OnClickBanPlayer();

    UiPlayerSlot* PlayerSlot() const { return _playerSlot.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiPlayerSlot> _playerSlot;
    std::optional<NetPlayerOverviewData> _cachedNetOverviewData;
};
