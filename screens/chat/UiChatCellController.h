// UiChatCellController: the chat list with its four cell kinds (own message, another's message, guild notice,
// guild join request), their measured heights, the end-anchored refresh and the pull for older guild posts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/enums/ResultCode.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/ui/PointerEvents.h"
#include "player/chat/ChatInfo.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
} // namespace engine
class NetAnswerApplicant;

/// One line of the list; the line belongs to the chat state, which outlives the cell data.
class UiChatCellData : public UiBaseCellData {
public:
    ChatInfo* Info = nullptr;
    /// The content width CellSize was measured at; 0 before the first measure.
    float MeasuredWidth = 0;
    void ClearData() override {
        Info = nullptr;
        MeasuredWidth = 0;
    }
};

/// Which cell shows a line.
enum class CHAT_CELL_KIND : int32_t { MINE = 0, OTHER = 1, GUILD_MESSAGE = 2, GUILD_REQUEST = 3 };

/// The cell kind of a line: own and other messages, join requests, and every other community type (guild events,
/// and lines of no known type) as a guild notice.
CHAT_CELL_KIND ChatCellKind(const ChatInfo& info);
/// The text a cell shows, ready for a rich-text label: another player's words are escaped, so they show as typed.
std::string ChatCellText(const ChatInfo& info);

/// A message cell ("_labelNickName", "_labelChatText", "_labelMineReceiveTime", "_imagePortrait", the button
/// "_playerButton").
class UiChatCellView : public BaseCellView {
public:
    using ClickDelegate = std::function<void(int)>;

    void SetDataCell(UiBaseCellData* data);
    void SetClickEvent(ClickDelegate click) { _onClickedButton = std::move(click); }
    void OnClickPlayerSlot();
    void ResetView() override;
    engine::Vector3 PortraitPosition() const;
    /// The line's receive time in the server's zone (UTC+9): "{M}월 {d}일", then "AM|PM h:mm".
    static std::string ReceiveTimeText(DateTime receiveTime);

    engine::Label* NickLabel() const { return _labelNickName.Get(); }
    engine::Label* TextLabel() const { return _labelChatText.Get(); }
    engine::Label* TimeLabel() const { return _labelMineReceiveTime.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Label> _labelNickName;
    engine::Ref<engine::Label> _labelChatText;
    engine::Ref<engine::Label> _labelMineReceiveTime;
    engine::Ref<engine::Image> _imagePortrait;
    engine::Ref<engine::Button> _playerButton;
    ClickDelegate _onClickedButton;
    UiChatCellData* _cellData = nullptr;
    bool _wired = false;
};

/// A guild notice ("_textNotice").
class UiChatGuildMessageCellView : public BaseCellView {
public:
    void SetView(const ChatInfo& info);
    void SetText(const std::string& text);
    engine::Label* NoticeLabel() const { return _textNotice.Get(); }
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textNotice;
};

/// A join request ("_textRequest", "_requestInstance" holding "buttonAccept" and "buttonDeny"); the controls show
/// for officers only.
class UiChatGuildRequestCellView : public BaseCellView {
public:
    void SetChatData(ChatInfo* info);
    void RefreshCellView() override;
    void ResetView() override { _cachedChatInfo = nullptr; }
    void OnClickAccept() { Answer(1); }
    void OnClickDenine() { Answer(0); }
    void OnReceiveAnswerApplicant(NetAnswerApplicant& reply);
    void OnReceiveRemoveGuildBoard(RESULT_CODE code);

    engine::SceneObject* RequestControls() const { return _requestInstance.Get(); }
    engine::Label* RequestLabel() const { return _textRequest.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    void Answer(int answer);

    engine::Ref<engine::Label> _textRequest;
    engine::Ref<engine::SceneObject> _requestInstance;
    ChatInfo* _cachedChatInfo = nullptr;
    uint64_t _cachedSequence = 0;
    bool _wired = false;
};

/// Lives on a recycling list; its four templates and the numbers its heights use come from the template:
/// "_uiChatMineCellView", "_uiChatOtherCellView", "_uiChatGuildMessageCellView", "_uiChatGuildRequestCellView" (template
/// node names), "_messageFontSize", "_nickFontSize", "_noticeFontSize", "_portraitWidth", "_timeWidth",
/// "_layoutSpacing", "_paddingTop", "_paddingBottom", "_noticePadding" and the templates' own heights.
class UiChatCellController : public BaseCellController, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    static constexpr float PULL_DISTANCE = -20;
    static constexpr int OLDER_POSTS = 10;

    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    float GetCellSize(int dataIndex) override;
    void OnScrollerScrolled(engine::RecyclingScrollList& list, engine::Vector2 value, float scrollPosition) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    /// With isFull the first line goes first; the line is appended; the list is not reloaded.
    void AddCellData(ChatInfo& info, bool isFull);
    /// AddCellData, then a row and a scroll to the new last line.
    void AddNewCell(ChatInfo& info, bool isFull);
    void SetCellData(const std::vector<ChatInfo*>& lines);
    /// Reloads: end-anchored (keeps the view on the same lines as older ones arrive above) or plain (follows the
    /// end when it was at the end).
    void Refresh(bool isInserted);
    /// Another player's message: the whisper and add-friend menu.
    void OnClickContenxt(int dataIndex);
    void OnReceivePacket(RESULT_CODE code);

    const ChatInfo* Line(int index) const;
    /// The measured height of a message with `text`, `nick` and `time` at the list's content width.
    float MessageHeight(const std::string& nick, const std::string& text, const std::string& time, float width);
    /// The height of a guild notice of `text` at `width`.
    float NoticeHeight(const std::string& text, float width) const;

    /// Where pulls for older posts go; the chat's own request by default (tests replace it).
    std::function<void(uint64_t, int)> RequestOlderPosts;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    float ContentWidth();
    float MeasureHeight(const std::string& text, int fontSize, float width);

    engine::SpawnTemplatePtr _templates[4];
    float _templateHeights[4] = {0, 0, 0, 0};
    int _messageFontSize = 32;
    int _nickFontSize = 28;
    int _noticeFontSize = 30;
    float _portraitWidth = 110;
    float _timeWidth = 150;
    float _layoutSpacing = 6;
    float _paddingTop = 10;
    float _paddingBottom = 10;
    float _noticePadding = 20;
    bool _dragging = false;
    bool _pullToRefresh = false;
    engine::Ref<engine::Label> _measure;
};
