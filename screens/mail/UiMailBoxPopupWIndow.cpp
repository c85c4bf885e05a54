// The mailbox: the list request, the rows, one mail's receipt with its animation and rewards, and the chain of
// selective boxes a receipt brings.
#include "screens/mail/UiMailBoxPopupWIndow.h"

#include <algorithm>
#include <string>

#include "core/log/LogManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/time/TimeManager.h"
#include "data/enums/GuildType.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "net/requests/NetListMail.h"
#include "net/requests/NetMailRequests.h"
#include "online/OnlineManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/mail/MailText.h"
#include "screens/shop/UiSelectRewardPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Opening the mailbox shows the loading state and requests the mail list; the reply is filtered
// and sorted into the controller's entries, and the window then shows the normal or the empty
// state. A row's button hands its mail to the controller, which opens the receive popup with an
// action that sends the receipt. The receipt's reply is matched by serial code, since rows are
// recycled; it removes the row, shows the rewards and queues selective boxes. Two flags in the
// controller keep a second receipt from starting meanwhile. Callbacks hold an engine::Ref and test
// it, because their target may be gone when they run.
constexpr float kMailCellSize = 150;

DateTime Now() { return TimeManager::Instance().UTCNow(); }

// An unbound label is skipped, so a template may leave out any of the texts set through here.
void SetLabel(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) l->SetText(std::string(text));
}
} // namespace

// ---- row ----

void UiMailBoxCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::Link(*this, p, "_textTitle", _textTitle, ctx);
    WidgetTemplate::Link(*this, p, "_textMessage", _textMessage, ctx);
    WidgetTemplate::Link(*this, p, "_textExpire", _textExpire, ctx);
    WidgetTemplate::Link(*this, p, "_textAge", _textAge, ctx);
    WidgetTemplate::Link(*this, p, "_rewardLayout", _rewardLayout, ctx);
    WidgetTemplate::Link(*this, p, "_objectRewardView", _objectRewardView, ctx);
    const std::string button = p.GetString("_buttonReceive");
    // A row that names no button ends here, so a setting read below this line would be skipped for
    // it.
    if (button.empty()) return;
    engine::Ref<UiMailBoxCellView> self(this);
    // The button is looked up only after the build, when the row's nodes exist. The context is
    // captured by reference, so this callback must run while the context is still alive.
    ctx.AfterBuild([self, button, &ctx] {
        UiMailBoxCellView* view = self.Get();
        engine::SceneObject* node = view ? WidgetTemplate::FindNode(view->Owner(), button, ctx) : nullptr;
        if (auto* b = node ? node->GetComponent<engine::Button>() : nullptr)
            b->OnClick().AddListener([self] {
                // The controller is read at the click, not captured, because SetCellView assigns
                // it after the row has been built.
                if (UiMailBoxCellView* v = self.Get())
                    if (UiMailBoxCellController* c = v->_controller.Get()) c->OnClickReceiveButton(v);
            });
    });
}

void UiMailBoxCellView::SetData(UiBaseCellData* data) {
    // Clearing comes before the null check, so a row given no mail still gives back the icons of
    // the mail it showed before.
    ClearRewardInstance();
    // The entry belongs to the controller's list; the row only points at it, and ResetView drops
    // the pointer.
    _data = dynamic_cast<UiMailBoxCellData*>(data);
    if (!_data) return;
    const NetMailboxData& mail = _data->MailBoxData;
    // One reading of the clock serves both texts, so expiry and age refer to the same moment.
    const DateTime now = Now();
    SetLabel(_textTitle, Extensions::MailTypeToText(Extensions::ToMailType(mail.mail_type)));
    SetLabel(_textExpire, MailText::ExpireText(mail.expire_date, now, MailText::ROW_EXPIRE_SUFFIX));
    SetLabel(_textAge, MailText::AgeText(mail.reg_date, now));
    const MAIL_TYPE type = Extensions::ToMailType(mail.mail_type);
    const bool guild = type == MAIL_TYPE::INVITE_GUILD || type == MAIL_TYPE::BAN_GUILD;
    // The guild kinds show no reward area, even when the mail's reward type is set.
    const bool reward = !guild && static_cast<REWARD_TYPE>(mail.reward_type) != REWARD_TYPE::NONE;
    if (engine::SceneObject* area = _objectRewardView.Get()) area->SetActive(reward);
    if (reward) SpawnReward(mail.reward_type, mail.reward_idx, 0);
    SetMailMessage(mail);
}

