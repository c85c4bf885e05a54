// UiMailBoxPopupWIndow, its mail list and rows, and UiMailReceivePopupWindow: the mailbox, one mail's receipt,
// and the selective boxes a receipt brings.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/SpawnTemplate.h"
#include "records/NetMailMarketData.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Label;
class LayoutGroup;
class SceneObject;
} // namespace engine
class NetListMail;
class NetReceiveMail;
class UiItemSlot;
struct Reward;

/// One listed mail.
class UiMailBoxCellData : public UiBaseCellData {
public:
    NetMailboxData MailBoxData;
    void ClearData() override { MailBoxData = NetMailboxData{}; }
};

class UiMailBoxCellController;

/// A mail row: title, message, expiry, age, the reward icon, the receive button and its receive animation.
class UiMailBoxCellView : public BaseCellView {
public:
    static constexpr std::string_view ITEM_SLOT_NAME = "UiItemSlot";
    static constexpr float RECEIVE_SECONDS = 0.3f;

    /// Fills the row from its mail (anything else only clears the reward icon).
    void SetData(UiBaseCellData* data);
    void SpawnReward(int rewardType, int index, int count);
    void ClearRewardInstance();
    void SetMailMessage(const NetMailboxData& mail);
    /// Plays the receive animation; `action` runs once when it ends.
    void OnReceiveAnimate(std::function<void()> action);
    void OnAnimationFinished();
    void ResetView() override;

    UiMailBoxCellData* MailBoxCellData() const { return _data; }
    void SetController(UiMailBoxCellController* controller) { _controller = controller; }
    engine::Label* Title() const { return _textTitle.Get(); }
    engine::Label* Message() const { return _textMessage.Get(); }
    engine::Label* Expire() const { return _textExpire.Get(); }
    engine::Label* Age() const { return _textAge.Get(); }
    const std::vector<engine::Ref<UiItemSlot>>& Rewards() const { return _rewardInstances; }

    /// Reads "CellSize", "_textTitle", "_textMessage", "_textExpire", "_textAge", "_rewardLayout",
    /// "_objectRewardView" and the receive button "_buttonReceive".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textTitle, _textMessage, _textExpire, _textAge;
    engine::Ref<engine::LayoutGroup> _rewardLayout;
    engine::Ref<engine::SceneObject> _objectRewardView;
    std::vector<engine::Ref<UiItemSlot>> _rewardInstances;
    std::function<void()> _receiveAction;
    UiMailBoxCellData* _data = nullptr;
    engine::Ref<UiMailBoxCellController> _controller;
};

/// The mail list: the listed mails by serial code, the two receipt guards and the queue of selective boxes.
class UiMailBoxCellController : public BaseCellController {
public:
    static constexpr std::string_view SELECT_BOX_TEXT = "받지않은 선택형 보상이 있습니다.\n 바로 선택하시겠습니까?";
    static constexpr std::string_view NO_MAIL_TEXT = "받을 메일이 없습니다.";
    static constexpr std::string_view BROKEN_MAIL_LOG = "메일 데이터 망가짐 //";

    /// Raised after a receipt with the number of mails left.
    std::function<void(int)> OnReceiveEvent;

    /// Drops null and broken mails (the broken ones reported), sorts the rest by received date, later first, and
    /// reloads.
    void SetDataList(const std::vector<const NetMailboxData*>& mails);
    /// No rule admits a mail to receive-all yet, so the button stays hidden.
    bool IsReceiveAllMails() const { return false; }
    /// Ignored while a receive popup is open or a receipt is in flight.
    void OnClickReceiveButton(UiMailBoxCellView* row);
    void SetReceiveMail(const NetMailboxData& mail);
    void OnReceiveMail(NetReceiveMail& reply);
    void OnClickAllReceive();
    void CheckSelectableBox(const std::vector<Reward>& rewards);
    /// Offers the next queued selective box, when any.
    void OpenSelctBoxWindow();
    /// Removes the mail's row, found by serial code in the list now.
    void RemoveMail(int64_t serialCode);
    void InitializeMailHanlder();
    void Clear();

    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

    bool IsPressedReceiveButton() const { return _isPressedReceiveButton; }
    bool IsSendPacket() const { return _isSendPacket; }
    size_t MailCount() const { return _serialCodeMappingMailData.size(); }
    const std::deque<int32_t>& SelectableBoxQueue() const { return _selectableBoxIndex; }
    /// The data index of the mail with `serialCode`, or -1.
    int FindDataIndex(int64_t serialCode) const;

private:
    engine::SpawnTemplatePtr _uiMailBoxCellView;
    std::map<int64_t, NetMailboxData> _serialCodeMappingMailData;
    std::optional<NetMailboxData> _currentMailBox;
    std::deque<int32_t> _selectableBoxIndex;
    bool _isPressedReceiveButton = false;
    bool _isSendPacket = false;
};

/// The mailbox (MainUiController::UiMailBoxPopupWIndow): states EMPTY, NORMAL, LOADING over the mail list
/// "controller"; "buttonReceiveAll" is the receive-all button.
class UiMailBoxPopupWIndow : public UiPopupWindow<UiMailBoxPopupWIndow> {
public:
    enum class STATE_TYPE : int { EMPTY = 0, NORMAL = 1, LOADING = 2 };

    /// Base open, then Initialize: the list is asked for.
    void Open() override;
    using UiPopupWindow::Open;
    void Initialize() override;
    void Quit() override;
    void SetState(STATE_TYPE state);
    void RefreshMailList(const std::vector<NetMailboxData>& mails);
    void OnReceiveMailList(NetListMail& reply);
    /// The last mail received shows the empty state.
    void OnReceiveMaill(int count);

    STATE_TYPE State() const { return _state; }
    UiMailBoxCellController* Controller() const { return _controller.Get(); }
    engine::SceneObject* ReceiveAllButton() const { return _receiveButton.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiMailBoxCellController> _controller;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    engine::Ref<engine::SceneObject> _receiveButton;
    STATE_TYPE _state = STATE_TYPE::LOADING;
};

/// One mail's receipt (MainUiController::UiMailReceivePopupWindow): "textTitle", "textMessage", "textExpire",
/// the reward group "objectReward" and the receive button "buttonReceive".
class UiMailReceivePopupWindow : public UiLobbyRewardPopupWindow {
public:
    using ReceiveDelegate = std::function<void()>;

    void SetReceiveAction(ReceiveDelegate action) { _receiveAction = std::move(action); }
    void SetMailData(const NetMailboxData& mail);
    /// Runs the receive action once, then quits.
    void ReceiveMail();
    void OnClickReceive() { ReceiveMail(); }
    void Quit() override;

    engine::Label* Title() const { return _textTitle.Get(); }
    engine::Label* Message() const { return _textMessage.Get(); }
    engine::Label* Expire() const { return _textExpire.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _textTitle, _textMessage, _textExpire;
    engine::Ref<engine::SceneObject> _objectReward;
    ReceiveDelegate _receiveAction;
};
