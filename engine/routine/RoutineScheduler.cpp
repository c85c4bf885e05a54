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
// Ended entries kept for reuse at most: a burst of routines does not pin its memory for good.
constexpr size_t kMostSpare = 64;

/// Where `id` stands, or would stand, in an id-ordered list.
template <class List>
auto IdPlace(List& byId, uint64_t id) {
    return std::lower_bound(byId.begin(), byId.end(), id, [](const auto& p, uint64_t key) { return p.first < key; });
}
}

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

RoutineHandle RoutineScheduler::Start(const Object* owner, Routine routine, std::string ownerName) {
    if (!routine.Valid() || routine.Done()) return {};
    std::unique_ptr<Entry> entry;
    if (_spare.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(_spare.back());
        _spare.pop_back();
    }
    entry->id = _nextId++;
    entry->owner = owner;
    if (owner) {
        entry->ownerLife = owner->Life();
        entry->ownerName = std::move(ownerName);
    }
    entry->root = routine.Release();
    entry->leaf = entry->root;
    Entry& e = *entry;
    _byId.emplace_back(e.id, &e);
    _entries.push_back(std::move(entry));
    RoutineHandle handle(e.id);
    Resume(e);
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    Entry* saved = _current;
    _current = &e;
    ++e.executing;
    e.park.kind = Kind::Running;
    e.leaf.resume();
    --e.executing;
    _current = saved;
    if (e.root.done()) {
        if (e.root.promise().error)
            Log::Exception(e.root.promise().error, "routine of " + (e.ownerName.empty() ? std::string("(none)") : e.ownerName));
        Finish(e);
    } else if (e.stopped && e.executing == 0) {
        Finish(e);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.done) return;
    e.done = true;
    e.stopped = true;
    if (e.executing == 0 && e.root) {
        auto root = std::exchange(e.root, {});
        root.destroy();
    }
    const auto it = IdPlace(_byId, e.id);
    if (it != _byId.end() && it->first == e.id) _byId.erase(it);
    _dirty = true;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    const auto it = IdPlace(_byId, id);
    return it != _byId.end() && it->first == id ? it->second : nullptr;
}

void RoutineScheduler::ParkCurrent(std::coroutine_handle<> leaf, Park park) {
    ENGINE_ASSERT(_current != nullptr, "a routine awaited outside the scheduler");
    Entry& e = *_current;
    e.leaf = leaf;
    e.parkFrame = _frame();
    e.parkSeq = ++_seq;
    if (park.kind == Kind::Seconds) e.wakeAt = _scaled() + park.seconds;
    if (park.kind == Kind::RealSeconds) e.wakeAt = _real() + park.seconds;
    e.park = std::move(park);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* found = Find(handle.Id());
    if (!found) return;
    Entry& e = *found;
    e.stopped = true;
    if (e.executing == 0) Finish(e);
}

void RoutineScheduler::StopAll(const Object* owner) {
    if (!owner) return;
    for (auto& e : _entries) {
        if (!e->done && e->owner == owner) {
            e->stopped = true;
            if (e->executing == 0) Finish(*e);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.Id());
    return e && !e->stopped;
}

size_t RoutineScheduler::RunningCount() const { return _byId.size(); }

size_t RoutineScheduler::RunningCount(const Object* owner) const {
    size_t n = 0;
    for (auto& e : _entries) {
        if (!e->done && !e->stopped && e->owner == owner) ++n;
    }
    return n;
}

bool RoutineScheduler::Eligible(Entry& e, uint64_t phaseSeq) {
    if (e.done || e.stopped || e.executing > 0) return false;
    if (e.ownerLife && !e.ownerLife->alive) {
        Finish(e);
        return false;
    }
    int64_t frame = _frame();
    switch (e.park.kind) {
    case Kind::NextFrame: return e.parkFrame < frame;
    case Kind::Seconds: return e.parkFrame < frame && _scaled() + kTimeSlack >= e.wakeAt;
    case Kind::RealSeconds: return e.parkFrame < frame && _real() + kTimeSlack >= e.wakeAt;
    case Kind::Until: {
        if (e.parkFrame >= frame) return false;
        bool met = false;
        if (!Log::Guarded([&] { return "routine condition of " + e.ownerName; },
                          [&] { met = e.park.condition() == e.park.wantTrue; })) {
            Finish(e);
            return false;
        }
        return met;
    }
    case Kind::Routine: return e.parkSeq < phaseSeq && !IsRunning(RoutineHandle(e.park.waitFor));
    case Kind::Async: return e.park.op == nullptr || e.park.op->isDone;
    case Kind::EndOfFrame:
    case Kind::FixedStep:
    case Kind::Running: return false;
    }
    return false;
}

template <class Pred>
void RoutineScheduler::RunPhase(Pred&& eligible) {
    uint64_t phaseSeq = ++_seq;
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
    if (_current != nullptr) return;
    RunPhase([this](Entry& e, uint64_t seq) { return e.park.kind == Kind::Async && Eligible(e, seq); });
}

void RoutineScheduler::Compact() {
    if (!_dirty || _current != nullptr) return;
    size_t kept = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        std::unique_ptr<Entry>& e = _entries[i];
        if (!(e->done && e->executing == 0)) {
            if (kept != i) _entries[kept] = std::move(e);
            ++kept;
            continue;
        }
        if (_spare.size() >= kMostSpare) continue;
        // Emptied now, not at its reuse: what it holds (its owner's life, a wait's condition) goes when it ends.
        std::unique_ptr<Entry> spare = std::move(e);
        spare->owner = nullptr;
        spare->ownerLife.reset();
        spare->ownerName.clear();
        spare->root = {};
        spare->leaf = {};
        spare->park = {};
        spare->wakeAt = 0;
        spare->parkFrame = 0;
        spare->parkSeq = 0;
        spare->stopped = false;
        spare->done = false;
        spare->executing = 0;
        _spare.push_back(std::move(spare));
    }
    _entries.resize(kept);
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
    _spare.clear();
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
    p.op = _op;
    RoutineScheduler::Current().ParkCurrent(h, std::move(p));
}

} // namespace engine
