// The stage tries the repeat quests count, through the quest manager and the quest tables.
#include "tests/screens/lobby/StageTries.h"

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "player/quest/QuestManager.h"

namespace lobby_test {

// Sums the progress of the repeat quests of type STAGE_TRY, going through the daily table and then
// the weekly one. StageTries adds up over quests, so one try can count several times;
// StageTryQuests gives the number of quests that share in the sum. TrackStageTries initializes the
// quest manager both of them rely on for comparable counts.
void TrackStageTries() { QuestManager::Instance().Initialize(); }

int StageTries() {
    const QuestManager& quests = QuestManager::Instance();
    const TableManager& tables = TableManager::Instance();
    int tries = 0;
    for (const auto& row : tables.DailyQuestTableData()->Infos)
        if (row.repeat_quest_type == REPEAT_QUEST_TYPE::STAGE_TRY) tries += quests.GetRepeatQuestProgress(REPEAT_TYPE::Daily, row.idx);
    for (const auto& row : tables.WeeklyQuestTableData()->Infos)
        if (row.repeat_quest_type == REPEAT_QUEST_TYPE::STAGE_TRY) tries += quests.GetRepeatQuestProgress(REPEAT_TYPE::Weekly, row.idx);
    return tries;
}

int StageTryQuests() {
    const TableManager& tables = TableManager::Instance();
    int quests = 0;
    // The comparison is a bool, so a matching row adds 1 and another row adds 0.
    for (const auto& row : tables.DailyQuestTableData()->Infos) quests += row.repeat_quest_type == REPEAT_QUEST_TYPE::STAGE_TRY;
    for (const auto& row : tables.WeeklyQuestTableData()->Infos) quests += row.repeat_quest_type == REPEAT_QUEST_TYPE::STAGE_TRY;
    return quests;
}

} // namespace lobby_test
