// The chat list: which cell shows a line, what it shows, how tall it is, how the list keeps its place, the pull
// for older guild posts, the message context menu and the join request answer.
#include "screens/chat/UiChatCellController.h"

#include <algorithm>
#include <cmath>

#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/text/Utf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGuildRequests.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/social/GuildHandler.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Turns chat lines into rows of a recycling list. Each row's data points to a ChatInfo held
// elsewhere; the line's kind selects the template, the view that shows it and the way its height
// is worked out. Heights are computed from text alone, because the list may ask for them before a
// view exists, and are kept until the list's width changes. After the data changes, Refresh
// decides where the list stands. Taps, pulls and join answers leave through callbacks or
// OnlineManager, whose replies come back to objects that may be gone by then.
constexpr const char* kTemplateKeys[4] = {"_uiChatMineCellView", "_uiChatOtherCellView", "_uiChatGuildMessageCellView",
                                          "_uiChatGuildRequestCellView"};
/// The server keeps receive times in UTC; lines are stamped in its zone.
constexpr double kServerZoneSeconds = 32400;
} // namespace

// The result also indexes the controller's templates and heights, so the enum's values must follow
// the order of kTemplateKeys.
CHAT_CELL_KIND ChatCellKind(const ChatInfo& info) {
    switch (info.ChatCommunityType) {
    case CHAT_COMMUNITY_TYPE::CHATTING: return info.IsMine ? CHAT_CELL_KIND::MINE : CHAT_CELL_KIND::OTHER;
    case CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION: return CHAT_CELL_KIND::GUILD_REQUEST;
    default:
        // Guild events, and posts of a kind this client does not know, which would otherwise have no cell at all.
        return CHAT_CELL_KIND::GUILD_MESSAGE;
    }
}

// The views and the height calculation both take their text from here, so a row is sized for the
// words it really shows.
std::string ChatCellText(const ChatInfo& info) {
    // A line is plain chat only when it is outside the guild category and also of type CHATTING.
    // Its text is escaped, so markup typed by a player appears as characters instead of changing
    // the label.
    const bool board = info.ChatCategory == CHAT_CATEGORY::GUILD || info.ChatCommunityType != CHAT_COMMUNITY_TYPE::CHATTING;
    if (!board) return engine::EscapeRichText(info.ChatText);
    std::string text = Extensions::ToGuildBoardText(info.ChatCommunityType, info.ChatText, info.NickName);
    // A post of an unknown kind has no sentence of its own: its raw text is shown, literally.
    if (text.empty()) text = engine::EscapeRichText(info.ChatText);
    return text;
}

// ---- message cell

void UiChatCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_labelNickName", _labelNickName, ctx);
    WidgetTemplate::Link(*this, p, "_labelChatText", _labelChatText, ctx);
    WidgetTemplate::Link(*this, p, "_labelMineReceiveTime", _labelMineReceiveTime, ctx);
    WidgetTemplate::Link(*this, p, "_imagePortrait", _imagePortrait, ctx);
    WidgetTemplate::Link(*this, p, "_playerButton", _playerButton, ctx);
}

void UiChatCellView::OnStart() {
    // SetDataCell calls this too, since a view can be given data before its start call. The flag
    // keeps the button from getting a second listener.
    if (_wired) return;
    _wired = true;
    engine::Ref<UiChatCellView> self(this);
    if (engine::Button* button = _playerButton.Get())
        button->OnClick().AddListener([self] { if (self) self->OnClickPlayerSlot(); });
}

std::string UiChatCellView::ReceiveTimeText(DateTime receiveTime) {
    // The shift is 32400 seconds, nine hours: a receive time of 20:00 UTC is passed on as 05:00 of
    // the next day.
    return TimeManager::GetReceiveDateTimeText(receiveTime.AddSeconds(kServerZoneSeconds));
}

void UiChatCellView::SetDataCell(UiBaseCellData* data) {
    auto* cell = dynamic_cast<UiChatCellData*>(data);
    // Data of another type, or without a line, leaves the view showing what it had.
    if (!cell || !cell->Info) return;
    OnStart();
    // Only the pointer is kept, so the row's data has to live as long as this view shows it.
    _cellData = cell;
    const ChatInfo& info = *cell->Info;
    if (engine::Label* label = _labelNickName.Get()) label->SetText(info.NickName);
    if (engine::Label* label = _labelChatText.Get()) label->SetText(ChatCellText(info));
    if (engine::Label* label = _labelMineReceiveTime.Get()) label->SetText(ReceiveTimeText(info.ReceiveTime));
}

