// The frame loop.
#include "engine/loop/Application.h"

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/loop/FrameRenderer.h"
#include "engine/loop/FrameWaker.h"
#include "engine/loop/Screen.h"
#include "engine/loop/Time.h"
#include "engine/scene/Component.h"

namespace engine {

Application::Application(ApplicationConfig config)
    : _config(std::move(config)),
      _clock(_config.clock ? _config.clock : std::make_shared<SystemClock>()) {
    Log::SetMainThread();
    _startReal = _clock->NowSeconds();
    _lastReal = _startReal;
    _routines.SetClocks([this] { return _scaledTime; }, [this] { return RealTime(); },
                        [this] { return _frameCount; });
    _scenes.onComponentStopped = [this](Component* c) { _routines.StopAll(c); };
    // The scene objects and behaviours reach these through the run, below the loop.
    Lend(_scenes);
    Lend(_routines);
}

Application::~Application() {
    // Routines first: their frames may hold references into objects the scenes are about to destroy.
    _routines.Shutdown();
    _scenes.onComponentStopped = nullptr;
    _scenes.Shutdown();
    // The stores go after the scenes: objects reach them while they are destroyed.
    _stores.Clear();
}

// The Application is the one kind of run there is.
Application& Application::Current() { return static_cast<Application&>(RunContext::Current()); }

bool Application::HasCurrent() { return RunContext::HasCurrent(); }

namespace {

// The after-update callbacks and the wake handlers are kept alike: by id, in the order added, called in place.
template <class List>
int AddEntry(List& list, int id, std::function<void()> fn) {
    using Entry = typename List::value_type::element_type;
    list.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
    return id;
}

template <class List>
void RemoveEntry(List& list, int id) {
    for (const auto& entry : list)
        if (entry->id == id) entry->removed = true;
    std::erase_if(list, [id](const auto& entry) { return entry->id == id; });
}

// The list may change under the calls: the handles taken here keep each entry alive while it runs, and an entry
// removed meanwhile is skipped. The callables are called in place, so what they capture by value and change (a
// timer, a counter) is still changed on the next call.
template <class List>
void CallEach(const List& list, const char* what) {
    const List entries = list;
    for (const auto& entry : entries) {
        if (entry->removed || !entry->fn) continue;
        try {
            entry->fn();
        } catch (const std::exception& e) {
            Log::Exception(e, what);
        }
    }
}

} // namespace

int Application::AddAfterUpdateCallback(std::function<void()> callback) {
    return AddEntry(_afterUpdate, _nextCallbackId++, std::move(callback));
}

void Application::RemoveAfterUpdateCallback(int id) { RemoveEntry(_afterUpdate, id); }

void Application::RunAfterUpdateCallbacks() { CallEach(_afterUpdate, "after-update callback"); }

void Application::Frame() {
    double now = _clock->NowSeconds();
    double realDelta = now - _lastReal;
    if (realDelta < 0) realDelta = 0;
    _lastReal = now;
    double clamped = realDelta > _config.maximumDeltaTime ? _config.maximumDeltaTime : realDelta;
    _unscaledDelta = static_cast<float>(clamped);
    double scale = _paused ? 0.0 : _timeScale;
    _deltaTime = static_cast<float>(clamped * scale);
    _scaledTime += clamped * scale;
    ++_frameCount;

    _scenes.BeginFrame();
    if (_inputPump) {
        try {
            _inputPump();
        } catch (const std::exception& e) {
            Log::Exception(e, "input");
        }
    }
    while (_fixedTime + _config.fixedDeltaTime <= _scaledTime + 1e-9) {
        _fixedTime += _config.fixedDeltaTime;
        _scenes.RunFixedStep();
        _routines.ResumeFixedStep();
    }
    _scenes.RunUpdate();
    _routines.ResumeFrame();
    _scenes.RunAfterUpdate();
    RunAfterUpdateCallbacks();
    if (_renderer) {
        try {
            _renderer->Render(_scenes);
        } catch (const std::exception& e) {
            Log::Exception(e, "render");
        }
    }
    _routines.ResumeEndOfFrame();
    _scenes.EndFrame();
}

namespace {

/// A run's waker and the handlers its wakes run, kept by the Application.
struct FrameWaking {
    struct Handler {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };
    std::shared_ptr<FrameWaker> waker = std::make_shared<FrameWaker>();
    std::vector<std::shared_ptr<Handler>> handlers;
    int nextId = 1;
};

} // namespace

std::shared_ptr<FrameWaker> CurrentFrameWaker() { return ApplicationStore<FrameWaking>().waker; }

int AddWakeHandler(std::function<void()> handler) {
    FrameWaking& waking = ApplicationStore<FrameWaking>();
    return AddEntry(waking.handlers, waking.nextId++, std::move(handler));
}

void RemoveWakeHandler(int id) { RemoveEntry(ApplicationStore<FrameWaking>().handlers, id); }

void Application::Run(int maxFrames) {
    int frames = 0;
    while (!_quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        double start = _clock->NowSeconds();
        Frame();
        ++frames;
        if (_config.targetFrameRate > 0) {
            double budget = 1.0 / _config.targetFrameRate;
            double spent = _clock->NowSeconds() - start;
            if (spent >= budget) continue;
            // The rest of the frame's time is slept, except that work handed over meanwhile runs at once.
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(budget - spent));
            FrameWaking& waking = Store<FrameWaking>();
            while (!_quitRequested && waking.waker->WaitUntil(until)) {
                CallEach(waking.handlers, "wake handler");
                // What the handlers completed lets the routines that await it go on now.
                _routines.ResumeCompletedWaits();
            }
        }
    }
}

void Application::Quit() {
    if (_quitRequested) return;
    _quitRequested = true;
    _scenes.BroadcastQuit();
}

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    _scenes.BroadcastPause(paused);
}

namespace {
/// The screen settings of one run.
struct ScreenState {
    bool neverSleep = false;
};
} // namespace

void Screen::SetNeverSleep(bool neverSleep) { Application::Current().Store<ScreenState>().neverSleep = neverSleep; }
bool Screen::NeverSleep() { return Application::Current().Store<ScreenState>().neverSleep; }

double Time::Now() { return Application::Current().ScaledTime(); }
float Time::DeltaTime() { return Application::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Application::Current().UnscaledDeltaTime(); }
double Time::RealtimeSinceStartup() { return Application::Current().RealTime(); }
int64_t Time::FrameCount() { return Application::Current().FrameCount(); }
float Time::TimeScale() { return Application::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Application::Current().SetTimeScale(scale); }
float Time::FixedDeltaTime() { return Application::Current().FixedDeltaTime(); }

} // namespace engine
