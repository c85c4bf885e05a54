// The lobby chat tab: channel choice and header, channel tabs, sending, receiving and rebuilding the list, the guild
// post poll and the side panel.
#include "screens/chat/UiLobbyBodyChattingWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "screens/chat/UiChatCellController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiSwipeEventHandler.h"
#include "ui/widgets/WidgetTemplate.h"

// Runs the chat tab around one channel handler that holds the current channel. A tab click gives
// the handler a channel; RefereshHeader, which Open registers as the handler's add and remove
// delegate, then clears the list, sets the header and switches on the matching tab. Lines reach
// the list singly through OnReceiveChat or as a rebuild through Refresh, which reads the lists
// ChattingManager keeps. OnCreate has to run first, because it creates the handler the other
// methods use. The flags for observing, receiving and polling pair each registration or start with
// one undo.
void UiChannelToggleTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiToggleTab::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
    WidgetTemplate::Link(*this, p, "textToggleName", _name, ctx);
}

// Tabs go back to a pool, and each spawn adds a new click listener. Without this reset a reused
// tab would still call the handler of its former channel as well as the new one.
void UiChannelToggleTab::ClearTab() {
    UiToggleTab::ClearTab();
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
    _onChangeChannel = nullptr;
}

// The returned view owns no characters, so copy it if it must outlast a change of the label's
// text. It is empty when no label is linked.
std::string_view UiChannelToggleTab::Name() const {
    const engine::Label* label = _name.Get();
    return label ? std::string_view(label->Text()) : std::string_view();
}

// Equal categories do not prove equal channels: a USER line passes the category test in
// OnReceiveChat whether NATIONAL or GLOBAL is current.
CHAT_CATEGORY UiLobbyBodyChattingWindow::CategoryOf(CHAT_CHANNEL channel) {
    switch (channel) {
    case CHAT_CHANNEL::NATIONAL:
    case CHAT_CHANNEL::GLOBAL: return CHAT_CATEGORY::USER;
    case CHAT_CHANNEL::GUILD: return CHAT_CATEGORY::GUILD;
    case CHAT_CHANNEL::TOWN: return CHAT_CATEGORY::TOWN;
    case CHAT_CHANNEL::WHISPER: return CHAT_CATEGORY::WHISPER;
    default: return CHAT_CATEGORY::MAX;
    }
}

void UiLobbyBodyChattingWindow::OnCreate() {
    UiLobbyBodyBaseWindow::OnCreate();
    _chatChannelHander = std::make_unique<ChatChannelHandler>(CHAT_CHANNEL::NATIONAL);
    _uiChatCellController = BindNode<UiChatCellController>("_uiChatCellController");
    _uiChattingInput = BindNode<engine::InputField>("_uiChattingInput");
    _textChannel = BindNode<engine::Label>("_textChannel");
    _toggleGroup = BindNode<engine::ToggleGroup>("_toggleGroup");
    _channelPanel = BindObject("_channelPanel");
    _channelContent = BindNode<engine::RectTransform>("_channelContent");
    _uiScrollDragHandler = BindNode<UiSwipeEventHandler>("_uiScrollDragHandler", true);
    // Each listener captures this Ref and tests it before the call, so a click does nothing once
    // the window no longer resolves.
    engine::Ref<UiLobbyBodyChattingWindow> self(this);
    if (auto* send = BindNode<engine::Button>("buttonSend", true))
        send->OnClick().AddListener([self] { if (self) self->OnSubmitChatting(); });
    if (auto* menu = BindNode<engine::Button>("buttonChannelMenu", true))
        menu->OnClick().AddListener([self] { if (self) self->OnClickChannelMenu(); });
    if (UiSwipeEventHandler* swipe = _uiScrollDragHandler.Get()) {
        swipe->OnSwipeLeft.AddListener([self] { if (self) self->OnSwipeLeft(); });
        swipe->OnSwipeRight.AddListener([self] { if (self) self->OnSwipreRight(); });
    }
    if (UiChatCellController* list = _uiChatCellController.Get()) list->Initialized();
}

