// Application: owns the scenes, routines and clock, and runs the frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/StoreSet.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/run/RunContext.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

class IFrameRenderer;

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
/// Exactly one Application is current at a time; tests make one per case. Everything a run keeps (its scenes,
/// routines and the stores of the engine modules and the game) belongs to it, so the next one starts clean.
class Application : public RunContext {
public:
    explicit Application(ApplicationConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The current Application; asserts that there is one.
    static Application& Current();
    static bool HasCurrent();

    SceneRuntime& Scenes() { return _scenes; }
    /// The per-run stores; destroyed after the scenes, newest first.
    StoreSet& Stores() { return _stores; }
    /// The store of type T, made on first use.
    template <class T> T& Store() { return _stores.Get<T>(); }
    RoutineScheduler& Routines() { return _routines; }
    IClock& Clock() { return *_clock; }

    /// Runs one frame, reading the clock for its length.
    void Frame();
    /// Runs frames until Quit() or `maxFrames` (< 0: no limit), sleeping to the target frame rate.
    void Run(int maxFrames = -1);
    /// Asks the loop to stop after this frame; components hear OnApplicationQuit.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    /// Paused: frames still run but scaled time stands still; components hear OnApplicationPause.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    /// True while the game plays; false while a scene is open for authoring (components that record what an
    /// author changes do so only then).
    bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }

    int TargetFrameRate() const { return _config.targetFrameRate; }
    void SetTargetFrameRate(int fps) { _config.targetFrameRate = fps; }

    /// Called first in every frame (input pumping).
    void SetInputPump(std::function<void()> pump) { _inputPump = std::move(pump); }
    /// Called after the after-updates of every frame, in the order added; returns an id. The callable itself is
    /// called every frame (never a copy of it), so the state it keeps carries from one frame to the next. One added
    /// during the callbacks runs from the next frame on; one removed during them is not called again.
    int AddAfterUpdateCallback(std::function<void()> callback);
    void RemoveAfterUpdateCallback(int id);
    /// Drawn once per frame; not owned. nullptr draws nothing.
    void SetRenderer(IFrameRenderer* renderer) { _renderer = renderer; }
    IFrameRenderer* GetRenderer() const { return _renderer; }

    // Time state read by engine::Time.
    double ScaledTime() const { return _scaledTime; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    int64_t FrameCount() const { return _frameCount; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return static_cast<float>(_config.fixedDeltaTime); }
    double RealTime() const { return _clock->NowSeconds() - _startReal; }

private:
    // The run (the base) makes this Application current for the whole of its construction and destruction.
    ApplicationConfig _config;
    std::shared_ptr<IClock> _clock;
    StoreSet _stores;
    SceneRuntime _scenes;
    RoutineScheduler _routines;
    std::function<void()> _inputPump;
    struct AfterUpdate {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };
    void RunAfterUpdateCallbacks();
    // Held by pointer so that adding a callback while they run moves no callable that is running.
    std::vector<std::shared_ptr<AfterUpdate>> _afterUpdate;
    int _nextCallbackId = 1;
    IFrameRenderer* _renderer = nullptr;
    double _startReal = 0;
    double _lastReal = 0;
    double _scaledTime = 0;
    double _fixedTime = 0;
    float _deltaTime = 0;
    float _unscaledDelta = 0;
    float _timeScale = 1;
    int64_t _frameCount = 0;
    bool _quitRequested = false;
    bool _paused = false;
    bool _playing = true;
};

/// The store of type T of the current Application.
template <class T> T& ApplicationStore() { return Application::Current().Store<T>(); }

} // namespace engine
