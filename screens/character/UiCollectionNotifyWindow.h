// UiCollectionNotifyWindow: the static notifier of completed collection sets, and UiUtil's routines that feed it.
#pragma once

#include <cstdint>

#include "ui/framework/UiStaticPopupWindow.h"

/// One instance on the static overlay canvas, created hidden on first use.
class UiCollectionNotifyWindow : public UiStaticPopupWindow<UiCollectionNotifyWindow> {
public:
    /// Queues the set-complete notice while one plays or notices are paused, else shows it.
    void AppendCompleteCollection(int32_t groupId, int32_t count);
    /// Stops the running notice and closes the notifier; queued notices wait.
    void SetPause();
    /// Allows notices again and shows the next queued one, or closes the notifier.
    void SetResume();
};

/// Part of UiUtil (see ui/framework/UiUtilCore.h), kept with the notifier it drives. Main thread only.
namespace UiUtil {
/// Pauses, resumes or feeds the static collection-complete notifier.
void SetPauseCollectionNotify();
void SetResumeCollectionNofify();
void AddCollectionNotifty(int32_t groupId, int32_t count);
} // namespace UiUtil
