// The main quest page: rows of the groups' current quests, claims, refreshes and shortcuts.
#include "screens/quest/UiQuestMainWindow.h"

#include <algorithm>
#include <string>

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/quest/QuestManager.h"
#include "player/quest/QuestUtil.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiTemplateSpawn.h"

// Shows the main quests in process as pooled rows, one per group, and keeps them in step with
// QuestManager. Opening clears the list and spawns it again with reached quests at the top;
// UpdateQuestSlot fills a row and wires its two buttons. A claim sends the reward and then
// refreshes the rows in place, which also drops finished groups. The shortcut button turns the
// quest type into a lobby tab and closes the quest popup. Rows are tracked by group in
// _questSlotInstances, and the pool has to exist before rows can be spawned.
void UiQuestMainWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // The string is the node's name in the template, so its spelling must stay the same as there.
    _screllRect = BindNode<engine::ScrollRect>("screllRect");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
}

void UiQuestMainWindow::Open() {
    UiBaseWindow::Open();
    InitializeSlot();
    QuestUtil::SendMainQuestProgressRecord();
}

void UiQuestMainWindow::Quit() {
    UiBaseWindow::Quit();
    RemoveAllSlots();
}

void UiQuestMainWindow::RemoveAllSlots() {
    engine::SpawnPool* pool = _spawnPool.Get();
    for (auto& [group, ref] : _questSlotInstances)
        if (UiQuestSlot* row = ref.Get()) {
            // The reward icons come off before the row goes back to the pool, so a reused row does
            // not bring them along.
            row->ClearItemSlots();
            if (pool) pool->Despawn(&row->Owner());
        }
    _questSlotInstances.clear();
    _sequenceComplelteSlotInstances.clear();
}

void UiQuestMainWindow::InitializeSlot() {
    RemoveAllSlots();
    engine::SpawnPool* pool = _spawnPool.Get();
    engine::ScrollRect* list = _screllRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    // The old rows are already gone here, so without a pool or list content the page stays empty.
    if (!pool || !content) return;
    const QuestManager& quests = QuestManager::Instance();
    // Reached quests go first, as first children; walking the groups in reverse keeps them in table order.
    std::vector<std::pair<int, int>> current;
    // The row map is keyed by group alone, so this counts on one sequence in process per group.
    for (const QuestManager::MainQuestGroup& group : quests.MainQuestGroups())
        for (const auto* row : group.Rows)
            if (quests.IsProcessQuest(row->group_idx, row->sequence)) current.emplace_back(row->group_idx, row->sequence);
    std::vector<std::pair<int, int>> reached;
    for (const auto& [group, sequence] : current) {
        const bool isReached = quests.IsCompleteQuest(group, sequence);
        if (isReached) {
            reached.emplace_back(group, sequence);
            continue;
        }
        engine::SceneObject* object = SpawnUiTemplate(*pool, QUEST_SLOT_NAME, content->GetTransform());
        if (UiQuestSlot* row = object ? object->GetComponent<UiQuestSlot>() : nullptr) {
            UpdateQuestSlot(*row, group, sequence);
            _questSlotInstances[group] = row;
        }
    }
    // With groups 2 and 4 reached, 4 is moved to the front and then 2 ahead of it, so the list
    // starts 2, 4.
    for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
        engine::SceneObject* object = SpawnUiTemplate(*pool, QUEST_SLOT_NAME, content->GetTransform());
        if (!object) continue;
        object->SetAsFirstSibling();
        if (UiQuestSlot* row = object->GetComponent<UiQuestSlot>()) {
            UpdateQuestSlot(*row, it->first, it->second);
            _questSlotInstances[it->first] = row;
        }
    }
}

// Serves both a fresh spawn and a refresh, so it has to undo what the row showed before. When the
// table has no entry it logs the pair and leaves the row as it was.
void UiQuestMainWindow::UpdateQuestSlot(UiQuestSlot& row, int group, int sequence) {
    const auto* data = TableManager::Instance().MainQuestTableData()->TryFindData(group, sequence);
    if (!data) {
        engine::Log::Error("UiQuestMainWindow: no main quest row " + std::to_string(group) + "/" + std::to_string(sequence));
        return;
    }
    row.ClearItemSlots();
    row.SetTitleText(QuestUtil::GetQuestTypeText(data->type, data->target_value, data->param_1, data->param_2).value_or(""));
    row.SetItemRewards(&data->reward_list);
    // The listeners hold a Ref and test it, so a click that arrives after the page is gone does
    // nothing.
    engine::Ref<UiQuestMainWindow> self(this);
    if (engine::Button* quick = row.GetQuickButton()) quick->OnClick().RemoveAllListeners();
    if (engine::Button* complete = row.GetCompleteButton()) {
        // Rows are refilled and reused; without this a click would also run the listeners of
        // earlier fills.
        complete->OnClick().RemoveAllListeners();
        // Only the group is captured, because OnClickCompleteQuest looks up the sequence at the
        // time of the click.
        complete->OnClick().AddListener([self, group] { if (self) self->OnClickCompleteQuest(group); });
    }
    const QuestManager& quests = QuestManager::Instance();
    // A quest that is not in process is drawn as complete with a full bar, 1 of 1, without asking
    // for its progress.
    if (!quests.IsProcessQuest(group, sequence)) {
        row.SetCompleteState();
        row.SetPrgoress(1, 1);
        return;
    }
    const int progress = quests.GetMainQuestProcess(group, sequence);
    // With a target of 5, progress 3 gives the normal state and a working shortcut; 5 or more
    // gives the complete state and no shortcut listener.
    if (progress < data->target_value) {
        row.SetNormalState();
        if (engine::Button* quick = row.GetQuickButton())
            quick->OnClick().AddListener([self, group, sequence] { if (self) self->OnClickQuickButton(group, sequence); });
    } else {
        row.SetCompleteState();
    }
    row.SetPrgoress(data->target_value, progress);
}