// Undoes whatever Quit or OnDisplay(false) has not already undone; the flags turn a second undo
// into a no-op. The manager is tested with IsNull before Instance because it may be gone by the
// time the window is destroyed.
void UiLobbyBodyChattingWindow::OnDestroy() {
    Observe(false);
    if (_receiving && !ChattingManager::IsNull()) ChattingManager::Instance().RemoveChatReceiver(this);
    _receiving = false;
    UiLobbyBodyBaseWindow::OnDestroy();
}

// May be called repeatedly with the same value: _observing records the present state, so a second
// Open without a Quit does not add the window to the events twice.
void UiLobbyBodyChattingWindow::Observe(bool on) {
    if (on == _observing || (!on && UiEventManager::IsNull())) return;
    UiEventManager& events = UiEventManager::Instance();
    if (on) {
        events.GetUiEvent<UiGuildEnterEvent>().Add(this);
        events.GetUiEvent<UiAddChatChannelEvent>().Add(this);
    } else {
        events.GetUiEvent<UiGuildEnterEvent>().Remove(this);
        events.GetUiEvent<UiAddChatChannelEvent>().Remove(this);
    }
    _observing = on;
}

void UiLobbyBodyChattingWindow::Open() {
    UiLobbyBodyBaseWindow::Open();
    ChatChannelHandler& handler = *_chatChannelHander;
    // Both delegates are set before InitializeChannel so that a channel change made inside it can
    // already reach RefereshHeader.
    const auto listener = ChatChannelHandler::VoidDelgate::Of(this, &UiLobbyBodyChattingWindow::RefereshHeader);
    handler.SetRemoveDelegate(listener);
    handler.SetAddDelegate(listener);
    handler.InitializeChannel();
    _isShowChannel = false;
    if (engine::SceneObject* panel = _channelPanel.Get()) panel->SetActive(false);
    RefereshHeader();
    // The tabs are built after the header, so RefereshHeader cannot rely on finding them on the
    // first open. The selected tab gets its state from the current channel as it is spawned.
    RefreshChannelList();
    Observe(true);
}

void UiLobbyBodyChattingWindow::Quit() {
    UiLobbyBodyBaseWindow::Quit();
    StopPoll();
    _chatChannelHander->Clear();
    // Only the remove delegate is set again after Clear; the next Open sets both.
    _chatChannelHander->SetRemoveDelegate(ChatChannelHandler::VoidDelgate::Of(this, &UiLobbyBodyChattingWindow::RefereshHeader));
    Observe(false);
}

// _receiving keeps adds and removes paired: two calls with true add the receiver once. Hiding ends
// early when the manager is gone, while showing goes on to Instance.
void UiLobbyBodyChattingWindow::OnDisplay(bool isActive) {
    UiLobbyBodyBaseWindow::OnDisplay(isActive);
    if (ChattingManager::IsNull() && !isActive) return;
    ChattingManager& chat = ChattingManager::Instance();
    if (isActive && !_receiving) chat.AddChatReceiver(this);
    if (!isActive && _receiving) chat.RemoveChatReceiver(this);
    _receiving = isActive;
}

void UiLobbyBodyChattingWindow::PlayBG() {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayBGSound("BGM_03", false, true, false);
}

// GuildPoll clears the flag itself when its loop ends, so StopRoutine is called only for a poll
// that has not finished.
void UiLobbyBodyChattingWindow::StopPoll() {
    if (_pollRunning) StopRoutine(_poll);
    _pollRunning = false;
}

engine::Routine UiLobbyBodyChattingWindow::GuildPoll() {
    while (_chatChannelHander && _chatChannelHander->CurrentChannel == CHAT_CHANNEL::GUILD) {
        co_await CoroutineManager::Waitforseconds(GUILD_POLL_SECONDS);
        // The channel can change during the wait, so it is tested again before the request goes
        // out. As the wait comes first, the first request follows the start of the poll by 10
        // seconds.
        if (_chatChannelHander->CurrentChannel != CHAT_CHANNEL::GUILD) break;
        OnlineManager::Instance().SendGetGuildBoardList(0, 10);
    }
    _pollRunning = false;
}

