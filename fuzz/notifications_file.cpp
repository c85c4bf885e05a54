// Fuzz target: any bytes as the desktop notification schedule: loaded, listed, added to and cancelled from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/services/LocalNotifications.h"
#include "engine/storage/DataFolders.h"
#include "fuzz/FuzzFolder.h"

// Stores the input as the schedule file, then takes one notification service through a whole
// session: initialize, list, schedule, cancel. The persistent folder is cleared at the end, so the
// next input does not meet this one's files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const auto persistent = engine::DataFolders::Persistent();
    const auto file = persistent / "local_notifications.json";
    fuzz::WriteInput(file, data, size);
    engine::FileLocalNotifications notifications(file);
    notifications.Initialize();
    notifications.GetPending([](std::vector<engine::PendingNotification>) {});
    engine::LocalNotificationContent content;
    const std::string id = notifications.Schedule(content, 1700000000);
    // Cancels the entry just added, then a fixed id that only the input could supply.
    notifications.Cancel(id);
    notifications.Cancel("1");
    fuzz::Clear(persistent);
    return 0;
}
