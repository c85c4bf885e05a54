// The stage tries the repeat quests count, read for the lobby tests in a source of their own: the quest manager's
// header cannot stand beside the world's event headers in one source (both declare a global IObserver template).
#pragma once

namespace lobby_test {

/// Starts the repeat quests' counts at zero for every daily and weekly quest of the tables.
void TrackStageTries();
/// The stage tries counted so far, daily and weekly quests together.
int StageTries();
/// The daily and weekly quests that count stage tries.
int StageTryQuests();

} // namespace lobby_test
