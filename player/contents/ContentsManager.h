// ContentsManager: which contents are locked until their stage is cleared, the unlock on that clear and the contents
// it announces.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/tables/UiNotificationType.h"

struct ContentsTable_ContentsData;

/// How the button of a content shows its lock when it appears.
struct ContentLock {
    enum class KIND {
        /// No contents row: the button keeps its handling.
        NONE,
        /// Locked until `Stage` is cleared.
        STAGE,
        /// Open and available.
        OPEN,
        /// Open but not available: locked with `Text`.
        TEXT,
    };
    KIND Kind = KIND::NONE;
    int Stage = 0;
    std::string_view Text;
};

/// One for the run; main thread only. The buttons on the screens are reached through PlayerNotices.
class ContentsManager : public MonoSingleton<ContentsManager> {
public:
    /// The lock the button of `notificationType` shows now; the text is the contents table's.
    ContentLock GetContentLock(UI_NOTIFICATION_TYPE notificationType) const;
    /// The contents row of that type, or null.
    static const ContentsTable_ContentsData* FindContetsTableData(UI_NOTIFICATION_TYPE notiType);
    /// Unlocks and announces the contents that this stage's clear opens; the rows announced, in table order.
    std::vector<const ContentsTable_ContentsData*> SetClearStage(int stageIdx);
    /// The contents each stage's clear opens (stages above the highest cleared one at start).
    const std::map<int, std::vector<UI_NOTIFICATION_TYPE>>& OpenContents() const { return _openContents; }

protected:
    void OnStart() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void BuildOpenContents();

    std::map<int, std::vector<UI_NOTIFICATION_TYPE>> _openContents;
    bool _started = false;
};
