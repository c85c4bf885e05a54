// PlayerStatSheet: the sheet's change callback and the stale battle point.
#include "player/store/PlayerStatSheet.h"

PlayerStatSheet::PlayerStatSheet() { RegisterStatsHandler(); }

void PlayerStatSheet::RegisterStatsHandler() {
    PlayerStats.SetOnModifyDelegate([this] { OnChangePlayerStats(); });
}

void PlayerStatSheet::OnChangePlayerStats() { _isDirtyBattlePoint = false; }
void PlayerStatSheet::OnChangePlayerSkills() { _isDirtyBattlePoint = false; }
