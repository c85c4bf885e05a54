// The UI's template kinds belong to the run that registered them: the next Application registers them again.
#include <gtest/gtest.h>

#include "engine/templates/TemplateInstantiator.h"
#include "engine/testing/TestDriver.h"
#include "ui/framework/LayoutComponentKinds.h"
#include "ui/widgets/ListComponentKinds.h"
#include "ui/widgets/SharedWidgetKinds.h"

namespace {

// One template kind together with the function that registers it. The kind stands for its whole
// registration function, so each function is checked through a single name.
struct KindsCase {
    const char* kind;
    void (*registerKinds)();
};

const KindsCase kCases[] = {
    {"ContentSizeFitterWithMax", RegisterLayoutComponentKinds},
    {"UiCellGridGroup", RegisterListComponentKinds},
    {"UiItemSlot", RegisterSharedWidgetKinds},
};

TEST(UiComponentKinds, EachRunThatRegistersTheLayoutListAndWidgetKindsHasThem) {
    // The driver is built inside the loop, so each run starts and ends with its own. A kind that
    // outlived run 1 would fail the "before registering" check in run 2. Within a run the cases
    // share a driver, so an earlier function must not register a later case's kind.
    for (int run = 1; run <= 2; ++run) {
        engine::testing::TestDriver driver;
        for (const KindsCase& c : kCases) {
            EXPECT_FALSE(engine::TemplateKinds::Has(c.kind)) << c.kind << " before registering, run " << run;
            c.registerKinds();
            EXPECT_TRUE(engine::TemplateKinds::Has(c.kind)) << c.kind << " after registering, run " << run;
        }
    }
}

} // namespace