void UiChatCellView::OnClickPlayerSlot() {
    // The index is read at the time of the tap, so the view reports the row it stands for now.
    if (_onClickedButton && _cellData) _onClickedButton(dataIndex);
}

// Dropping the data and the callback makes a tap on an idle view do nothing; the callback is set
// again when the view is next filled.
void UiChatCellView::ResetView() {
    _cellData = nullptr;
    _onClickedButton = nullptr;
    if (engine::Label* label = _labelNickName.Get()) label->SetText({});
    if (engine::Label* label = _labelChatText.Get()) label->SetText({});
}

engine::Vector3 UiChatCellView::PortraitPosition() const {
    const engine::Image* image = _imagePortrait.Get();
    return image ? image->Owner().GetTransform().Position() : engine::Vector3{};
}

// ---- guild notice and join request

void UiChatGuildMessageCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_textNotice", _textNotice, ctx);
}

void UiChatGuildMessageCellView::SetView(const ChatInfo& info) { SetText(ChatCellText(info)); }

void UiChatGuildMessageCellView::SetText(const std::string& text) {
    if (engine::Label* label = _textNotice.Get()) label->SetText(text);
}

void UiChatGuildRequestCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_textRequest", _textRequest, ctx);
    WidgetTemplate::Link(*this, p, "_requestInstance", _requestInstance, ctx);
}

void UiChatGuildRequestCellView::OnStart() {
    if (_wired) return;
    // The flag is set before the controls are looked up, so a template without them is not
    // searched again on each refill.
    _wired = true;
    engine::SceneObject* controls = _requestInstance.Get();
    if (!controls) return;
    engine::Ref<UiChatGuildRequestCellView> self(this);
    if (engine::SceneObject* accept = controls->Find("buttonAccept"))
        if (auto* button = accept->GetComponent<engine::Button>())
            button->OnClick().AddListener([self] { if (self) self->OnClickAccept(); });
    if (engine::SceneObject* deny = controls->Find("buttonDeny"))
        if (auto* button = deny->GetComponent<engine::Button>())
            button->OnClick().AddListener([self] { if (self) self->OnClickDenine(); });
}

void UiChatGuildRequestCellView::SetChatData(ChatInfo* info) {
    OnStart();
    _cachedChatInfo = info;
    // The sequence is kept beside the pointer because the removal request sent after the answer
    // needs it; 0 stands for no line.
    _cachedSequence = info ? info->SequnceId : 0;
    RefreshCellView();
}

void UiChatGuildRequestCellView::RefreshCellView() {
    if (!_cachedChatInfo) return;
    if (engine::Label* label = _textRequest.Get()) label->SetText(ChatCellText(*_cachedChatInfo));
    // Everyone sees the request's text, but the accept and deny buttons appear only for a member
    // who may answer applicants.
    const bool officer = UserManager::Instance().GetGuildHandler().IsHavePermission(GUILD_PERMISSION::ANSWER_APPLICANT);
    if (engine::SceneObject* controls = _requestInstance.Get()) controls->SetActive(officer);
}

// Answering takes two requests in a row: the answer itself, then the removal of the post from the
// board. The loading indicator goes up here and stays up across both, so every way out of the
// chain has to take it down.
void UiChatGuildRequestCellView::Answer(int answer) {
    if (!_cachedChatInfo) return;
    UiUtil::SetNetworkLoading(true);
    engine::Ref<UiChatGuildRequestCellView> self(this);
    OnlineManager::Instance().SendGuildAnswerApplicant(_cachedChatInfo->Pid, answer, [self](NetAnswerApplicant& reply) {
        // The view may be destroyed before the reply comes; the lambda then ends the loading
        // itself, as no view is left to do it.
        if (UiChatGuildRequestCellView* cell = self.Get()) cell->OnReceiveAnswerApplicant(reply);
        else UiUtil::SetNetworkLoading(false);
    });
}

void UiChatGuildRequestCellView::OnReceiveAnswerApplicant(NetAnswerApplicant& reply) {
    const auto result = static_cast<RESULT_CODE>(reply.resultCode);
    // The post goes once the request is settled, by this officer or by another one before.
    if (result != RESULT_CODE::OK && result != RESULT_CODE::ERR_ALREADY_JOINED_GUILD) {
        // Any other result ends the chain here and leaves the post on the board, so it can be
        // answered again.
        UiUtil::SetNetworkLoading(false);
        return;
    }
    engine::Ref<UiChatGuildRequestCellView> self(this);
    OnlineManager::Instance().SendRemoveGuildBoard(_cachedSequence, [self](RESULT_CODE code) {
        if (UiChatGuildRequestCellView* cell = self.Get()) cell->OnReceiveRemoveGuildBoard(code);
        else UiUtil::SetNetworkLoading(false);
    });
}

