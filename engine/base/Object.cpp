// Object ids and liveness.
#include "engine/base/Object.h"

#include <atomic>

namespace engine {

namespace {
// Hands out ids from one atomic counter, starting at 1, and marks the life record dead on
// destruction.
std::atomic<int64_t> g_nextId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)), _id(g_nextId.fetch_add(1)), _life(std::make_shared<ObjectLife>()) {}

Object::~Object() { _life->alive = false; }

} // namespace engine
