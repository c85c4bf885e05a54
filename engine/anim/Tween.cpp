// The tween store and its per-frame step.
#include "engine/anim/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Moves values over time from a list of tweens held per application. The To overloads wrap typed
// getters and setters as float arrays and pass them to Start, which queues the tween and makes
// sure a hidden runner exists to call Step each frame. A handle carries just an id and looks its
// tween up on each call, so it can outlive the tween. Ending a tween sets its done flag, and Step
// erases flagged tweens after its loop, which lets callbacks kill tweens while the list is being
// walked.
struct Tween {
    uint64_t id = 0;
    // Compared by address in Kill and IsTweening and not dereferenced after Start; whether the
    // object still exists is read from life.
    const Object* target = nullptr;
    std::shared_ptr<ObjectLife> life;
    int components = 1;
    // Values as up to four floats.
    float start[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};
    std::function<void(float*)> read;
    std::function<void(const float*)> write;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool started = false;
    bool done = false;
    std::function<void()> complete;
};

/// The tweens of one run, kept by the Application.
struct Store {
    std::vector<std::unique_ptr<Tween>> tweens;
    // Ids start at 1, so a default handle with id 0 matches no tween.
    uint64_t nextId = 1;
    Ref<Behaviour> runner;
};

Store& S() { return ApplicationStore<Store>(); }

Tween* FindTween(uint64_t id) {
    for (auto& t : S().tweens) {
        // Finished tweens stay in the list until the next sweep; skipping them makes a handle
        // inactive as soon as done is set.
        if (t->id == id && !t->done) return t.get();
    }
    return nullptr;
}

void Finish(Tween& t) {
    // Set before the callback runs, so inside it the handle is already inactive and killing the
    // same tween again does nothing.
    t.done = true;
    // The callback is moved into a local, so it stays alive even if it clears the store and
    // destroys this tween.
    if (auto cb = std::move(t.complete)) Log::Guarded("tween completion", cb);
}

void Apply(Tween& t, float fraction) {
    // A tween without a target has no life and skips this check. A dead target ends the tween here
    // before the setter can touch it.
    if (t.life && !t.life->alive) {
        t.done = true;
        return;
    }
    float k = EvaluateEase(t.ease, fraction);
    float v[4];
    // Each component is interpolated separately: start 10, end 20 and k 0.25 give 12.5.
    for (int i = 0; i < t.components; ++i) v[i] = t.start[i] + (t.end[i] - t.start[i]) * k;
    if (!Log::Guarded("tween update", [&] { t.write(v); })) t.done = true;
}

/// Steps the tweens after every after-update of the application that created it.
class TweenRunner final : public Behaviour {
protected:
    bool WantsFrameCalls() const override { return false; }
    void OnEnable() override {
        if (!Application::HasCurrent()) return;
        _app = &Application::Current();
        _id = _app->AddAfterUpdateCallback([] { Tweens::Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    }
    void OnDisable() override {
        // Uses the application saved in OnEnable, since the id belongs to that one and the current
        // application may have changed.
        if (_app && _id) _app->RemoveAfterUpdateCallback(_id);
        _app = nullptr;
        _id = 0;
    }
    void OnDestroy() override { Tweens::Clear(); }

private:
    Application* _app = nullptr;
    int _id = 0;
};

void EnsureRunner() {
    // Runs on each Start, so the runner is made with the first tween and made again if the
    // reference has become empty.
    if (S().runner) return;
    SceneObject* o = SceneObject::Create("TweenRunner");
    o->SetHiddenInTree(true);
    DontDestroyOnLoad(o);
    S().runner = o->AddComponent<TweenRunner>();
}

TweenHandle Start(int components, std::function<void(float*)> read, std::function<void(const float*)> write,
                  const float* end, float duration, const Object* target) {
    EnsureRunner();
    auto t = std::make_unique<Tween>();
    t->id = S().nextId++;
    t->target = target;
    if (target) t->life = target->Life();
    t->components = components;
    // The end is copied now because callers pass a pointer to a local or a parameter. The start
    // value is left unread until the tween first moves.
    std::copy(end, end + components, t->end);
    t->read = std::move(read);
    t->write = std::move(write);
    // Zero, negative and NaN durations all become 0, which Step treats as reaching the end on the
    // first move.
    t->duration = duration > 0 ? duration : 0;
    // Taken before the push, which moves the tween out of t.
    TweenHandle h(t->id);
    S().tweens.push_back(std::move(t));
    return h;
}

} // namespace

bool TweenHandle::IsActive() const { return FindTween(_id) != nullptr; }

void TweenHandle::Kill(bool complete) const {
    Tween* t = FindTween(_id);
    if (!t) return;
    if (complete) {
        // A tween that has not moved yet has no start value, and Apply computes from both ends, so
        // it is read first.
        if (!t->started) {
            t->read(t->start);
            t->started = true;
        }
        Apply(*t, 1);
        Finish(*t);
    } else {
        // Flagged rather than erased, because this may be called from a callback while Step is
        // walking the list.
        t->done = true;
    }
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
    if (Tween* t = FindTween(_id)) t->ease = ease;
    return *this;
}

const TweenHandle& TweenHandle::SetDelay(float seconds) const {
    if (Tween* t = FindTween(_id)) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

const TweenHandle& TweenHandle::SetUnscaled(bool unscaled) const {
    if (Tween* t = FindTween(_id)) t->unscaled = unscaled;
    return *this;
}

const TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) const {
    if (Tween* t = FindTween(_id)) t->complete = std::move(callback);
    return *this;
}

WaitWhile TweenHandle::WaitForCompletion() const {
    // The wait captures a copy of the handle, so it does not depend on the original handle object
    // staying alive.
    TweenHandle self = *this;
    return WaitWhile([self] { return self.IsActive(); });
}

TweenHandle Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                       const Object* target) {
    return Start(1, [get](float* v) { v[0] = get(); }, [set](const float* v) { set(v[0]); }, &end, duration, target);
}

