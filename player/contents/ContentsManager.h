// ContentsManager: locks the buttons of contents not yet open, unlocks them on their stage's clear and announces them.
#pragma once

#include <map>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/tables/UiNotificationType.h"
#include "engine/base/Object.h"
#include "player/contents/INotifyTarget.h"

struct ContentsTable_ContentsData;

/// One for the run; main thread only. Targets are held by Ref: a destroyed button is simply not found.
class ContentsManager : public MonoSingleton<ContentsManager> {
public:
    /// Registers the target (a later one of the same type replaces it) and sets its lock state.
    void AddNotifyTarget(INotifyTarget* notify);
    /// The registered live target, or null.
    INotifyTarget* FindNotify(UI_NOTIFICATION_TYPE notificationType) const;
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

    /// A registered target and the life of its object.
    struct HeldTarget {
        engine::Ref<engine::Object> life;
        INotifyTarget* target = nullptr;
    };
    std::map<UI_NOTIFICATION_TYPE, HeldTarget> _uiNotifyTargets;
    std::map<int, std::vector<UI_NOTIFICATION_TYPE>> _openContents;
    bool _started = false;
};
