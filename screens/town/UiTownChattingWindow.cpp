// The town chat popup's states, docking, sending and receiving.
#include "screens/town/UiTownChattingWindow.h"

#include <string>

#include "core/util/StringUtil.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/chat/UiChatCellController.h"

// Binds the popup's nodes and buttons, then works opening by opening. Open goes through
// InitializeChat, which registers the window with the chat manager and refills the list from the
// manager's town lines; lines that come later arrive through OnReceiveChat. Quit and OnDestroy
// both undo the registration, and _chatRegistered keeps adding and removing in pairs. The send
// button and OnSendChat meet in Send, which hands the text to the manager and adds nothing to the
// list itself.
void UiTownChattingWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _chatInstance = BindNode<engine::RectTransform>("chatInstance");
    _dockPannel = BindNode<engine::RectTransform>("dockPannel");
    _dockExpandPannel = BindNode<engine::RectTransform>("dockExpandPannel");
    _inputWorldChat = BindNode<engine::InputField>("inputWorldChat");
    _lbWorldChannel = BindNode<engine::Label>("lbWorldChannel");
    _lbCanvasAlphaText = BindNode<engine::Label>("lbCanvasAlphaText");
    _canvasGroup = BindNode<engine::CanvasGroup>("canvasGroup");
    _expandToggle = BindNode<engine::Toggle>("expandToggle");
    engine::Ref<UiTownChattingWindow> self(this);
    // The listener holds a reference and tests it on each click, so a click that comes after the
    // window is gone does nothing.
    const auto bind = [&](std::string_view node, void (UiTownChattingWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(node, true))
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind("buttonExpand", &UiTownChattingWindow::OnClickExpandButton);
    bind("buttonContract", &UiTownChattingWindow::OnClickContractButton);
    bind("buttonAlpha", &UiTownChattingWindow::OnClickAlphaButton);
    bind("buttonEmoticon", &UiTownChattingWindow::OnClickEmoticon);
    bind("buttonSend", &UiTownChattingWindow::OnClickSendChat);
    bind("buttonClose", &UiTownChattingWindow::OnClickX);
    _chatList = BindNode<UiChatCellController>("chatList");
    if (UiChatCellController* list = _chatList.Get()) list->Initialized();
}

void UiTownChattingWindow::Open() {
    UiPopupWindow::Open();
    InitializeChat();
    // SetAlphaState ignores the state it already has. On the first opening MAX turns into FULL, so
    // label and alpha are really set; a later opening passes the current state and changes
    // nothing, so HALF stays at 0.5.
    SetAlphaState(_currentAlphaState == ALPHA_STATE::MAX ? ALPHA_STATE::FULL : _currentAlphaState);
    if (engine::Toggle* toggle = _expandToggle.Get()) toggle->SetIsOn(false);
}

void UiTownChattingWindow::Quit() {
    UiPopupWindow::Quit();
    // The manager can be gone before the window, so IsNull is asked before Instance. Clearing the
    // flag below keeps OnDestroy from removing the receiver a second time.
    if (_chatRegistered && !ChattingManager::IsNull()) ChattingManager::Instance().RemoveChatReceiver(this);
    _chatRegistered = false;
}

void UiTownChattingWindow::OnDestroy() {
    // Covers a window destroyed while still open: the manager was given a plain pointer to it,
    // which must not outlive it.
    if (_chatRegistered && !ChattingManager::IsNull()) ChattingManager::Instance().RemoveChatReceiver(this);
    _chatRegistered = false;
    UiPopupWindow::OnDestroy();
}

void UiTownChattingWindow::InitializeChat() {
    ChattingManager& chat = ChattingManager::Instance();
    // A second call while registered refills the list but does not add the receiver again, so a
    // line is not delivered twice.
    if (!_chatRegistered) {
        chat.AddChatReceiver(this);
        _chatRegistered = true;
    }
    if (UiChatCellController* list = _chatList.Get()) {
        // The list is kept between openings; without the clear, a reopened window would show the
        // town lines twice.
        list->ClearDataInstance();
        if (ChattingManager::ChatList* lines = chat.GetChatList(CHAT_CATEGORY::TOWN, 0))
            for (ChatInfo* line : *lines)
                if (line) list->AddCellData(*line, false);
        // Resizing and jumping run once after the whole refill, in this order, so that the jump
        // goes to the end of the new content.
        list->ResizeScroller();
        list->JumpToLast();
    }
    // A channel index of 3 shows as "3 채널"; when no channel data is found, the label keeps its
    // former text.
    if (const ChatChannelData* channel = chat.FindChannelData(CHAT_CHANNEL::TOWN))
        if (engine::Label* label = _lbWorldChannel.Get()) label->SetText(engine::Format(ChannelFormat, channel->ChannelIndex));
}

