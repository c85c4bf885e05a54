// UiGuildListWindow: the joinable guilds of a player without a guild, the search by name, and the way to creation;
// with its grid, cell data and slot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/GuildType.h"
#include "engine/base/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseGridCellController.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Button;
class Image;
class InputField;
class Label;
} // namespace engine
class NetGetJoinableGuildList;
class NetSearchGuildByName;
struct NetGuildData;

/// One guild of the list. The name and the greeting are other players' texts, kept as plain text.
class UiGuildListCellData : public UiBaseCellData {
public:
    int64_t GuildId = 0;
    std::string GuildName;
    int GuildCount = 0;
    int GuildMaxCount = 0;
    int GuildLevel = 0;
    int GuildMarkId = 0;
    std::string GuildMessage;
    GUILD_JOIN_TYPE GuildJoinType = GUILD_JOIN_TYPE::FREE;

    void ClearData() override;
};

/// A guild's slot (template "UiGuildListSlot": "_imageGuildMark", "_lbGuildName", "_lbGuildCount", "_lbGuildRank",
/// "_requestButton").
class UiGuildListSlot : public engine::UiBehaviour {
public:
    static constexpr std::string_view COUNT_FORMAT = "{0}/30 명";
    static constexpr std::string_view RANK_FORMAT = "{0} 등";

    void SetGuildMark(std::string_view imageName);
    void SetGuildName(std::string_view text);
    void SetGuildCount(int count);
    void SetGuildRank(int rank);
    engine::Button* GetRequestButton() const { return _requestButton.Get(); }
    engine::Label* NameLabel() const { return _lbGuildName.Get(); }
    engine::Label* CountLabel() const { return _lbGuildCount.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Image> _imageGuildMark;
    engine::Ref<engine::Label> _lbGuildName;
    engine::Ref<engine::Label> _lbGuildCount;
    engine::Ref<engine::Label> _lbGuildRank;
    engine::Ref<engine::Button> _requestButton;
};

/// The guild grid: rows of guild slots, the last row filled with "UiEmptySpace"; a pull past the bottom raises
/// the scroll-over callbacks once until FinishRefresh.
class UiGuildListGridController : public BaseGridCellController, public engine::IBeginDragHandler,
                                  public engine::IEndDragHandler {
public:
    static constexpr std::string_view SLOT_NAME = "UiGuildListSlot";
    static constexpr std::string_view EMPTY_NAME = "UiEmptySpace";
    static constexpr std::string_view DEFAULT_GREETING = "반가워요. 사이좋게 지내요.";
    float PullUpValue = 1;

    void Initialized() override;
    float GetCellSize(int dataIndex) override { (void)dataIndex; return CellHeight(); }
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;
    void OnScrollerScrolled(engine::RecyclingScrollList& list, engine::Vector2 value, float scrollPosition) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    /// Appends a guild; an empty greeting reads the default one.
    void AddData(const NetGuildData& guild);
    /// The slot of `data` under `parent`.
    engine::Transform* SpawnGridSlot(UiGuildListCellData& data, engine::Transform& parent);
    /// Opens the guild's info popup in its join state.
    void OnClickRequestButton(const UiGuildListCellData& data);
    void AddScrollOverCallback(std::function<void()> callback) { ScrollOverCB = std::move(callback); }
    void RemoveScrollOverCallback() { ScrollOverCB = nullptr; }
    void FinishRefresh() { _pullToRefresh = false; }
    bool PullToRefresh() const { return _pullToRefresh; }
    const UiGuildListCellData* Guild(int index) const;

    std::function<void()> ScrollOverCB;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    bool _dragging = false;
    bool _pullToRefresh = false;
};

/// Its template carries the grid "guildListController", the search input "inputGuildName" and the buttons
/// "buttonSearch", "buttonClear", "buttonRefresh", "buttonRank" and "buttonCreate".
class UiGuildListWindow : public UiBaseWindow {
public:
    static constexpr int REQUEST_COUNT = 10;
    static constexpr std::string_view EMPTY_SEARCH_TEXT = "길드 이름을 다시 입력해 주세요.";
    static constexpr std::string_view NOT_FOUND_TEXT = "찾으시려는 길드가 존재하지 않습니다.";

    /// Base open, the search buttons hidden, and the guild list requested.
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    /// Nothing while a list or search request is pending.
    void SendRequestGuildList();
    void SendSearchGuildName(std::string_view name);
    void ClearGuildList();
    void ClearText();
    void OnClickSearchGuild();
    void OnClickRefresh() { SendRequestGuildList(); }
    void OnClickRank();
    /// Opens the creation popup; once it closes with the player in a guild, the guild window shows the overview.
    void OnClickCreateGuild();
    void OnReceiveGetJoinableGuildList(NetGetJoinableGuildList& reply);
    void OnReceiveSearchGuildByName(NetSearchGuildByName& reply);

    UiGuildListGridController* Grid() const { return _guildListController.Get(); }
    engine::InputField* SearchInput() const { return _inputGuildName.Get(); }
    bool IsSendPacket() const { return _isSendPacket; }

protected:
    void OnCreate() override;

private:
    void ShowSearchButtons(bool show);
    /// Every reply clears the pending flag and reloads the grid where it was.
    void FinishRequest();

    engine::Ref<UiGuildListGridController> _guildListController;
    engine::Ref<engine::InputField> _inputGuildName;
    engine::Ref<engine::Button> _buttonSearch;
    engine::Ref<engine::Button> _buttonClear;
    bool _isSendPacket = false;
};