// Checks the goal again with QuestManager instead of relying on the state the row shows. A group
// without a row returns early, without a refresh.
void UiQuestMainWindow::OnClickCompleteQuest(int group) {
    if (!_questSlotInstances.contains(group)) return;
    const QuestManager& quests = QuestManager::Instance();
    const int sequence = quests.GetMainQuestSequence(group);
    const auto* data = TableManager::Instance().MainQuestTableData()->TryFindData(group, sequence);
    if (data && quests.GetMainQuestProcess(group, sequence) >= data->target_value)
        QuestUtil::RewardMainQuest(group, sequence);
    RefreshQuestList();
}

// Updates the rows where they stand: a quest that has become reached moves to the top only when
// InitializeSlot runs again.
void UiQuestMainWindow::RefreshQuestList() {
    const QuestManager& quests = QuestManager::Instance();
    for (auto& [group, ref] : _questSlotInstances) {
        UiQuestSlot* row = ref.Get();
        const int sequence = quests.GetMainQuestSequence(group);
        if (!row || sequence == -1) continue;
        // Finished groups are only collected here, because erasing from the map inside its own
        // range loop would invalidate the iterator in use.
        if (quests.IsMaxMainQuestSequence(group, sequence)) _sequenceComplelteSlotInstances.emplace_back(group, row);
        else UpdateQuestSlot(*row, group, sequence);
    }
    engine::SpawnPool* pool = _spawnPool.Get();
    for (auto& [group, ref] : _sequenceComplelteSlotInstances) {
        if (UiQuestSlot* row = ref.Get()) {
            row->ClearItemSlots();
            if (pool) pool->Despawn(&row->Owner());
        }
        _questSlotInstances.erase(group);
    }
    // Emptied so that the next refresh starts with no rows left over from this one.
    _sequenceComplelteSlotInstances.clear();
    QuestUtil::SendMainQuestProgressRecord();
}

// NONE and MAX share the empty result with any value that has no case; OnClickQuickButton then
// opens no tab.
std::optional<UiLobbyTabType> UiQuestMainWindow::ShortcutTab(QUEST_TYPE type) {
    switch (type) {
    case QUEST_TYPE::IDLE_GOLD:
    case QUEST_TYPE::STAGE_CLEAR:
    case QUEST_TYPE::PLAYER_LEVEL:
    case QUEST_TYPE::BIND_ACCOUNT:
    case QUEST_TYPE::FRIEND_GREET_TRY: return UiLobbyTabType::STAGE;
    case QUEST_TYPE::ARENA_TRY: return UiLobbyTabType::EXPLORE;
    case QUEST_TYPE::SKILL_ENHANCE_LEVEL: return UiLobbyTabType::CHARACTER;
    case QUEST_TYPE::EQUIP_ENHANCE_TRY:
    case QUEST_TYPE::EQUIP_ENHANCE_LEVEL:
    case QUEST_TYPE::MIX_EQUIP_TRY:
    case QUEST_TYPE::GACHA_TRY:
    case QUEST_TYPE::GUILD_RAID_TRY:
    case QUEST_TYPE::ITEM_HAVE:
    case QUEST_TYPE::EQUIP_UPGRADE_TRY:
    case QUEST_TYPE::MASTERY_ENHANCE_LEVEL: return UiLobbyTabType::TOWN;
    case QUEST_TYPE::NONE:
    case QUEST_TYPE::MAX: break;
    }
    return std::nullopt;
}

// A quest missing from the table leaves the popup open. A known quest whose type has no tab still
// closes it, since tab and popup are handled separately.
void UiQuestMainWindow::OnClickQuickButton(int group, int sequence) {
    const auto* data = TableUtil::FindMainQuestTableData(group, sequence);
    if (!data) return;
    MainUiController* root = UiUtil::GetMainUiController();
    if (const std::optional<UiLobbyTabType> tab = ShortcutTab(data->type); tab && root) root->OpenLobbyUi(*tab);
    if (UiLobbyQuestPopupWindow* popup = root ? root->UiLobbyQuestPopupWindow() : nullptr) popup->Quit();
}

std::vector<std::pair<int, UiQuestSlot*>> UiQuestMainWindow::Rows() const {
    std::vector<std::pair<int, UiQuestSlot*>> rows;
    for (const auto& [group, ref] : _questSlotInstances)
        if (UiQuestSlot* row = ref.Get()) rows.emplace_back(group, row);
    // The map runs in group order, which can differ from the screen because reached rows are moved
    // to the front. Only references that resolved were added, so the pointers can be followed
    // here.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.second->Owner().SiblingIndex() < b.second->Owner().SiblingIndex();
    });
    return rows;
}