TweenHandle Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration,
                       const Object* target) {
    float e[2] = {end.x, end.y};
    return Start(2, [get](float* v) { Vector2 x = get(); v[0] = x.x; v[1] = x.y; },
                 [set](const float* v) { set({v[0], v[1]}); }, e, duration, target);
}

TweenHandle Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration,
                       const Object* target) {
    float e[3] = {end.x, end.y, end.z};
    return Start(3, [get](float* v) { Vector3 x = get(); v[0] = x.x; v[1] = x.y; v[2] = x.z; },
                 [set](const float* v) { set({v[0], v[1], v[2]}); }, e, duration, target);
}

TweenHandle Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
                       const Object* target) {
    float e[4] = {end.r, end.g, end.b, end.a};
    return Start(4, [get](float* v) { Color x = get(); v[0] = x.r; v[1] = x.g; v[2] = x.b; v[3] = x.a; },
                 [set](const float* v) { set({v[0], v[1], v[2], v[3]}); }, e, duration, target);
}

int Tweens::Kill(const Object* target, bool complete) {
    int n = 0;
    // Completion callbacks may start or kill tweens: collect ids first.
    std::vector<uint64_t> ids;
    for (auto& t : S().tweens) {
        // A null target matches nothing, although tweens started without a target store null too.
        if (!t->done && t->target == target && target) ids.push_back(t->id);
    }
    for (uint64_t id : ids) {
        // Goes back through the id, so a tween that an earlier completion callback already ended
        // or removed is not touched.
        TweenHandle(id).Kill(complete);
        ++n;
    }
    return n;
}

bool Tweens::IsTweening(const Object* target) {
    for (auto& t : S().tweens) {
        if (!t->done && t->target == target && target) return true;
    }
    return false;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : S().tweens) n += t->done ? 0 : 1;
    return n;
}

void Tweens::Step(float scaledDelta, float unscaledDelta) {
    auto& list = S().tweens;
    // Tweens started by a callback during this step begin moving next frame.
    size_t count = list.size();
    // The second bound matters when a callback clears the list during the loop and leaves fewer
    // tweens than were counted.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // The list holds pointers, so this reference stays good when a callback starts a tween and
        // the vector reallocates.
        Tween& t = *list[i];
        if (t.done) continue;
        float dt = t.unscaled ? unscaledDelta : scaledDelta;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // Time left over after the delay goes into the movement: a delay of 0.1 with a step of
            // 0.25 moves the tween by 0.15.
            dt = -t.delay;
            t.delay = 0;
        }
        if (!t.started) {
            t.started = true;
            if (!Log::Guarded("tween start", [&] { t.read(t.start); })) {
                t.done = true;
                continue;
            }
        }
        t.elapsed += dt;
        // The test for 0 avoids a division by zero, and the cap stops at the end value: 1.5 of 2
        // seconds gives 0.75, 2.5 gives 1.
        float fraction = t.duration <= 0 ? 1 : std::min(t.elapsed / t.duration, 1.0f);
        Apply(t, fraction);
        // Apply may have ended the tween through a dead target or a failed setter, and then the
        // completion callback must not run.
        if (!t.done && fraction >= 1) Finish(t);
    }
    std::erase_if(list, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

void Tweens::Clear() { S().tweens.clear(); }

} // namespace engine
