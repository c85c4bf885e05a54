// RoutineScheduler: runs started routines and resumes each when its wait is over, phase by phase.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

/// Owned by the Application, which lends it to its run. A routine runs at once to its first wait when started.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The current run's scheduler.
    static RoutineScheduler& Current();

    /// Starts `routine` owned by `owner` (nullptr: owned by nobody); stopped with its owner. `ownerName` names the
    /// routine in the log lines of its failures (a behaviour's routines: its object's name).
    RoutineHandle Start(const Object* owner, Routine routine, std::string ownerName = {});
    void Stop(RoutineHandle handle);
    void StopAll(const Object* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;
    size_t RunningCount(const Object* owner) const;

    /// Where time comes from: scaled seconds, real seconds, frame number.
    void SetClocks(std::function<double()> scaled, std::function<double()> real, std::function<int64_t()> frame);

    // Phases, called by the Application.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();
    /// Between frames: every routine whose awaited operation completed meanwhile (work handed over through the
    /// frame waker) goes on now instead of at the next frame.
    void ResumeCompletedWaits();
    void Shutdown();

    // Used by the awaiters of Routine.h.
    enum class Kind { Running, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine, Async };
    struct Park {
        Kind kind = Kind::NextFrame;
        double seconds = 0;
        std::function<bool()> condition;
        bool wantTrue = true;
        uint64_t waitFor = 0;
        std::shared_ptr<AsyncOperation> op;
    };
    void ParkCurrent(std::coroutine_handle<> leaf, Park park);

private:
    struct Entry;
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Eligible(Entry& e, uint64_t phaseSeq);
    void Compact();
    template <class Pred> void RunPhase(Pred&& eligible);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<uint64_t, Entry*> _byId;
    uint64_t _nextId = 1;
    uint64_t _seq = 0;
    std::function<double()> _scaled;
    std::function<double()> _real;
    std::function<int64_t()> _frame;
    Entry* _current = nullptr;
    bool _dirty = false;
};

} // namespace engine