void UiTownChattingWindow::SetAlphaState(ALPHA_STATE state) {
    if (state == _currentAlphaState) return;
    _currentAlphaState = state;
    const auto show = [this](const char* text, float alpha) {
        if (engine::Label* label = _lbCanvasAlphaText.Get()) label->SetText(text);
        if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
    };
    // MAX is stored like the others but matches neither case, so label and alpha stay as they are.
    if (state == ALPHA_STATE::HALF) show("50%", 0.5f);
    else if (state == ALPHA_STATE::FULL) show("100%", 1.0f);
}

void UiTownChattingWindow::OnClickAlphaButton() {
    if (_currentAlphaState == ALPHA_STATE::HALF) SetAlphaState(ALPHA_STATE::FULL);
    else if (_currentAlphaState == ALPHA_STATE::FULL) SetAlphaState(ALPHA_STATE::HALF);
}

// Moves the one chat panel under `place`, so its lines and typed text go with it. Without a panel
// or place nothing moves, but the toggle still takes `expanded`.
void UiTownChattingWindow::Dock(engine::RectTransform* place, bool expanded) {
    engine::RectTransform* panel = _chatInstance.Get();
    if (panel && place) {
        panel->Owner().SetParent(&place->Owner(), false);
        // Position, scale and offsets are reset after the new parent is set, so nothing is left
        // over from the former place.
        panel->SetLocalScale({1, 1, 1});
        panel->SetLocalPosition({0, 0, 0});
        panel->SetAnchoredPosition({0, 0});
        panel->SetOffsetMin({0, 0});
        panel->SetOffsetMax({0, 0});
    }
    if (engine::Toggle* toggle = _expandToggle.Get()) toggle->SetIsOn(expanded);
}

void UiTownChattingWindow::OnClickExpandButton() { Dock(_dockExpandPannel.Get(), true); }
void UiTownChattingWindow::OnClickContractButton() { Dock(_dockPannel.Get(), false); }

void UiTownChattingWindow::SetExpandState(EXPAND_STATE state) {
    engine::Toggle* toggle = _expandToggle.Get();
    if (!toggle) return;
    if (state == EXPAND_STATE::EXPAND) toggle->SetIsOn(true);
    else if (state == EXPAND_STATE::CONTRACT) toggle->SetIsOn(false);
}

// Takes a view that must stay valid through the send, so both callers pass their own copy and not
// the input's text.
void UiTownChattingWindow::Send(std::string_view text) {
    ChattingManager::Instance().SendChat(CHAT_CHANNEL::TOWN, text);
    if (engine::InputField* input = _inputWorldChat.Get()) input->SetTextWithoutNotify(std::string());
}

void UiTownChattingWindow::OnClickSendChat() {
    engine::InputField* input = _inputWorldChat.Get();
    // Blank text returns before Send, so the input is not cleared and keeps its spaces.
    if (!input || StringUtil::IsEmptyOrWhiteSpace(input->Text())) return;
    const std::string text = input->Text();
    Send(text);
}

void UiTownChattingWindow::OnSendChat(std::string_view text) {
    if (text.empty()) return;
    // `text` may point into the input's own buffer, which Send clears.
    const std::string copy(text);
    Send(copy);
}

void UiTownChattingWindow::OnReceiveChat(ChatInfo& chatInfo, bool isFull) {
    // The category decides here, not the channel; lines of other categories are dropped.
    if (chatInfo.ChatCategory != CHAT_CATEGORY::TOWN) return;
    UiChatCellController* list = _chatList.Get();
    if (!list) return;
    list->AddCellData(chatInfo, isFull);
    list->ResizeScroller();
    list->JumpToLast();
}

void UiTownChattingWindow::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) Quit();
}