void UiMailBoxCellView::SetMailMessage(const NetMailboxData& mail) { SetLabel(_textMessage, MailText::RowMessage(mail)); }

void UiMailBoxCellView::SpawnReward(int rewardType, int index, int count) {
    engine::LayoutGroup* layout = _rewardLayout.Get();
    if (!layout) return;
    auto* slot = UiUtil::SpawnUiSlot<UiItemSlot>(std::string(ITEM_SLOT_NAME), layout->GetTransform());
    if (!slot) return;
    slot->SetIconImage(UiUtil::GetRewardTypeSprite(static_cast<REWARD_TYPE>(rewardType), index));
    slot->SetCount(count);
    // Keeping the slot here is what lets ClearRewardInstance return it to the pool; a slot left
    // out of this list would stay on the row under the next mail.
    _rewardInstances.emplace_back(slot);
}

void UiMailBoxCellView::ClearRewardInstance() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : _rewardInstances)
        if (UiItemSlot* slot = ref.Get()) {
            // The slot is emptied before it goes back, so its next user doesn't start with this
            // mail's icon and count.
            slot->ClearSlot();
            pools.DespawnUiPrefab(&slot->Owner().GetTransform());
        }
    _rewardInstances.clear();
}

void UiMailBoxCellView::OnReceiveAnimate(std::function<void()> action) {
    // The action is kept in the row and not in the tween's callback, so ResetView can cancel it
    // when the row is recycled during the animation.
    _receiveAction = std::move(action);
    engine::Ref<UiMailBoxCellView> self(this);
    // Only the height shrinks: the scale goes from 1 to 0 in y over 0.3 seconds, while x and z
    // stay at 1.
    engine::UiTweens::Scale(GetTransform(), {1, 0, 1}, RECEIVE_SECONDS).OnComplete([self] {
        if (UiMailBoxCellView* view = self.Get()) view->OnAnimationFinished();
    });
}

void UiMailBoxCellView::OnAnimationFinished() {
    // The scale is restored before the action runs, because the action removes the mail and the
    // same view may then be reused for another one.
    GetTransform().SetLocalScale({1, 1, 1});
    // The action is moved to a local first. Removing the mail can lead back to ResetView, which
    // clears the member, and that must not destroy a function that is still running.
    if (auto action = std::move(_receiveAction)) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly to make
        // sure the action can't run twice.
        _receiveAction = nullptr;
        action();
    }
}

void UiMailBoxCellView::ResetView() {
    ClearRewardInstance();
    // A recycled view never runs the previous mail's removal.
    _receiveAction = nullptr;
    // A row recycled halfway through its animation would otherwise show its next mail squashed.
    GetTransform().SetLocalScale({1, 1, 1});
    _data = nullptr;
}

// ---- list ----

void UiMailBoxCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    if (const std::string row = p.GetString("_uiMailBoxCellView"); !row.empty()) {
        // An unknown name is reported as a build error and leaves the row template unset;
        // SetCellView then returns null for every index.
        if (auto tmpl = ctx.FindTemplate(row)) _uiMailBoxCellView = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("UiMailBoxCellController: no template node \"" + row + "\"");
    }
}

