// RunContext: which run is current, and the parts it was lent.
#include "engine/run/RunContext.h"

#include <atomic>

namespace engine {

namespace {
// The one process-wide pointer: which run is current. Everything else a run keeps hangs off it.
std::atomic<RunContext*> g_current{nullptr};
} // namespace

RunContext::RunContext() : _previous(g_current.exchange(this)) {}

RunContext::~RunContext() { g_current.store(_previous); }

RunContext& RunContext::Current() {
    RunContext* current = g_current.load();
    ENGINE_ASSERT(current != nullptr, "no Application");
    return *current;
}

bool RunContext::HasCurrent() { return g_current.load() != nullptr; }

void RunContext::AddPart(const void* key, void* part) {
    for (size_t i = 0; i < _partCount; ++i) {
        if (_parts[i].key == key) {
            _parts[i].part = part;
            return;
        }
    }
    ENGINE_ASSERT(_partCount < MaxParts, "a run lends only a few parts");
    _parts[_partCount++] = Lent{key, part};
}

} // namespace engine
