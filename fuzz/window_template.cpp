// Fuzz target: window template files come in downloaded bundles, so their JSON parse and the instantiation of
// whatever parses (toolkit widgets and the framework's and the screens' components reading their settings) must
// hold for any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "fuzz/FuzzFolder.h"
#include "shell/startup/GameStartup.h"
#include "core/platform/OrientationManager.h"
#include "data/tables/TableManager.h"
#include "player/UserManager.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/Managers.h"

namespace {

engine::testing::TestDriver& Driver() {
    static engine::testing::TestDriver* driver = [] {
        engine::Log::SetConsoleEnabled(false);
        auto* d = new engine::testing::TestDriver();
        // Components may save settings or make the player store, whose files must not land in the working tree.
        fuzz::UseTemporaryDataFolders();
        RegisterScreenKinds();
        // What the screens' components find when they start (no tables are loaded).
        test_support::MakeManagers<TableManager, OrientationManager, UserManager, NotificationManager>();
        return d;
    }();
    return *driver;
}

/// Instantiating tens of thousands of nodes per input would only slow the search down; the parser's own node
/// limit is covered by parsing alone.
constexpr size_t kMaxInstantiatedNodes = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::testing::TestDriver& driver = Driver();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    engine::TemplateParseResult parsed = engine::ParseWindowTemplate(json, "fuzz.json");
    if (!parsed) return 0;
    if (parsed.value->NodeCount() > kMaxInstantiatedNodes) return 0;
    engine::SceneObject* root = engine::InstantiateTemplate(*parsed.value, nullptr);
    // One frame runs the start hooks (tab bars add their handlers, notify targets register).
    driver.Frame();
    engine::DestroyImmediate(root);
    return 0;
}