void UiLobbyBodyChattingWindow::RefereshHeader() {
    ChatChannelHandler& handler = *_chatChannelHander;
    // Without a valid channel index the whole refresh is skipped: the list, header, poll and tabs
    // stay as they were.
    if (handler.ChannelIndex == ChatUtil::INVAILD_CHANNEL_INDEX) return;
    UiChatCellController* list = _uiChatCellController.Get();
    if (list) {
        list->ClearDataInstance();
        list->ReloadData(false);
    }
    // Every refresh ends the running poll and only the guild case starts another, so two polls
    // never overlap and returning to the guild channel begins a new 10-second wait.
    StopPoll();
    engine::Label* header = _textChannel.Get();
    std::optional<int64_t> key;
    switch (handler.CurrentChannel) {
    case CHAT_CHANNEL::GUILD: {
        key = ChatUtil::GetChannelVaule(CHAT_CHANNEL::GUILD);
        const NetPlayerData* player = UserManager::Instance().PlayerData.get();
        if (header) header->SetText(player ? player->guild_name : std::string());
        // Set before the start, so that if the routine were to finish during StartRoutine, the
        // false it writes would not be overwritten.
        _pollRunning = true;
        _poll = StartRoutine(GuildPoll());
        break;
    }
    case CHAT_CHANNEL::TOWN:
        key = ChatUtil::GetChannelVaule(CHAT_CHANNEL::TOWN);
        if (header) header->SetText(engine::Format("마을 - {0}", handler.ChannelIndex));
        break;
    case CHAT_CHANNEL::WHISPER:
        key = handler.ChannelIndex;
        if (header) header->SetText(handler.ChannelName);
        // Whisper lines are filled in here from the stored conversation, while the other channels
        // wait for OnReceiveChat or Refresh. This depends on the list having been cleared above;
        // otherwise the lines would show twice.
        if (ChattingManager::ChatList* lines = ChattingManager::Instance().GetChatList(CHAT_CATEGORY::WHISPER, handler.ChannelIndex))
            if (list)
                for (ChatInfo* line : *lines)
                    if (line) list->AddNewCell(*line, false);
        break;
    case CHAT_CHANNEL::NATIONAL:
    case CHAT_CHANNEL::GLOBAL:
        key = ChatUtil::GetChannelVaule(handler.CurrentChannel);
        if (header) header->SetText(engine::Format("채팅채널 - {0}", handler.ChannelIndex));
        break;
    default: break;
    }
    // Arms the jump in Refresh, so the first rebuild after a channel change ends at the last line.
    _isRefrehed = false;
    // A missing tab is no error: RefreshChannelList makes none for TOWN or GLOBAL, and the guild
    // tab depends on membership.
    if (key)
        if (auto it = _channelSlotInstances.find(*key); it != _channelSlotInstances.end())
            if (UiChannelToggleTab* tab = it->second.Get()) tab->SetToggle(true);
}

// Returns null when the pool gives no object or the object has no UiChannelToggleTab; the map is
// then left unchanged.
UiChannelToggleTab* UiLobbyBodyChattingWindow::SpawnTab(std::string_view label, int64_t key, bool on) {
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(SLOT_NAME), _channelContent.Get());
    UiChannelToggleTab* tab = spawned ? spawned->Owner().GetComponent<UiChannelToggleTab>() : nullptr;
    if (!tab) return nullptr;
    // A pooled object may still hold an earlier place under the parent; moving it last keeps the
    // tabs in the order they are added.
    spawned->Owner().SetAsLastSibling();
    tab->SetToggleName(label);
    tab->SetToggleGroup(_toggleGroup.Get());
    tab->SetToggle(on);
    // The key should be free at this point. Overwriting an entry would lose track of the earlier
    // tab, and RefreshChannelList despawns only the tabs found in this map.
    _channelSlotInstances[key] = tab;
    return tab;
}

void UiLobbyBodyChattingWindow::AddChannelSlot(CHAT_CHANNEL channel, std::string_view label) {
    UiChannelToggleTab* tab = SpawnTab(label, ChatUtil::GetChannelVaule(channel), _chatChannelHander->CurrentChannel == channel);
    if (!tab || !tab->GetButton()) return;
    engine::Ref<UiLobbyBodyChattingWindow> self(this);
    tab->GetButton()->OnClick().AddListener([self, channel] { if (self) self->OnClickChattingTab(channel); });
}

