// UiGuildInfoPopupWindow: one guild of the list in detail, with the join request.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Image;
class Label;
class ScrollRect;
} // namespace engine
class UiGuildListCellData;

/// Its template carries "_lbGuildName", "_lbGuildCount", "_lbGuildRank", "_lbGuildLevel", "_lbGuildDescrption",
/// "_imageGuildMark", "_scrollRect", the state objects "stateNone" and "stateJoin", and the buttons "buttonJoin" and
/// "buttonClose".
class UiGuildInfoPopupWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { None = 0, Join = 1 };
    static constexpr std::string_view COUNT_FORMAT = "{0}/{1} 명";
    static constexpr std::string_view LEVEL_FORMAT = "{0} 레벨";

    /// Base open; the description scrolled to its top.
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit; no guild is held.
    void Quit() override;
    void SetGuildInfo(const UiGuildListCellData& data);
    void SetGuildMark(std::string_view imageName);
    void SetGuildName(std::string_view name);
    void SetGuildRank(int level);
    void SetGuildCount(int count, int max);
    void SetGuildDescription(std::string_view text);
    void SetGuildLevel(int level);
    void SetState(STATE_TYPE state);
    void SetNoneState() { SetState(STATE_TYPE::None); }
    void SetJoinState() { SetState(STATE_TYPE::Join); }
    /// A join request (no invitation, no message); the popup closes at once and the facade shows the outcome.
    void SendJoinGuild();
    void OnClickJoin() { SendJoinGuild(); }

    int64_t GuildId() const { return _guildId; }
    engine::Label* NameLabel() const { return _lbGuildName.Get(); }
    engine::Label* CountLabel() const { return _lbGuildCount.Get(); }
    engine::Label* DescriptionLabel() const { return _lbGuildDescrption.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _lbGuildName;
    engine::Ref<engine::Label> _lbGuildCount;
    engine::Ref<engine::Label> _lbGuildRank;
    engine::Ref<engine::Label> _lbGuildLevel;
    engine::Ref<engine::Label> _lbGuildDescrption;
    engine::Ref<engine::Image> _imageGuildMark;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::SceneObject> _stateInstances[2];
    int64_t _guildId = 0;
};
