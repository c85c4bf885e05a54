// Routine bookkeeping. Stopping a routine destroys its coroutine frames, unless it is the one running, in
// which case the frames go when it next suspends.
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/run/RunContext.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; a wait due "now" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-6;
}

// Runs coroutines in steps, each entry being one started routine. Start resumes a routine at once;
// when it awaits something, the awaiter's await_suspend calls ParkCurrent, which records on the
// entry named by _current where to resume and what to wait for. The Resume... phases later scan
// the entries through RunPhase and resume those whose wait is over. Finish destroys the frames of
// an ended or stopped routine but leaves its entry in the list, and Compact removes such entries
// once no routine is running.
struct RoutineScheduler::Entry {
    uint64_t id = 0;
    const Object* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    std::string ownerName;
    Routine::Handle root{};
    std::coroutine_handle<> leaf{};
    Park park;
    double wakeAt = 0;
    int64_t parkFrame = 0;
    uint64_t parkSeq = 0;
    bool stopped = false;
    bool done = false;
    int executing = 0;
};

// Zero clocks make the calls valid before SetClocks, but with the frame stuck at 0 no frame or
// time wait comes due.
RoutineScheduler::RoutineScheduler() {
    _scaled = [] { return 0.0; };
    _real = [] { return 0.0; };
    _frame = [] { return int64_t{0}; };
}

RoutineScheduler::~RoutineScheduler() { Shutdown(); }

RoutineScheduler& RoutineScheduler::Current() {
    ENGINE_ASSERT(RunContext::HasCurrent(), "no RoutineScheduler: create an Application first");
    return RunContext::Current().Part<RoutineScheduler>();
}

void RoutineScheduler::SetClocks(std::function<double()> scaled, std::function<double()> real,
                                 std::function<int64_t()> frame) {
    _scaled = std::move(scaled);
    _real = std::move(real);
    _frame = std::move(frame);
}

// Runs the body up to its first wait before returning. An empty or already finished routine yields
// a handle with id 0.
RoutineHandle RoutineScheduler::Start(const Object* owner, Routine routine, std::string ownerName) {
    if (!routine.Valid() || routine.Done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = owner;
    if (owner) {
        // Sharing the life record lets Eligible see that the owner is gone without touching the
        // owner pointer.
        entry->ownerLife = owner->Life();
        entry->ownerName = std::move(ownerName);
    }
    entry->root = routine.Release();
    entry->leaf = entry->root;
    Entry& e = *entry;
    // The entry is held by unique_ptr, so this address stays good when _entries grows.
    _byId[e.id] = &e;
    _entries.push_back(std::move(entry));
    RoutineHandle handle(e.id);
    Resume(e);
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    // Resumes nest when a running routine starts another. Restoring the outer entry makes its next
    // wait park on itself and not on the inner one.
    Entry* saved = _current;
    _current = &e;
    ++e.executing;
    e.park.kind = Kind::Running;
    // The leaf is the innermost suspended coroutine, perhaps a child awaited by the root. When a
    // child ends, its final awaiter carries on with the caller inside this same call.
    e.leaf.resume();
    --e.executing;
    _current = saved;
    if (e.root.done()) {
        // A child's failure is rethrown in its caller, so what nobody caught ends up in the root.
        // It is logged before Finish destroys the frame that holds it.
        if (e.root.promise().error) {
            try {
                std::rethrow_exception(e.root.promise().error);
            } catch (const std::exception& ex) {
                Log::Exception(ex, "routine of " + (e.ownerName.empty() ? std::string("(none)") : e.ownerName));
            } catch (...) {
                Log::Exception("unknown exception", "routine of " + e.ownerName);
            }
        }
        Finish(e);
    } else if (e.stopped && e.executing == 0) {
        // A routine stopped while it was running could not have its frames destroyed then; now
        // that it is suspended, they can go.
        Finish(e);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.done) return;
    // Set before the frame is destroyed, so a destructor in it that stops this routine again finds
    // nothing left to do.
    e.done = true;
    e.stopped = true;
    if (e.executing == 0 && e.root) {
        auto root = std::exchange(e.root, {});
        // Child routines being awaited live in their caller's frame, so destroying the root
        // destroys the whole chain.
        root.destroy();
    }
    _byId.erase(e.id);
    _dirty = true;
}

void RoutineScheduler::ParkCurrent(std::coroutine_handle<> leaf, Park park) {
    ENGINE_ASSERT(_current != nullptr, "a routine awaited outside the scheduler");
    Entry& e = *_current;
    e.leaf = leaf;
    e.parkFrame = _frame();
    // The rising sequence number tells a phase whether a wait was parked before or after that
    // phase began.
    e.parkSeq = ++_seq;
    // The deadline is fixed here: 0.5 seconds parked at 2.0 wakes at 2.5.
    if (park.kind == Kind::Seconds) e.wakeAt = _scaled() + park.seconds;
    if (park.kind == Kind::RealSeconds) e.wakeAt = _real() + park.seconds;
    e.park = std::move(park);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.Id());
    if (it == _byId.end()) return;
    Entry& e = *it->second;
    e.stopped = true;
    if (e.executing == 0) Finish(e);
}

