// ContentsManager: the open-contents map of the stages ahead, the lock of a content's button and the unlock on clear.
#include "player/contents/ContentsManager.h"

#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerStore.h"

void ContentsManager::OnStart() { BuildOpenContents(); }

void ContentsManager::BuildOpenContents() {
    if (_started) return;
    _started = true;
    const int last = PlayerStore::Current().GetLastClearStageIndex();
    for (const auto& row : TableManager::Instance().ContentsTableData()->Infos)
        if (row.clear_stage_idx > last) _openContents[row.clear_stage_idx].push_back(row.idx);
}

ContentLock ContentsManager::GetContentLock(UI_NOTIFICATION_TYPE notificationType) const {
    const ContentsTable_ContentsData* row = FindContetsTableData(notificationType);
    if (!row) return {};
    if (PlayerStore::Current().GetLastClearStageIndex() < row->clear_stage_idx)
        return {ContentLock::KIND::STAGE, row->clear_stage_idx, {}};
    if (row->content_available == YES_NO_TYPE::YES) return {ContentLock::KIND::OPEN, 0, {}};
    return {ContentLock::KIND::TEXT, 0, row->content_lock_text};
}

const ContentsTable_ContentsData* ContentsManager::FindContetsTableData(UI_NOTIFICATION_TYPE notiType) {
    return TableManager::Instance().ContentsTableData()->TryFindData(notiType);
}

std::vector<const ContentsTable_ContentsData*> ContentsManager::SetClearStage(int stageIdx) {
    BuildOpenContents();
    std::vector<const ContentsTable_ContentsData*> announced;
    const auto it = _openContents.find(stageIdx);
    if (it == _openContents.end()) return announced;
    for (const UI_NOTIFICATION_TYPE type : it->second) {
        // An unavailable content gets its click action back here too; its content lock returns at the next
        // registration of its target.
        PlayerNotices::Get().UnlockContent(type);
        if (const ContentsTable_ContentsData* row = FindContetsTableData(type)) announced.push_back(row);
    }
    if (!announced.empty()) PlayerNotices::Get().AnnounceOpenContents(announced);
    return announced;
}