void UiMailBoxCellController::SetDataList(const std::vector<const NetMailboxData*>& mails) {
    ClearDataInstance();
    // The pointers are needed only during this call: the list entries and the map both take
    // copies, so the caller's records may go afterwards.
    std::vector<const NetMailboxData*> sorted;
    for (const NetMailboxData* mail : mails)
        if (mail) sorted.push_back(mail);
    // Later first; the serial code breaks ties so the order is total.
    std::stable_sort(sorted.begin(), sorted.end(), [](const NetMailboxData* a, const NetMailboxData* b) {
        // With a received at 10:00 and b at 09:00, b's date is less than a's, so a goes first.
        if (a->received_date != b->received_date) return b->received_date < a->received_date;
        // Of two mails received at the same moment with serial codes 7 and 9, 9 is listed first.
        return a->serial_code > b->serial_code;
    });
    for (const NetMailboxData* mail : sorted) {
        if (!MailText::IsVailedMailData(*mail)) {
            LogManager::Instance().SendWebLog(std::string(BROKEN_MAIL_LOG) + std::to_string(mail->serial_code) + "//" +
                                              std::to_string(mail->reward_idx));
            // A broken mail gets neither a row nor a map entry, so it doesn't count towards the
            // mails left.
            continue;
        }
        auto* entry = GetInstance<UiMailBoxCellData>();
        entry->CellSize = kMailCellSize;
        entry->MailBoxData = *mail;
        AddData(entry);
        // This second copy is what OnReceiveMail reads the rewards from; it doesn't depend on a
        // row being on screen.
        _serialCodeMappingMailData[mail->serial_code] = *mail;
    }
    ReloadData(false);
}

engine::RecyclingCellView* UiMailBoxCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_uiMailBoxCellView) return nullptr;
    auto* view = dynamic_cast<UiMailBoxCellView*>(list->GetCellView(_uiMailBoxCellView));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    // Without the controller the row's receive button does nothing, so it is set each time a view
    // is handed out.
    view->SetController(this);
    view->SetData(FindData(dataIndex));
    return view;
}

// Scans the entries in order, so the cost grows with the list. The index holds only until the list
// changes; code that runs later should keep the serial code and look it up again.
int UiMailBoxCellController::FindDataIndex(int64_t serialCode) const {
    for (int i = 0; i < GetDataCount(); ++i)
        if (auto* entry = dynamic_cast<const UiMailBoxCellData*>(FindData(i)); entry && entry->MailBoxData.serial_code == serialCode)
            return i;
    return -1;
}

void UiMailBoxCellController::OnClickReceiveButton(UiMailBoxCellView* row) {
    if (_isSendPacket || _isPressedReceiveButton || !row || !row->MailBoxCellData()) return;
    SetReceiveMail(row->MailBoxCellData()->MailBoxData);
}

void UiMailBoxCellController::SetReceiveMail(const NetMailboxData& mail) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiMailReceivePopupWindow* popup = root ? root->UiMailReceivePopupWindow() : nullptr;
    // Leaving before the flag is set matters: with no popup there is no quit callback to clear it,
    // and the rows would stop responding.
    if (!popup) return;
    _currentMailBox = mail;
    _isPressedReceiveButton = true;
    engine::Ref<UiMailBoxCellController> self(this);
    // This releases the guard however the popup is closed, with or without a receipt.
    popup->SetQuitCallBack([self] { if (self) self->_isPressedReceiveButton = false; });
    // The mail is captured by value, because the row or its entry may have changed by the time the
    // player confirms.
    popup->SetReceiveAction([self, mail] {
        UiMailBoxCellController* controller = self.Get();
        if (!controller || OnlineManager::IsNull()) return;
        // ReceiveMail runs this action before it quits the popup, so this flag is up before the
        // pressed flag falls and no row press slips in between.
        controller->_isSendPacket = true;
        OnlineManager& online = OnlineManager::Instance();
        if (Extensions::ToMailType(mail.mail_type) == MAIL_TYPE::INVITE_GUILD) {
            // An invitation takes two requests: the join goes out first, and the receipt follows
            // without waiting for the join's result.
            online.SendJoinGuild(MailText::GuildInfo(mail).guildId, GUILD_INVITATION::INVITED, "");
            online.SendReceiveMail(mail.target, mail.serial_code, [self](NetReceiveMail& reply) {
                if (self) self->OnReceiveMail(reply);
            });
            controller->_isSendPacket = false;
            return;
        }
        online.SendReceiveMail(mail.target, mail.serial_code, [self](NetReceiveMail& reply) {
            if (self) self->OnReceiveMail(reply);
        });
    });
    popup->SetMailData(mail);
    popup->Open();
}

