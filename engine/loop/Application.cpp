// The frame loop.
#include "engine/loop/Application.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/loop/Screen.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// The one process-wide pointer: which Application is current. Everything else a run keeps hangs off it.
std::atomic<Application*> g_current{nullptr};
} // namespace

Application::CurrentMark::CurrentMark(Application* self) : previous(g_current.exchange(self)) {}
Application::CurrentMark::~CurrentMark() { g_current.store(previous); }

Application::Application(ApplicationConfig config)
    : current_(this), config_(std::move(config)),
      clock_(config_.clock ? config_.clock : std::make_shared<SystemClock>()) {
    Log::SetMainThread();
    startReal_ = clock_->NowSeconds();
    lastReal_ = startReal_;
    routines_.SetClocks([this] { return scaledTime_; }, [this] { return RealTime(); },
                        [this] { return frameCount_; });
    scenes_.onComponentStopped = [this](Component* c) { routines_.StopAll(c); };
}

Application::~Application() {
    // Routines first: their frames may hold references into objects the scenes are about to destroy.
    routines_.Shutdown();
    scenes_.onComponentStopped = nullptr;
    scenes_.Shutdown();
    // The stores go after the scenes: objects reach them while they are destroyed.
    stores_.Clear();
}

Application& Application::Current() {
    Application* current = g_current.load();
    ENGINE_ASSERT(current != nullptr, "no Application");
    return *current;
}

bool Application::HasCurrent() { return g_current.load() != nullptr; }

int Application::AddAfterUpdateCallback(std::function<void()> callback) {
    int id = nextCallbackId_++;
    afterUpdate_.push_back({id, std::move(callback)});
    return id;
}

void Application::RemoveAfterUpdateCallback(int id) {
    std::erase_if(afterUpdate_, [id](const AfterUpdate& a) { return a.id == id; });
}

void Application::Frame() {
    double now = clock_->NowSeconds();
    double realDelta = now - lastReal_;
    if (realDelta < 0) realDelta = 0;
    lastReal_ = now;
    double clamped = realDelta > config_.maximumDeltaTime ? config_.maximumDeltaTime : realDelta;
    unscaledDelta_ = static_cast<float>(clamped);
    double scale = paused_ ? 0.0 : timeScale_;
    deltaTime_ = static_cast<float>(clamped * scale);
    scaledTime_ += clamped * scale;
    ++frameCount_;

    scenes_.BeginFrame();
    if (inputPump_) {
        try {
            inputPump_();
        } catch (const std::exception& e) {
            Log::Exception(e, "input");
        }
    }
    while (fixedTime_ + config_.fixedDeltaTime <= scaledTime_ + 1e-9) {
        fixedTime_ += config_.fixedDeltaTime;
        scenes_.RunFixedStep();
        routines_.ResumeFixedStep();
    }
    scenes_.RunUpdate();
    routines_.ResumeFrame();
    scenes_.RunAfterUpdate();
    auto callbacks = afterUpdate_;
    for (auto& cb : callbacks) {
        try {
            cb.fn();
        } catch (const std::exception& e) {
            Log::Exception(e, "after-update callback");
        }
    }
    if (renderer_) {
        try {
            renderer_->Render(scenes_);
        } catch (const std::exception& e) {
            Log::Exception(e, "render");
        }
    }
    routines_.ResumeEndOfFrame();
    scenes_.EndFrame();
}

void Application::Run(int maxFrames) {
    int frames = 0;
    while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
        double start = clock_->NowSeconds();
        Frame();
        ++frames;
        if (config_.targetFrameRate > 0) {
            double budget = 1.0 / config_.targetFrameRate;
            double spent = clock_->NowSeconds() - start;
            if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
}

void Application::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    scenes_.BroadcastQuit();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scenes_.BroadcastPause(paused);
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