void RoutineScheduler::StopAll(const Object* owner) {
    // Routines without an owner are not stopped as a group through null.
    if (!owner) return;
    for (auto& e : _entries) {
        if (!e->done && e->owner == owner) {
            e->stopped = true;
            if (e->executing == 0) Finish(*e);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.Id());
    return it != _byId.end() && !it->second->stopped;
}

size_t RoutineScheduler::RunningCount() const { return _byId.size(); }

size_t RoutineScheduler::RunningCount(const Object* owner) const {
    size_t n = 0;
    for (auto& e : _entries) {
        if (!e->done && !e->stopped && e->owner == owner) ++n;
    }
    return n;
}

// Not a pure test: it also finishes a routine whose owner has died or whose condition threw.
bool RoutineScheduler::Eligible(Entry& e, uint64_t phaseSeq) {
    if (e.done || e.stopped || e.executing > 0) return false;
    if (e.ownerLife && !e.ownerLife->alive) {
        Finish(e);
        return false;
    }
    int64_t frame = _frame();
    switch (e.park.kind) {
    case Kind::NextFrame: return e.parkFrame < frame;
    // Parked in frame 7, it resumes in frame 8 at the earliest, even for zero seconds. With the
    // slack, a clock at 2.4999995 satisfies a wake time of 2.5.
    case Kind::Seconds: return e.parkFrame < frame && _scaled() + kTimeSlack >= e.wakeAt;
    case Kind::RealSeconds: return e.parkFrame < frame && _real() + kTimeSlack >= e.wakeAt;
    case Kind::Until: {
        if (e.parkFrame >= frame) return false;
        try {
            // One comparison serves both WaitUntil, which wants true, and WaitWhile, which wants
            // false.
            return e.park.condition() == e.park.wantTrue;
        } catch (const std::exception& ex) {
            Log::Exception(ex, "routine condition of " + e.ownerName);
            Finish(e);
            return false;
        }
    }
    // Only the id is kept, so this still works after the awaited entry has been removed.
    case Kind::Routine: return e.parkSeq < phaseSeq && !IsRunning(RoutineHandle(e.park.waitFor));
    case Kind::Async: return e.park.op == nullptr || e.park.op->isDone;
    // End-of-frame and fixed-step waits have their own phases. Running means no wait has been
    // parked since the last resume.
    case Kind::EndOfFrame:
    case Kind::FixedStep:
    case Kind::Running: return false;
    }
    return false;
}

template <class Pred>
void RoutineScheduler::RunPhase(Pred&& eligible) {
    uint64_t phaseSeq = ++_seq;
    // Routines started during the pass are appended past n; they have already run to their first
    // wait. Going by index stays valid if the vector reallocates meanwhile.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (eligible(e, phaseSeq)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    RunPhase([](Entry& e, uint64_t seq) {
        return !e.done && !e.stopped && e.executing == 0 && e.park.kind == Kind::FixedStep && e.parkSeq < seq;
    });
}

void RoutineScheduler::ResumeFrame() {
    RunPhase([this](Entry& e, uint64_t seq) { return Eligible(e, seq); });
}

void RoutineScheduler::ResumeEndOfFrame() {
    RunPhase([](Entry& e, uint64_t seq) {
        return !e.done && !e.stopped && e.executing == 0 && e.park.kind == Kind::EndOfFrame && e.parkSeq < seq;
    });
}

void RoutineScheduler::ResumeCompletedWaits() {
    // Does nothing when called from inside a routine.
    if (_current != nullptr) return;
    // Testing the kind first keeps WaitUntil and WaitWhile conditions from being evaluated between
    // frames.
    RunPhase([this](Entry& e, uint64_t seq) { return e.park.kind == Kind::Async && Eligible(e, seq); });
}

void RoutineScheduler::Compact() {
    // While a routine runs, a phase further up the stack may be walking _entries by index, so
    // removal waits.
    if (!_dirty || _current != nullptr) return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->done && e->executing == 0; });
    _dirty = false;
}

void RoutineScheduler::Shutdown() {
    for (auto& e : _entries) {
        if (!e->done) {
            e->stopped = true;
            Finish(*e);
        }
    }
    _entries.clear();
    _byId.clear();
}

// Awaiters.
bool RoutineHandle::IsRunning() const { return _id != 0 && RoutineScheduler::Current().IsRunning(*this); }

void RoutineHandle::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::Routine;
    p.waitFor = _id;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::NextFrame;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::Seconds;
    p.seconds = _seconds;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::RealSeconds;
    p.seconds = _seconds;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::EndOfFrame;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitFixedStep::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::FixedStep;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::Until;
    // Copied, not moved, so the awaiter keeps its condition and can be awaited again.
    p.condition = _condition;
    p.wantTrue = true;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::Until;
    p.condition = _condition;
    p.wantTrue = false;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

void WaitAsync::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::Park p;
    p.kind = RoutineScheduler::Kind::Async;
    // The parked share keeps the operation alive while the routine waits. A null or finished one
    // does not get here, since await_ready skips the suspension.
    p.op = _op;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

} // namespace engine
