// RoutineFramePool: the coroutine frames of routines, kept by the run's scheduler for reuse once a routine ends.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

/// Owned by the routine scheduler. Every Routine's coroutine frame comes through Take: on the thread that made the
/// current run's scheduler, a frame of a size class that ended before is reused, so a routine started mid-game (a
/// battle's hand-over) allocates nothing once one of its size has run; elsewhere, with no run, or for a frame
/// larger than the largest class, the heap serves as usual. A frame remembers its pool, so it may end after the
/// pool is gone (its memory then goes back to the heap).
class RoutineFramePool {
public:
    RoutineFramePool();
    /// Gives every kept frame back to the heap; frames still in use go there when they end.
    ~RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    /// A frame of `size` bytes, from the current run's pool where there is one.
    static void* Take(std::size_t size);
    /// Gives back a frame that Take made for `size` bytes.
    static void Give(void* frame, std::size_t size) noexcept;
    /// Ended frames waiting for reuse.
    std::size_t KeptCount() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace engine
