// PlatformScenes: what the game-service login asks of the scene flow, which sits above it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

/// The scene flow implements these and the start-up wiring installs them; the base does nothing, so the login
/// runs without scenes (tests). The installed hooks belong to the current Application. Main thread only.
class PlatformScenes {
public:
    virtual ~PlatformScenes() = default;

    /// True while the main scene runs.
    virtual bool InMainScene();
    /// True while the title scene runs.
    virtual bool InTitleScene();
    /// The title scene enters the game with this account.
    virtual void EnterFromTitle(int64_t uid, const std::string& pw);
    /// Loads the title scene, which logs in again with the stored account.
    virtual void LoadTitleScene();

    /// The hooks installed in the current run, else ones that do nothing.
    static PlatformScenes& Get();
    /// Installs `scenes` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<PlatformScenes> scenes);
};
