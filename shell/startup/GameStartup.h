// GameStartup: the start-up wiring of the game: the managers' definitions, what the lower floors ask the shell
// for (notices, sources, the main UI root), and the scenes.
#pragma once

#include <filesystem>

#include "core/log/LogManager.h"
#include "net/NetManager.h"

namespace engine {
class Application;
}

/// What the client starts the game with.
struct GameStartupDef {
    /// The built-in resources folder.
    std::filesystem::path resources = "content";
    /// The game-server client: its override folder, key file and connect wait.
    NetManagerDef net{};
};

/// Wires the game into `app`, the current Application, whose data folders are already set: installs the screens'
/// side of the lower floors' notices, makes the managers (MakeGameManagers), installs the UI root lookups,
/// registers the screens' template kinds and the scenes. Nothing is loaded yet.
void WireGame(engine::Application& app, const GameStartupDef& definition);

// The pieces of the wiring, for tests that build part of the game.

/// Makes, in this order, the managers the game finds by Instance(): the resource loader, the bundle registry (bundle
/// files in the persistent data folder), the table registry (its tables from the loader), the debug reporter
/// (naming the player), the routines, the clock, the game-server client (reading its key file) and its reply
/// watch, the data loader, the sound (its mixer from the loader), the atlases, the orientation, the UI
/// managers, the bundle download, the platform login, the online facade, battle passes, the world's event
/// and delay managers, the costume caches, the world driver (with the screens' notices and the online facade's
/// connection), the destiny table and the tutorial. The player's store and the managers whose creation reads the
/// loaded tables or the player are made later, where that data exists (see the title and main scenes).
void MakeGameManagers(const GameStartupDef& definition);
/// Makes the world's event and delayed-action managers (a step of MakeGameManagers).
void MakeWorldEventManagers();

/// The debug reporter's definition: records name the player store's account and nickname, and the stage in the
/// main scene.
LogManagerDef ShellLogDefinition();
/// Installs the screens' side of the player rules', the online facade's, the economy replies', the UI
/// framework's and the server client's notices in the current run.
void InstallScreenNotices();
/// Registers the template kinds of the UI framework's folders and of every screen in the current run.
void RegisterScreenKinds();
/// Installs the UI root lookups: the main scene manager's UI controller while the main scene is current, the
/// title scene manager's while the title scene is.
void InstallUiRoots();