void UiMailBoxCellController::OnReceiveMail(NetReceiveMail& reply) {
    _currentMailBox.reset();
    // Both are reset before the result is checked, so a refused receipt leaves the mail listed and
    // its button usable again.
    _isSendPacket = false;
    if (!IsOk(reply.resultCode)) {
        engine::Log::Info("receiveMail refused: " + std::to_string(reply.resultCode));
        return;
    }
    const int64_t serial = reply.mailboxSerialCode;
    std::vector<Reward> rewards;
    if (auto found = _serialCodeMappingMailData.find(serial); found != _serialCodeMappingMailData.end()) {
        // The rewards come from the stored copy, not from the reply. Since the copy is erased
        // next, a repeated reply for the same serial code finds none and shows no rewards.
        rewards = MailText::ToRewardList(found->second);
        _serialCodeMappingMailData.erase(found);
    }
    // The row is found by the mail it shows now: a recycled view may show another mail by the time the reply
    // comes, and that mail must stay.
    UiMailBoxCellView* view = nullptr;
    const int index = FindDataIndex(serial);
    if (engine::RecyclingScrollList* list = ScrollRectEx(); list && index >= 0)
        view = dynamic_cast<UiMailBoxCellView*>(list->GetCellViewAtDataIndex(index));
    if (view && view->MailBoxCellData() && view->MailBoxCellData()->MailBoxData.serial_code == serial) {
        engine::Ref<UiMailBoxCellController> self(this);
        // The removal waits for the animation and carries the serial code, because the row's index
        // may shift in the meantime.
        view->OnReceiveAnimate([self, serial] { if (self) self->RemoveMail(serial); });
    } else {
        // No view shows this mail, for example because it is scrolled out of sight, so there is
        // nothing to animate.
        RemoveMail(serial);
    }
    if (!rewards.empty()) {
        MainUiController* root = UiUtil::GetMainUiController();
        if (UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr) {
            popup->SetItemRewards(&rewards, true);
            popup->AddOpenEvent();
        }
        // The boxes are queued before the first is offered, since OpenSelctBoxWindow takes its box
        // only from the queue.
        CheckSelectableBox(rewards);
        OpenSelctBoxWindow();
    }
    // The count comes from the map, not from the rows, which may still be animating. With three
    // mails listed, one receipt reports 2 at once; the last one reports 0, which brings up the
    // empty state.
    if (OnReceiveEvent) OnReceiveEvent(static_cast<int>(_serialCodeMappingMailData.size()));
}

void UiMailBoxCellController::RemoveMail(int64_t serialCode) {
    const int index = FindDataIndex(serialCode);
    // The row may already be gone, for example when the mailbox was closed during the animation.
    if (index < 0) return;
    RemoveAt(index);
    ResizeScroller();
}

void UiMailBoxCellController::OnClickAllReceive() {
    if (_isSendPacket) return;
    if (!IsReceiveAllMails()) {
        UiUtil::SetSimpleMessage(NO_MAIL_TEXT);
        return;
    }
    // No mail qualifies for receive-all, so the request is never sent from here.
}

