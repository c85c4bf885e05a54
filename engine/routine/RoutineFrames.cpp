// RoutineFramePool: free lists of coroutine frames by 64-byte size class, each frame led by its pool's reference.
#include "engine/routine/RoutineFrames.h"

#include <array>
#include <cstdint>
#include <new>
#include <thread>
#include <utility>

#include "engine/routine/RoutineScheduler.h"
#include "engine/run/RunContext.h"

namespace engine {

namespace {

constexpr std::size_t kClassBytes = 64;
/// Frames up to 4 KiB are kept; a frame holds a routine's locals across its waits, and the game's are far smaller.
constexpr std::size_t kClasses = 64;
/// At most this many frames of one class wait: a burst of routines does not pin its memory for good.
constexpr std::uint32_t kMostKept = 64;

struct FreeFrame {
    FreeFrame* next;
};

/// Leads every frame: the pool it came from (null: the heap's). Sized to the new-expression alignment so the frame
/// behind it keeps that alignment.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    std::shared_ptr<RoutineFramePool::State> pool;
};

/// The class of a block of `bytes`, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t bytes) {
    const std::size_t c = (bytes - 1) / kClassBytes;
    return c < kClasses ? c : kClasses;
}

} // namespace

struct RoutineFramePool::State {
    std::thread::id owner = std::this_thread::get_id();
    bool open = true;
    std::array<FreeFrame*, kClasses> heads{};
    std::array<std::uint32_t, kClasses> counts{};

    void Release() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeFrame* frame = heads[c]) {
                heads[c] = frame->next;
                ::operator delete(frame);
            }
            counts[c] = 0;
        }
    }
};

RoutineFramePool::RoutineFramePool() : _state(std::make_shared<State>()) {}

RoutineFramePool::~RoutineFramePool() {
    _state->open = false;
    _state->Release();
}

void* RoutineFramePool::Take(std::size_t size) {
    const std::size_t bytes = sizeof(Header) + size;
    const std::size_t c = ClassOf(bytes);
    std::shared_ptr<State> pool;
    if (c < kClasses && RunContext::HasCurrent())
        if (RoutineScheduler* scheduler = RunContext::Current().TryPart<RoutineScheduler>())
            if (scheduler->Frames()._state->owner == std::this_thread::get_id()) pool = scheduler->Frames()._state;
    void* block = nullptr;
    if (pool && pool->heads[c]) {
        FreeFrame* frame = pool->heads[c];
        pool->heads[c] = frame->next;
        --pool->counts[c];
        block = frame;
    } else {
        // A kept class is allocated whole, so the block can serve any frame of its class later.
        block = ::operator new(c < kClasses ? (c + 1) * kClassBytes : bytes);
    }
    auto* header = new (block) Header{std::move(pool)};
    return header + 1;
}

void RoutineFramePool::Give(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Header* header = static_cast<Header*>(frame) - 1;
    std::shared_ptr<State> pool = std::move(header->pool);
    header->~Header();
    const std::size_t c = ClassOf(sizeof(Header) + size);
    if (!pool || !pool->open || c == kClasses || pool->counts[c] >= kMostKept ||
        pool->owner != std::this_thread::get_id()) {
        ::operator delete(header);
        return;
    }
    auto* free = reinterpret_cast<FreeFrame*>(header);
    free->next = pool->heads[c];
    pool->heads[c] = free;
    ++pool->counts[c];
}

std::size_t RoutineFramePool::KeptCount() const {
    std::size_t n = 0;
    for (std::uint32_t count : _state->counts) n += count;
    return n;
}

} // namespace engine
