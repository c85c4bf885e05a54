// UiQuestMainWindow: the main quest page: one row per quest group's current quest, its claim and shortcut.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/enums/QuestType.h"
#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class ScrollRect;
class SpawnPool;
} // namespace engine
class UiQuestSlot;

/// Its template carries the list "screllRect"; rows are copies of "UiQuestSlot" from the page's own pool.
class UiQuestMainWindow : public UiBaseWindow {
public:
    static constexpr std::string_view QUEST_SLOT_NAME = "UiQuestSlot";

    /// Builds the rows, then writes and reports main quest progress.
    void Open() override;
    using UiBaseWindow::Open;
    /// Removes every row.
    void Quit() override;

    /// Claims the group's current quest when its progress reached its goal; refreshes the page either way.
    void OnClickCompleteQuest(int group);
    /// Opens the lobby tab where the quest's task is done and closes the quest popup.
    void OnClickQuickButton(int group, int sequence);
    /// Fills the rows again; the rows of finished groups are removed; progress is reported.
    void RefreshQuestList();

    /// The lobby tab the shortcut of a quest kind opens; none outside the kinds with a tab.
    static std::optional<UiLobbyTabType> ShortcutTab(QUEST_TYPE type);
    /// The rows in list order (top first) with their groups.
    std::vector<std::pair<int, UiQuestSlot*>> Rows() const;

protected:
    void OnCreate() override;

private:
    void InitializeSlot();
    void UpdateQuestSlot(UiQuestSlot& row, int group, int sequence);
    void RemoveAllSlots();

    std::map<int, engine::Ref<UiQuestSlot>> _questSlotInstances;
    std::vector<std::pair<int, engine::Ref<UiQuestSlot>>> _sequenceComplelteSlotInstances;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _screllRect;
};
