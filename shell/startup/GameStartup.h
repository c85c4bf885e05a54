// GameStartup: the start-up wiring of the game: the managers' definitions, what the lower floors ask the shell
// for (notices, sources, the main UI root), and the scenes.
#pragma once

#include <filesystem>

#include "core/log/LogManager.h"

namespace engine {
class Application;
}

/// What the client starts the game with.
struct GameStartupDef {
    /// The built-in resources folder.
    std::filesystem::path resources = "content";
};

/// Wires the game into `app`, the current Application, whose data folders are already set: creates the resource
/// loader, the bundle registry (bundle files in the persistent data folder), the table registry (its tables from
/// the loader) and the debug reporter (naming the player), installs the screens' side of the player rules'
/// notices and the main UI root lookup, and registers the scenes. Nothing is loaded yet.
void WireGame(engine::Application& app, const GameStartupDef& definition);

// The pieces of the wiring, for tests that build part of the game.

/// The debug reporter's definition: records name the player store's account and nickname, and the stage in the
/// main scene.
LogManagerDef ShellLogDefinition();
/// Installs the screens' side of the player rules' notices in the current run.
void InstallScreenNotices();
/// Installs the main UI root lookup: the main scene manager's UI controller while the main scene is current.
void InstallMainUiRoot();