void UiChatGuildRequestCellView::OnReceiveRemoveGuildBoard(RESULT_CODE code) {
    UiUtil::SetNetworkLoading(false);
    // The tab is refreshed only after a successful removal; on failure the post is still there and
    // the list stays as it is.
    if (code != RESULT_CODE::OK) return;
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiBaseWindow* tab = root ? root->WindowByKey("UiLobbyBodyChattingWindow") : nullptr) tab->RefreshWindow();
}

// ---- controller

void UiChatCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    // The loop number is the cell kind, and both arrays are filled under it. A key without a name
    // is skipped silently and a name that matches no template is reported; either way SetCellView
    // has no view to give for that kind.
    for (int i = 0; i < 4; ++i) {
        const std::string name = p.GetString(kTemplateKeys[i]);
        if (name.empty()) continue;
        if (auto tmpl = ctx.FindTemplate(name)) {
            _templates[i] = engine::SpawnTemplate::FromTemplate(tmpl);
            // The template's designed height is kept as the fixed height of join requests and the
            // least height of notices.
            _templateHeights[i] = tmpl->root.rect.size.y;
        } else {
            ctx.Error(std::string("chat list: no template node \"") + name + "\" for " + kTemplateKeys[i]);
        }
    }
    // The current value is passed as the default, so a setting missing from the template keeps it.
    _messageFontSize = p.GetInt("_messageFontSize", _messageFontSize);
    _nickFontSize = p.GetInt("_nickFontSize", _nickFontSize);
    _noticeFontSize = p.GetInt("_noticeFontSize", _noticeFontSize);
    _portraitWidth = p.GetFloat("_portraitWidth", _portraitWidth);
    _timeWidth = p.GetFloat("_timeWidth", _timeWidth);
    _layoutSpacing = p.GetFloat("_layoutSpacing", _layoutSpacing);
    _paddingTop = p.GetFloat("_paddingTop", _paddingTop);
    _paddingBottom = p.GetFloat("_paddingBottom", _paddingBottom);
    _noticePadding = p.GetFloat("_noticePadding", _noticePadding);
}

const ChatInfo* UiChatCellController::Line(int index) const {
    const auto* data = dynamic_cast<const UiChatCellData*>(FindData(index));
    return data ? data->Info : nullptr;
}

engine::RecyclingCellView* UiChatCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    const ChatInfo* line = Line(dataIndex);
    if (!list || !line) return nullptr;
    // The view comes from the template of the line's own kind, so a recycled view already has the
    // right layout and needs only new content.
    const auto& tmpl = _templates[static_cast<int>(ChatCellKind(*line))];
    if (!tmpl) return nullptr;
    engine::RecyclingCellView* view = list->GetCellView(tmpl);
    if (view) OnCellViewVisibilityChanged(*view);
    return view;
}

void UiChatCellController::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    BaseCellController::OnCellViewVisibilityChanged(view);
    auto* data = dynamic_cast<UiChatCellData*>(FindData(view.dataIndex));
    if (!data || !data->Info) return;
    // The view's type, not the line's kind, decides how it is filled. A view of none of these
    // three types is left as the base class set it.
    if (auto* notice = dynamic_cast<UiChatGuildMessageCellView*>(&view)) {
        notice->SetView(*data->Info);
    } else if (auto* request = dynamic_cast<UiChatGuildRequestCellView*>(&view)) {
        request->SetChatData(data->Info);
    } else if (auto* message = dynamic_cast<UiChatCellView*>(&view)) {
        message->SetDataCell(data);
        engine::Ref<UiChatCellController> self(this);
        // The click event is given on every fill because ResetView clears it.
        message->SetClickEvent([self](int index) { if (self) self->OnClickContenxt(index); });
    }
}

float UiChatCellController::ContentWidth() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    engine::RectTransform* rect = list ? list->GetRectTransform() : nullptr;
    const float width = rect ? rect->GetRect().width : 0;
    // The padding on both sides is taken off: a list 700 wide with 10 on each side leaves 680 for
    // the rows.
    return list ? width - static_cast<float>(list->paddingLeft + list->paddingRight) : width;
}

