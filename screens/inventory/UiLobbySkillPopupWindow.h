// UiLobbySkillPopupWindow: the detail popup of one skill of the player's job.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

struct NetSkillData;

/// Filled with SetSkill, then opened; the parent window is refreshed when it closes. Main thread only.
class UiLobbySkillPopupWindow : public UiPopupWindow<UiLobbySkillPopupWindow> {
public:
    /// The learned record (null while not learned), the skill's table id and its marks.
    void SetSkill(const NetSkillData* skillData, int32_t tableId, bool isAcquired, bool isEquiped, bool isFiltered);
    void SetParent(UiBaseWindow* parent) { _parentWindow = parent; }
    void Quit() override;

    int32_t CurrentSkillId() const { return _currentSkillIdx; }

private:
    engine::Ref<UiBaseWindow> _parentWindow;
    const NetSkillData* _currentSkillData = nullptr;
    int32_t _currentSkillIdx = 0;
    bool _isAcquired = false;
    bool _isEquiped = false;
    bool _isFiltered = false;
};
