// UiLobbyBodyExploreWindow and UiExploerSlot: the explore tab's mode slots and the end of tower battles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "screens/lobby/UiLobbyBodyBaseWindow.h"

namespace engine {
class Button;
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// The mode of an explore slot.
enum class EXPLOER_TYPE : int32_t { GUILD = 0, RAID = 1, INFINITE_TOWER = 2, ARENA = 3, STORY = 4, MAX = 5 };

/// One mode of the explore tab: a title and status lines ("textPairInstances": title and value label pairs),
/// read anew each time the slot becomes active. Main thread only.
class UiExploerSlot : public engine::UiBehaviour {
public:
    static constexpr int32_t MAX_FREE_ARENA_COUNT = 5;
    enum class TEXT_TYPE : int32_t {
        NONE = 0,
        RANKIGN = 1,
        GUILD_COUNT = 2,
        GUILD_NAME = 3,
        MONSTER = 4,
        RECOMMAND_POWER = 5,
        CURRENT_FLOOR = 6,
        ARENA_FREE_COUNT = 7,
    };
    struct TEXT_PAIR {
        engine::Ref<engine::Label> TextTitle;
        engine::Ref<engine::Label> TextSubText;
    };

    EXPLOER_TYPE CurrentExploreState() const { return _exploereState; }
    void SetExploreState(EXPLOER_TYPE state) { _exploereState = state; }
    void RefreshTitle();
    /// The mode's status line, then a blank line after it.
    void RefreshPairText();
    /// Fills the next status line, when one is left.
    void SetText(TEXT_TYPE type, std::string_view text);
    static std::string GetTextTypeToTitle(TEXT_TYPE type);
    static std::string GetTextTypeToSubText(TEXT_TYPE type, int32_t count);
    /// 5 minus the day's arena battles, never below 0.
    static int32_t FreeArenaCount(int32_t todayBattles);

    const std::vector<TEXT_PAIR>& TextPairs() const { return _textPairInstances; }
    engine::Label* Title() const { return _textTitile.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;

private:
    EXPLOER_TYPE _exploereState = EXPLOER_TYPE::MAX;
    engine::Ref<engine::Button> _slotButton;
    std::vector<TEXT_PAIR> _textPairInstances;
    engine::Ref<engine::Label> _textTitile;
    int32_t _currentTestIndex = 0;
};

/// The explore tab: runs no world; shows the resource header titled "탐험" while open. Main thread only.
class UiLobbyBodyExploreWindow : public UiLobbyBodyBaseWindow {
public:
    static constexpr std::string_view TITLE = "탐험";
    static constexpr std::string_view NOT_READY_TEXT = "준비중입니다.";

    UiLobbyBodyExploreWindow() : UiLobbyBodyBaseWindow(LOBBY_TYPE::Explore) {}

    /// Base open, then the resource header with no slots and the tab's title.
    void Open() override;
    using UiLobbyBodyBaseWindow::Open;
    void Quit() override;
    void PlayBG() override;
    /// Opens the slot's screen; modes without one answer with a toast.
    void OnClickButton(UiExploerSlot* slot);
    /// After a won tower battle: record, rewards, the tower window on the next floor.
    void ClearInfiniteTower();
    /// After a lost tower battle: the fail popup, then the tower window.
    void FailInfiniteTower();
    /// Opens the tower window (found by its registry key); null when the scene has none.
    UiBaseWindow* OpenTowerWindow();
    void VictoryArena();
    void DefeatArena();

    /// The explore slots of the tab, in tree order.
    std::vector<UiExploerSlot*> Slots() const;
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

private:
    engine::Ref<UiBaseWindow> _currentWindow;
};