float UiChatCellController::MeasureHeight(const std::string& text, int fontSize, float width) {
    if (!_measure) {
        // One hidden label measures every text; the list's own views may not exist for a row yet.
        engine::SceneObject* object = engine::SceneObject::Create("ChatMeasure", &Owner());
        object->AddComponent<engine::RectTransform>();
        _measure = object->AddComponent<engine::Label>();
        object->SetActive(false);
    }
    engine::Label* label = _measure.Get();
    label->SetFontSize(fontSize);
    // The width is what wraps the text; it is raised to at least 1, because fixed columns wider
    // than the list would make it negative.
    label->GetRectTransform()->SetSizeDelta({std::max(1.0f, width), 10});
    label->SetText(text);
    return label->PreferredHeight();
}

float UiChatCellController::MessageHeight(const std::string& nick, const std::string& text, const std::string& time,
                                          float width) {
    (void)time;
    // Name and text share what the time and portrait columns leave over. With a width of 600, a
    // time column of 80 and a portrait of 100, both wrap at 420. A name 24 high and a text 60
    // high, with spacing 5 and paddings of 10, then give 24 + 60 + 5 + 50 + 20 = 159.
    const float textWidth = width - _timeWidth - _portraitWidth;
    return MeasureHeight(nick, _nickFontSize, textWidth) + MeasureHeight(text, _messageFontSize, textWidth) +
           _layoutSpacing + 50 + _paddingTop + _paddingBottom;
}

// Estimates the height without a label by taking every character to be as wide as the font size.
// With font size 20, padding 10 and width 420, the inner width is 400; 45 characters need 900,
// which is 2.25 widths, so three lines or 60 plus the vertical paddings. An exact fit counts one
// line more, and an inner width of zero or less counts as one line.
float UiChatCellController::NoticeHeight(const std::string& text, float width) const {
    const float inner = width - 2 * _noticePadding;
    const float chars = static_cast<float>(engine::CodePointCount(text));
    const float lines = inner > 0 ? std::floor(static_cast<float>(_noticeFontSize) * chars / inner) : 0;
    const float own = _templateHeights[static_cast<int>(CHAT_CELL_KIND::GUILD_MESSAGE)];
    // The template's height is the floor, so a short notice never gets a row smaller than its
    // design.
    return std::max(own, static_cast<float>(_noticeFontSize) * (lines + 1) + _paddingTop + _paddingBottom);
}

float UiChatCellController::GetCellSize(int dataIndex) {
    auto* data = dynamic_cast<UiChatCellData*>(FindData(dataIndex));
    if (!data || !data->Info) return BaseCellController::GetCellSize(dataIndex);
    const ChatInfo& info = *data->Info;
    const float width = ContentWidth();
    // A line's text never changes once shown, so its height holds until the list's width does; every reload
    // would otherwise measure all 200 (or, in the town, more) lines again.
    if (data->MeasuredWidth == width && width > 0) return data->CellSize;
    // The width is stored along with the height it belongs to. A width of zero is stored as well
    // but never accepted by the test above, so rows sized before layout are measured again.
    data->MeasuredWidth = width;
    switch (ChatCellKind(info)) {
    case CHAT_CELL_KIND::MINE:
    case CHAT_CELL_KIND::OTHER:
        data->CellSize = MessageHeight(info.NickName, ChatCellText(info), UiChatCellView::ReceiveTimeText(info.ReceiveTime), width);
        break;
    case CHAT_CELL_KIND::GUILD_MESSAGE: data->CellSize = NoticeHeight(ChatCellText(info), width); break;
    case CHAT_CELL_KIND::GUILD_REQUEST: data->CellSize = _templateHeights[static_cast<int>(CHAT_CELL_KIND::GUILD_REQUEST)]; break;
    }
    return data->CellSize;
}

void UiChatCellController::AddCellData(ChatInfo& info, bool isFull) {
    // A full list gives up row 0, its oldest line, before the new one is added, so 200 lines go to
    // 199 and back to 200.
    if (isFull && GetDataCount() > 0) RemoveAt(0);
    auto* data = GetInstance<UiChatCellData>();
    // The row refers to the caller's line without copying it, so that line must stay alive and in
    // place until the row is removed.
    data->Info = &info;
    AddData(data);
}

void UiChatCellController::AddNewCell(ChatInfo& info, bool isFull) {
    AddCellData(info, isFull);
    AddNewRow();
}

void UiChatCellController::SetCellData(const std::vector<ChatInfo*>& lines) {
    // The old rows go first, so this replaces the list's content; null entries are skipped and get
    // no row. The list itself is not reloaded here.
    ClearDataInstance();
    for (ChatInfo* line : lines)
        if (line) AddCellData(*line, false);
}

