// Object ids and liveness.
#include "engine/base/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int64_t> g_nextId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId.fetch_add(1)), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() { life_->alive = false; }

} // namespace engine