void UiMailBoxCellController::CheckSelectableBox(const std::vector<Reward>& rewards) {
    // Boxes join at the back, so those left from an earlier receipt are offered first.
    for (int32_t id : MailText::SelectableBoxes(rewards)) _selectableBoxIndex.push_back(id);
}

void UiMailBoxCellController::OpenSelctBoxWindow() {
    if (_selectableBoxIndex.empty()) return;
    const int32_t id = _selectableBoxIndex.front();
    // The box leaves the queue before the question is asked. With 11 and 12 queued, accepting 11
    // opens its popup, and closing that asks about 12; declining 11 drops it and leaves 12 queued
    // until a later receipt with rewards.
    _selectableBoxIndex.pop_front();
    UiMessagePopupWindow* message = UiMessagePopupWindow::Instance();
    if (!message) return;
    engine::Ref<UiMailBoxCellController> self(this);
    message->SetMessage(SELECT_BOX_TEXT, "", [self, id](bool ok) {
        if (!ok || !self) return;
        MainUiController* root = UiUtil::GetMainUiController();
        UiSelectRewardPopupWindow* popup = root ? root->UiSelectRewardPopupWindow() : nullptr;
        if (!popup) return;
        popup->SetSelectiveBox(id);
        // Closing the box's popup offers the next queued box.
        popup->SetQuitCallBack([self] { if (self) self->OpenSelctBoxWindow(); });
        popup->Open();
    }, MessageWindowType::TwoButton, {}, {});
    message->AddOpenEvent();
}

// Runs at each opening and in Clear, so a receipt whose reply never came can't keep the buttons
// locked. The mails and the queued boxes are left alone.
void UiMailBoxCellController::InitializeMailHanlder() {
    _currentMailBox.reset();
    _isPressedReceiveButton = false;
    _isSendPacket = false;
}

void UiMailBoxCellController::Clear() {
    InitializeMailHanlder();
    _serialCodeMappingMailData.clear();
    ClearDataInstance();
    // The reload comes last, so the scroll list is rebuilt from the emptied data.
    ReloadData(false);
}

// ---- mailbox ----

void UiMailBoxPopupWIndow::OnCreate() {
    UiPopupWindow::OnCreate();
    _controller = BindNode<UiMailBoxCellController>("controller");
    // The order must match STATE_TYPE (EMPTY 0, NORMAL 1, LOADING 2), because SetState compares
    // positions with the enum's value. An object that isn't found still takes its place.
    for (const char* name : {"stateEmpty", "stateNormal", "stateLoading"})
        _stateInstances.emplace_back(BindObject(name, true));
    // The node is bound twice: here as an object to show or hide, below as a button to listen to.
    _receiveButton = BindObject("buttonReceiveAll", true);
    engine::Ref<UiMailBoxPopupWIndow> self(this);
    if (auto* all = BindNode<engine::Button>("buttonReceiveAll", true))
        all->OnClick().AddListener([self] {
            if (self && self->_controller) self->_controller->OnClickAllReceive();
        });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
    if (UiMailBoxCellController* controller = _controller.Get()) controller->Initialized();
}

void UiMailBoxPopupWIndow::Open() {
    UiPopupWindow::Open();
    Initialize();
}

void UiMailBoxPopupWIndow::Initialize() {
    UiPopupWindow::Initialize();
    UiMailBoxCellController* controller = _controller.Get();
    if (controller) {
        controller->InitializeMailHanlder();
        engine::Ref<UiMailBoxPopupWIndow> self(this);
        // Set at every opening, because Quit clears it.
        controller->OnReceiveEvent = [self](int count) { if (self) self->OnReceiveMaill(count); };
    }
    // The state is set before the request is sent; in the reverse order, a reply handled within
    // Send would have its result overwritten by the loading state.
    SetState(STATE_TYPE::LOADING);
    engine::Ref<UiMailBoxPopupWIndow> self(this);
    NetListMail* request = NetListMail::Take();
    request->Send([self](NetListMail& reply) { if (self) self->OnReceiveMailList(reply); });
}

