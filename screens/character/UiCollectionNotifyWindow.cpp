// The collection-complete notifier (its notices arrive with the collection screens) and the routines feeding it.
#include "screens/character/UiCollectionNotifyWindow.h"

void UiCollectionNotifyWindow::AppendCompleteCollection(int32_t groupId, int32_t count) {
    // PENDING: queue or show "{0} {1} 피스 완성!" with the group's title, the set's count and its stats
    // (collection screens issue).
    (void)groupId;
    (void)count;
}

void UiCollectionNotifyWindow::SetPause() {
    // PENDING: stop the running notice and its tweens and close the notifier (collection screens issue).
}

void UiCollectionNotifyWindow::SetResume() {
    // PENDING: allow notices again and show the next queued one, or close the notifier (collection screens issue).
}

void UiUtil::SetPauseCollectionNotify() {
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance()) notifier->SetPause();
}

void UiUtil::SetResumeCollectionNofify() {
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance()) notifier->SetResume();
}

void UiUtil::AddCollectionNotifty(int32_t groupId, int32_t count) {
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance())
        notifier->AppendCompleteCollection(groupId, count);
}