void UiLobbyBodyChattingWindow::AddWhisperSlot(const ChatChannelData& data) {
    const ChatChannelHandler& handler = *_chatChannelHander;
    const bool on = handler.CurrentChannel == CHAT_CHANNEL::WHISPER && handler.ChannelIndex == data.ChannelIndex;
    UiChannelToggleTab* tab = SpawnTab(data.ChannelName, data.ChannelIndex, on);
    if (!tab || !tab->GetButton()) return;
    engine::Ref<UiLobbyBodyChattingWindow> self(this);
    // The pid is copied because the listener outlives this call, and the data reference may not.
    const int64_t pid = data.ChannelIndex;
    tab->GetButton()->OnClick().AddListener([self, pid] { if (self) self->OnClickWhisperTab(pid); });
}

void UiLobbyBodyChattingWindow::RefreshChannelList() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    // Tabs are cleared before they are despawned, so they enter the pool without listeners. Refs
    // that no longer resolve are skipped, and the map is emptied before the new tabs are keyed
    // into it.
    for (auto& [key, ref] : _channelSlotInstances) {
        if (UiChannelToggleTab* tab = ref.Get()) {
            tab->ClearTab();
            pools.DespawnUiPrefab(&tab->Owner().GetTransform());
        }
    }
    _channelSlotInstances.clear();
    AddChannelSlot(CHAT_CHANNEL::NATIONAL, "채팅채널");
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    // A guild_id of 0 means no guild, so no guild tab is made.
    if (player && player->guild_id != 0) AddChannelSlot(CHAT_CHANNEL::GUILD, "길드");
    ChattingManager& chat = ChattingManager::Instance();
    for (int64_t pid : chat.GetWhipserPids())
        if (const ChatChannelData* data = chat.FindChannelData(pid)) AddWhisperSlot(*data);
}

void UiLobbyBodyChattingWindow::OnClickChattingTab(CHAT_CHANNEL channel) {
    // The old lines are removed at once instead of leaving it to RefereshHeader, which returns
    // before its own clearing while the channel index is invalid.
    if (UiChatCellController* list = _uiChatCellController.Get()) {
        list->ClearDataInstance();
        list->ReloadData(false);
    }
    _chatChannelHander->SetChannel(ChattingManager::Instance().FindChannelData(channel));
}

void UiLobbyBodyChattingWindow::OnClickWhisperTab(int64_t pid) {
    _chatChannelHander->SetChannel(ChattingManager::Instance().FindChannelData(pid));
}

void UiLobbyBodyChattingWindow::OnSubmitChatting() {
    ChatChannelHandler& handler = *_chatChannelHander;
    // Returning here leaves the typed text in the input, so the player can send it once the
    // channel is entered.
    if (handler.ChannelIndex == ChatUtil::INVAILD_CHANNEL_INDEX) {
        UiUtil::SetSimpleMessage(ENTERING_TEXT);
        return;
    }
    engine::InputField* input = _uiChattingInput.Get();
    const std::string text = input ? input->Text() : std::string();
    if (text.empty()) return;
    switch (handler.CurrentChannel) {
    case CHAT_CHANNEL::WHISPER:
        OnlineManager::Instance().SendWhisperChat(handler.ChannelIndex, 1, text);
        // A whisper is sent and also added to the local chat state; a guild post is only sent.
        ChattingManager::Instance().AddWhisperChat(handler.ChannelIndex, handler.ChannelName, text);
        break;
    case CHAT_CHANNEL::GUILD: OnlineManager::Instance().SendAddGuildBoard(text, 1); break;
    default: {
        const std::optional<int32_t> index = ChatUtil::ToChannelIndex(handler.ChannelIndex);
        if (index) ChattingManager::Instance().SendChat(handler.ChannelName, *index, text);
        break;
    }
    }
    if (input) {
        // The text is emptied without raising the change event, and the field is activated again
        // so the next message can be typed straight away.
        input->SetTextWithoutNotify({});
        input->ActivateInputField();
    }
}