void UiChatCellController::Refresh(bool isInserted) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return;
    if (isInserted) {
        // Older lines arrived above: the view stays on the lines it showed.
        float position = list->ScrollPosition();
        // The old size must be read before the reload, since the growth is what the position moves
        // by. At position 40 in a list of 1000 that grows to 1600, the view goes to 640 and the
        // same lines stay in sight.
        const float before = list->ScrollSize();
        list->ReloadData(0);
        position += list->ScrollSize() - before;
        list->SetScrollPositionImmediately(position);
        // The position is read back from the list instead of reusing the requested value, as the
        // list may have settled elsewhere.
        _oldPosition = list->ScrollPosition();
        return;
    }
    // The position and the end test are both taken before the reload, which starts again from 0. A
    // reader at the end is moved to the new end; one further up returns to the old position.
    const float position = list->ScrollPosition();
    // A list that did not scroll yet shows all of its lines, so it is at its end and follows new ones.
    const bool atEnd = IsScrollEnd() || list->ScrollSize() <= 0;
    list->ReloadData(0);
    list->SetScrollPositionImmediately(atEnd ? list->ScrollSize() : position);
    _oldPosition = list->ScrollPosition();
}

void UiChatCellController::OnScrollerScrolled(engine::RecyclingScrollList& list, engine::Vector2 value, float scrollPosition) {
    BaseCellController::OnScrollerScrolled(list, value, scrollPosition);
    // Only a finger's drag can ask for older posts; scrolling by momentum or by code doesn't
    // count.
    if (!_dragging) return;
    const engine::ScrollRect* scroll = list.Owner().GetComponent<engine::ScrollRect>();
    const engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    // The list has to be at its top and the content pulled to PULL_DISTANCE or beyond. The flag
    // then stays set until the drag ends, even if the finger moves back.
    if (scrollPosition <= 0 && content && content->AnchoredPosition().y <= PULL_DISTANCE) _pullToRefresh = true;
}

void UiChatCellController::OnBeginDrag(engine::PointerEventData&) { _dragging = true; }

void UiChatCellController::OnEndDrag(engine::PointerEventData&) {
    _dragging = false;
    if (!_pullToRefresh || GetDataCount() == 0) return;
    // The flag is cleared before the category is checked, so a pull on another channel isn't
    // remembered for a later drag.
    _pullToRefresh = false;
    const ChatInfo* first = Line(0);
    // Only the guild board keeps older posts to load; the channels' history comes whole.
    if (!first || first->ChatCategory != CHAT_CATEGORY::GUILD) return;
    // The first row's sequence marks where the older posts are to continue from. A
    // RequestOlderPosts callback takes over the request when one is set; otherwise it is sent
    // directly.
    if (RequestOlderPosts) RequestOlderPosts(first->SequnceId, OLDER_POSTS);
    else OnlineManager::Instance().SendGetGuildBoardList(first->SequnceId, OLDER_POSTS);
}

void UiChatCellController::OnClickContenxt(int dataIndex) {
    const ChatInfo* line = Line(dataIndex);
    // The player's own lines get no menu; the id is compared as well as the flag, so a line not
    // marked as own is still recognised.
    if (!line || line->IsMine || line->Pid == UserManager::Instance().Pid) return;
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    if (!menu) return;
    // Name and id are copied because the choice comes later, when the line may already have been
    // dropped from the list.
    const std::string name = line->NickName;
    const int64_t pid = line->Pid;
    menu->AddContextMenu("귓속말 하기", [name, pid] { ChattingManager::Instance().AddWhisperChannel(name, pid); });
    engine::Ref<UiChatCellController> self(this);
    menu->AddContextMenu("친구 추가하기", [self, pid] {
        OnlineManager::Instance().SendRequestFriend(pid, [self](RESULT_CODE code) {
            if (self) self->OnReceivePacket(code);
        });
    });
    // The menu is placed at the portrait only while the row has a message view; otherwise it opens
    // without a new position.
    if (engine::RecyclingScrollList* list = ScrollRectEx())
        if (auto* view = dynamic_cast<UiChatCellView*>(list->GetCellViewAtDataIndex(dataIndex)))
            menu->SetPosition(view->PortraitPosition());
    menu->Open();
}

void UiChatCellController::OnReceivePacket(RESULT_CODE) {
    // The menu closes whatever the result of the friend request was, and nothing happens when no
    // menu exists.
    if (UiContextMenuPopupWindow::IsInstance()) UiContextMenuPopupWindow::Instance()->Quit();
}