void UiMailBoxPopupWIndow::OnReceiveMailList(NetListMail& reply) {
    InitializeFinish();
    // A refused or failed list leaves nothing to show: the empty state.
    RefreshMailList(IsOk(reply.resultCode) && !reply.Failed() ? reply.mails : std::vector<NetMailboxData>{});
}

void UiMailBoxPopupWIndow::RefreshMailList(const std::vector<NetMailboxData>& mails) {
    UiMailBoxCellController* controller = _controller.Get();
    std::vector<const NetMailboxData*> list;
    for (const NetMailboxData& mail : mails) list.push_back(&mail);
    if (controller) controller->SetDataList(list);
    // The controller's count is tested, not the size of the reply: if all the mails received were
    // broken, no row remains and the empty state is right.
    if (!controller || controller->GetDataCount() == 0) {
        SetState(STATE_TYPE::EMPTY);
        return;
    }
    if (engine::SceneObject* all = _receiveButton.Get()) all->SetActive(controller->IsReceiveAllMails());
    SetState(STATE_TYPE::NORMAL);
}

void UiMailBoxPopupWIndow::OnReceiveMaill(int count) {
    if (count == 0) SetState(STATE_TYPE::EMPTY);
}

void UiMailBoxPopupWIndow::SetState(STATE_TYPE state) {
    _state = state;
    // Exactly one position can match: for NORMAL, object 1 is switched on and objects 0 and 2 off.
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(i) == static_cast<int>(state));
}

void UiMailBoxPopupWIndow::Quit() {
    UiPopupWindow::Quit();
    if (UiMailBoxCellController* controller = _controller.Get()) {
        // This also empties the map, so a receipt reply that comes while the mailbox is closed
        // finds no stored mail and shows no rewards.
        controller->Clear();
        controller->OnReceiveEvent = nullptr;
    }
}

// ---- receive popup ----

void UiMailReceivePopupWindow::OnCreate() {
    UiLobbyRewardPopupWindow::OnCreate();
    _textTitle = BindNode<engine::Label>("textTitle");
    _textMessage = BindNode<engine::Label>("textMessage");
    _textExpire = BindNode<engine::Label>("textExpire");
    _objectReward = BindObject("objectReward", true);
    engine::Ref<UiMailReceivePopupWindow> self(this);
    if (auto* receive = BindNode<engine::Button>("buttonReceive", true))
        receive->OnClick().AddListener([self] { if (self) self->OnClickReceive(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiMailReceivePopupWindow::SetMailData(const NetMailboxData& mail) {
    for (const Reward& reward : MailText::ToRewardList(mail)) SetItemReward(reward);
    SetLabel(_textMessage, MailText::PopupMessage(mail));
    SetLabel(_textTitle, Extensions::MailTypeToText(Extensions::ToMailType(mail.mail_type)));
    SetLabel(_textExpire, MailText::ExpireText(mail.expire_date, Now(), MailText::POPUP_EXPIRE_SUFFIX));
    // This must follow the loop above, which fills the slots it tests; a mail that yields no
    // rewards hides the whole group.
    if (engine::SceneObject* group = _objectReward.Get()) group->SetActive(!ItemSlots().empty());
}

void UiMailReceivePopupWindow::ReceiveMail() {
    // Taking the action out of the member first means that a second press, even while it runs,
    // finds nothing to send.
    if (auto action = std::move(_receiveAction)) {
        _receiveAction = nullptr;
        action();
    }
    // Quitting comes after the action, because Quit clears it and the receipt would never be sent.
    Quit();
}

void UiMailReceivePopupWindow::Quit() {
    UiLobbyRewardPopupWindow::Quit();
    // Closing without receiving drops the action, so it can't be run later for a mail the popup no
    // longer shows.
    _receiveAction = nullptr;
}
