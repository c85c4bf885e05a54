// Loads the sample game's tables for the UI tests that show table texts, and makes the managers their screens
// find. Kept apart from the window headers, which clash with the table enumerations in one translation unit, and
// from the world's event headers, whose observer clashes with the clock's.
#include <filesystem>

#include "core/atlas/AtlasManager.h"
#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/lobby/UiHeaderStack.h"
#include "screens/tutorial/TutorialManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/Managers.h"
#include "ui/framework/UiEventManager.h"
#include "world/view/VisualCostumeManager.h"
#include "tests/support/SampleContent.h"

namespace ui_test {

void LoadSampleTables() {
    if (TableManager::IsNull()) test_support::UseBuiltInContent(test_support::SampleContent());
    TableManager::Instance().Initialize();
}

void MakeScreenManagers() {
    test_support::MakeManagers<CoroutineManager, TimeManager, SoundManager, AtlasManager, OrientationManager,
                               UiEventManager, UiHeaderStack, BattlePassManager>();
    MakeWorldEventManagers();
    test_support::MakeManagers<VisualCostumeManager, TutorialManager, NotificationManager>();
}

} // namespace ui_test
