// The start-up definition of the sample game, as the tests that wire the whole game use it.
#pragma once

#include "shell/startup/GameStartup.h"
#include "tests/support/SampleContent.h"

namespace test_support {

/// The sample content with its own development key file, so the game-server client made at start-up finds its
/// keys whatever folder the test runs in.
inline GameStartupDef SampleGame() {
    GameStartupDef definition{SampleContent()};
    definition.net.keyFile = SampleContent() / "keys/development.json";
    return definition;
}

} // namespace test_support
