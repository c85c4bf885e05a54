// ContentsManager: the open-contents map of the stages ahead, target registration and the unlock on clear.
#include "player/contents/ContentsManager.h"

#include "data/tables/TableManager.h"
#include "player/store/PlayerStore.h"

void ContentsManager::OnStart() { BuildOpenContents(); }

void ContentsManager::BuildOpenContents() {
    if (_started) return;
    _started = true;
    const int last = PlayerStore::Current().GetLastClearStageIndex();
    for (const auto& row : TableManager::Instance().ContentsTableData()->Infos)
        if (row.clear_stage_idx > last) _openContents[row.clear_stage_idx].push_back(row.idx);
}

void ContentsManager::AddNotifyTarget(INotifyTarget* notify) {
    if (!notify) return;
    const UI_NOTIFICATION_TYPE type = notify->NotifyType();
    if (type == UI_NOTIFICATION_TYPE::NONE) return;
    _uiNotifyTargets[type] = HeldTarget{engine::Ref<engine::Object>(&notify->NotifyObject()), notify};
    const ContentsTable_ContentsData* row = FindContetsTableData(type);
    if (!row) return;
    if (PlayerStore::Current().GetLastClearStageIndex() < row->clear_stage_idx)
        notify->SetLock(row->clear_stage_idx);
    else if (row->content_available == YES_NO_TYPE::YES)
        notify->SetLockIcon(false);
    else
        notify->SetContentLock(row->content_lock_text);
}

INotifyTarget* ContentsManager::FindNotify(UI_NOTIFICATION_TYPE notificationType) const {
    const auto it = _uiNotifyTargets.find(notificationType);
    return it == _uiNotifyTargets.end() || !it->second.life ? nullptr : it->second.target;
}

const ContentsTable_ContentsData* ContentsManager::FindContetsTableData(UI_NOTIFICATION_TYPE notiType) {
    return TableManager::Instance().ContentsTableData()->TryFindData(notiType);
}

std::vector<const ContentsTable_ContentsData*> ContentsManager::SetClearStage(int stageIdx) {
    BuildOpenContents();
    std::vector<const ContentsTable_ContentsData*> announced;
    const auto it = _openContents.find(stageIdx);
    if (it == _openContents.end()) return announced;
    // PENDING: through the notices, queue the open-contents window (UIManager::AddEventWindow with MainUiController's
    // UiOpenContentsWindow) and add each announced row to it with AddOpenContents (the open-contents window).
    for (const UI_NOTIFICATION_TYPE type : it->second) {
        // An unavailable content gets its click action back here too; its content lock returns at the next
        // registration of its target.
        if (INotifyTarget* target = FindNotify(type)) target->SetUnlock();
        if (const ContentsTable_ContentsData* row = FindContetsTableData(type)) announced.push_back(row);
    }
    return announced;
}
