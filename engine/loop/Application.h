// Application: owns the scenes, routines and clock, and runs the frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

class Renderer;

struct ApplicationConfig {
    /// Monotonic time source; the system clock when empty.
    std::shared_ptr<IClock> clock;
    /// Seconds between fixed steps.
    double fixedDeltaTime = 0.02;
    /// A frame longer than this counts as this long (so a stall does not run hundreds of fixed steps).
    double maximumDeltaTime = 1.0 / 3.0;
    /// Frames per second Run() aims for; <= 0 runs unthrottled.
    int targetFrameRate = 30;
};

/// One frame: input, fixed steps (each followed by fixed-step routines), starts, updates, routines,
/// after-updates, after-update callbacks, render, end-of-frame routines, end-of-frame destruction and loads.
/// Exactly one Application is current at a time; tests make one per case.
class Application {
public:
    explicit Application(ApplicationConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    SceneRuntime& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    IClock& Clock() { return *clock_; }

    /// Runs one frame, reading the clock for its length.
    void Frame();
    /// Runs frames until Quit() or `maxFrames` (< 0: no limit), sleeping to the target frame rate.
    void Run(int maxFrames = -1);
    /// Asks the loop to stop after this frame; components hear OnApplicationQuit.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    /// Paused: frames still run but scaled time stands still; components hear OnApplicationPause.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    /// True while the game plays; false while a scene is open for authoring (components that record what an
    /// author changes do so only then).
    bool IsPlaying() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }

    int TargetFrameRate() const { return config_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { config_.targetFrameRate = fps; }

    /// Called first in every frame (input pumping).
    void SetInputPump(std::function<void()> pump) { inputPump_ = std::move(pump); }
    /// Called after the after-updates of every frame, in the order added; returns an id.
    int AddAfterUpdateCallback(std::function<void()> callback);
    void RemoveAfterUpdateCallback(int id);
    /// Drawn once per frame; not owned. nullptr draws nothing.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

    // Time state read by engine::Time.
    double ScaledTime() const { return scaledTime_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    int64_t FrameCount() const { return frameCount_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return static_cast<float>(config_.fixedDeltaTime); }
    double RealTime() const { return clock_->NowSeconds() - startReal_; }

private:
    ApplicationConfig config_;
    std::shared_ptr<IClock> clock_;
    SceneRuntime scenes_;
    RoutineScheduler routines_;
    std::function<void()> inputPump_;
    struct AfterUpdate {
        int id;
        std::function<void()> fn;
    };
    std::vector<AfterUpdate> afterUpdate_;
    int nextCallbackId_ = 1;
    Renderer* renderer_ = nullptr;
    double startReal_ = 0;
    double lastReal_ = 0;
    double scaledTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool playing_ = true;
    Application* previous_ = nullptr;
};

} // namespace engine
