// The raid room screens: the room list with its rows, the creation popup and the room popup with its three
// member slots, which the room server's pushes keep up to date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/SpawnTemplate.h"
#include "records/NetInfoRecords.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class InputField;
class Label;
class SceneObject;
} // namespace engine
class NetCreateRaidRoom;
class NetEnterRaidRoom;
class NetGetRaidInfoList;

/// One listed room.
class UiRaidInfoCellData : public UiBaseCellData {
public:
    NetRaidInfo RaidInfo;
    void ClearData() override { RaidInfo = NetRaidInfo{}; }
};

/// A room row: title, leader, raid name and required level (red above the player's level), and its enter button.
class UiRaidInfoCellView : public BaseCellView {
public:
    void SetData(UiBaseCellData* data);
    /// Enters the row's room with an empty password: the room server decides about locked rooms.
    void OnClickEnter();
    void OnEnterRaidRoom(NetEnterRaidRoom& reply);
    void ResetView() override { _data = nullptr; }

    engine::Label* Title() const { return _textTitle.Get(); }
    engine::Label* Leader() const { return _textLeader.Get(); }
    engine::Label* RaidName() const { return _textRaidName.Get(); }
    engine::Label* RequiredLevel() const { return _textLevel.Get(); }

    /// Reads "CellSize", "_textTitle", "_textLeader", "_textRaidName", "_textLevel" and "_buttonEnter".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textTitle, _textLeader, _textRaidName, _textLevel;
    UiRaidInfoCellData* _data = nullptr;
};

/// The room list's controller (row template "_uiRaidInfoCellView").
class UiRaidInfoCellController : public BaseCellController {
public:
    void SetDataList(const std::vector<NetRaidInfo>& rooms);
    void Clear();
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::SpawnTemplatePtr _uiRaidInfoCellView;
};

/// The room list (MainUiController::UiRaidInfoPopupWindow): the first 20 rooms, states EMPTY, NORMAL, LOADING.
class UiRaidInfoPopupWindow : public UiPopupWindow<UiRaidInfoPopupWindow> {
public:
    enum class STATE_TYPE : int { EMPTY = 0, NORMAL = 1, LOADING = 2 };
    static constexpr int32_t COUNT_PER_PAGE = 20;

    void Open() override;
    using UiPopupWindow::Open;
    void Initialize() override;
    void Quit() override;
    void SetState(STATE_TYPE state);
    void OnGetRaidInfoList(NetGetRaidInfoList& reply);
    void OnClickCreate();

    STATE_TYPE State() const { return _state; }
    UiRaidInfoCellController* Controller() const { return _controller.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiRaidInfoCellController> _controller;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    STATE_TYPE _state = STATE_TYPE::LOADING;
};

/// The creation popup (MainUiController::UiRaidCreatePopupWindow): "inputTitle", "inputPassword", "inputRaidIdx".
class UiRaidCreatePopupWindow : public UiPopupWindow<UiRaidCreatePopupWindow> {
public:
    void Open() override;
    using UiPopupWindow::Open;
    /// Sends nothing when the raid index does not parse.
    void OnClickCreate();
    void OnCreateRaidRoom(NetCreateRaidRoom& reply);
    void OnEnterRaidRoom(NetEnterRaidRoom& reply);

    engine::InputField* InputTitle() const { return _inputTitle.Get(); }
    engine::InputField* InputPassword() const { return _inputPassword.Get(); }
    engine::InputField* InputRaidIdx() const { return _inputRaidIdx.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::InputField> _inputTitle, _inputPassword, _inputRaidIdx;
};

/// The room popup (MainUiController::UiRaidRoomPopupWindow): title, lock state, raid index and three member
/// slots ("textName0".."textReady2").
class UiRaidRoomPopupWindow : public UiPopupWindow<UiRaidRoomPopupWindow> {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr std::string_view LOCKED_TEXT = "LOCKED";
    static constexpr std::string_view UNLOCKED_TEXT = "UNLOCKED";
    static constexpr std::string_view READY_TEXT = "READY";
    static constexpr std::string_view MASTER_TEXT = "MASTER";

    void Open() override;
    using UiPopupWindow::Open;
    void SetRoomEnterInfo(const std::vector<NetGamePlayerInfo>& players, int32_t raidAttrIdx, int64_t leaderPid,
                          std::string_view title, std::string_view password);
    void DisplayPlayersInfo();
    /// A member entering again replaces the old entry and moves to the end.
    void AddPlayerInfo(const NetGamePlayerInfo& player);
    void RemovePlayerInfo(int64_t pid, int64_t leaderPid);
    void OnPlayerReady(int64_t pid, int32_t ready);
    void OnPasswordChange(std::string_view password);
    /// The leader starts the room's game; another member marks itself ready.
    void OnClickStart();
    /// Leaves the room, then quits.
    void OnClickX() override;
    /// The battle's members and seed are kept, the raid battle set up and the battle screen opened; quits.
    void OnRaidPrepare(int64_t randomSeed, const std::vector<NetGamePlayerInfo>& players, int32_t raidAttrIdx);

    const std::vector<NetGamePlayerInfo>& Players() const { return _playerInfoList; }
    int64_t LeaderPid() const { return _leaderPid; }
    engine::Label* Title() const { return _textTitle.Get(); }
    engine::Label* Password() const { return _textPassword.Get(); }
    engine::Label* RaidIdx() const { return _textRaidIdx.Get(); }
    /// Slot `i`'s name, job, level and ready labels.
    std::vector<std::string> SlotTexts(int i) const;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _textTitle, _textPassword, _textRaidIdx;
    std::vector<engine::Ref<engine::Label>> _playerName, _playerLevel, _playerJob, _playerReady;
    int64_t _leaderPid = 0;
    std::vector<NetGamePlayerInfo> _playerInfoList;
};