void UiLobbyBodyChattingWindow::OnReceiveChat(ChatInfo& chatInfo, bool isFull) {
    UiChatCellController* list = _uiChatCellController.Get();
    if (!list) return;
    const ChatChannelHandler& handler = *_chatChannelHander;
    const CHAT_CATEGORY category = CategoryOf(handler.CurrentChannel);
    if (chatInfo.ChatCategory != category) return;
    // The category alone does not separate conversations. With partner 7 open, a whisper from 9 is
    // dropped and one from 7 is kept; own lines skip the pid test.
    if (category == CHAT_CATEGORY::WHISPER && chatInfo.Pid != handler.ChannelIndex && !chatInfo.IsMine) return;
    list->AddCellData(chatInfo, isFull);
    // AddCellData does not reload the list, so the new line needs this call to show.
    list->Refresh(false);
}

void UiLobbyBodyChattingWindow::Refresh() {
    UiChatCellController* list = _uiChatCellController.Get();
    if (!list) return;
    const ChatChannelHandler& handler = *_chatChannelHander;
    const CHAT_CATEGORY category = CategoryOf(handler.CurrentChannel);
    // The old first line is read before ClearDataInstance empties the list. If there was none, the
    // category is MAX and the sequence 0, and since 0 is not above any unsigned id, inserted comes
    // out true below.
    const ChatInfo* oldFirst = list->Line(0);
    const CHAT_CATEGORY oldCategory = oldFirst ? oldFirst->ChatCategory : CHAT_CATEGORY::MAX;
    const uint64_t oldSequence = oldFirst ? oldFirst->SequnceId : 0;
    ChattingManager::ChatList* lines =
        ChattingManager::Instance().GetChatList(category, category == CHAT_CATEGORY::WHISPER ? handler.ChannelIndex : 0);
    // The rebuild depends on the counts: with 10 lines shown and 10 stored, the call ends before
    // the sort, and _isRefrehed keeps its value.
    if (!lines || lines->empty() || static_cast<size_t>(list->GetDataCount()) == lines->size()) return;
    // Sorts the chat state's own list in place, not a copy; being stable, it keeps the existing
    // order of lines that compare equal.
    std::stable_sort(lines->begin(), lines->end(),
                     [](const ChatInfo* a, const ChatInfo* b) { return ChattingManager::ChattingSorter(*a, *b); });
    list->ClearDataInstance();
    for (ChatInfo* line : *lines)
        if (line) list->AddCellData(*line, false);
    const ChatInfo& first = *lines->front();
    const ChatInfo& last = *lines->back();
    const bool inserted = (oldSequence <= last.SequnceId && oldSequence <= first.SequnceId) || first.ChatCategory != oldCategory;
    list->Refresh(inserted);
    // Happens once after each header refresh; later rebuilds leave the position to the list's
    // Refresh, so a reader who has scrolled up is not thrown to the end.
    if (!_isRefrehed) {
        list->JumpToLast();
        _isRefrehed = true;
    }
}

void UiLobbyBodyChattingWindow::OnValueChange(UiGuildEnterEvent& event) {
    // The tabs are rebuilt before the channel is switched, so the default channel's tab is there
    // to be selected. Leaving the guild changes the channel only if the guild channel was the one
    // shown.
    RefreshChannelList();
    if (!event.IsEnter && _chatChannelHander->CurrentChannel == CHAT_CHANNEL::GUILD)
        _chatChannelHander->SetChannel(ChattingManager::Instance().FindChannelData(_chatChannelHander->_defaultChannel));
}

void UiLobbyBodyChattingWindow::OnValueChange(UiAddChatChannelEvent& event) {
    // A partner who already has a tab is skipped, which keeps one tab per key as SpawnTab needs.
    if (_channelSlotInstances.contains(event.ChannelData.ChannelIndex)) return;
    AddWhisperSlot(event.ChannelData);
}

void UiLobbyBodyChattingWindow::OnSwipreRight() {
    if (engine::SceneObject* panel = _channelPanel.Get()) panel->SetActive(true);
    _isShowChannel = true;
}

void UiLobbyBodyChattingWindow::OnSwipeLeft() {
    if (engine::SceneObject* panel = _channelPanel.Get()) panel->SetActive(false);
    _isShowChannel = false;
}

// Goes through the swipe handlers so that button and swipes share one flag: after a swipe has
// opened the panel, the next click closes it.
void UiLobbyBodyChattingWindow::OnClickChannelMenu() {
    if (_isShowChannel) OnSwipeLeft();
    else OnSwipreRight();
}
