// SingletonRoot: creation of the manager root and the bare class names managers are named after.
#include "core/singleton/SingletonRoot.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace {
/// The root of the current run, kept by the Application.
struct RootSlot {
    engine::Ref<engine::SceneObject> root;
};
// Hands out a reference into the Application's store, so assigning or resetting it changes the
// stored root itself and not a copy.
engine::Ref<engine::SceneObject>& RootRef() { return engine::ApplicationStore<RootSlot>().root; }
} // namespace

bool SingletonRoot::IsRunning() { return engine::SceneRuntime::HasCurrent(); }

engine::SceneObject* SingletonRoot::GetRootInstance() {
    // Asked before RootRef(), so without a scene runtime neither the store is touched nor a scene
    // object created.
    if (!IsRunning()) return nullptr;
    auto& root = RootRef();
    if (!root) {
        engine::SceneObject* created = engine::SceneObject::Create(std::string(SingletonRootName));
        engine::DontDestroyOnLoad(created);
        root = created;
    }
    return root.Get();
}

void SingletonRoot::DestroyInstance() {
    if (!IsRunning()) return;
    auto& root = RootRef();
    // The object has to be destroyed while the Ref still points to it; resetting first would lose
    // the only pointer used here.
    if (root) engine::DestroyImmediate(root.Get());
    root.Reset();
}

void SingletonRoot::MissingManager(const std::type_info& type) {
    const std::string name = BareTypeName(type);
    engine::AssertFailed("made before use",
                         name + " was asked for but never made: make it at wiring (or in the test's fixture) first",
                         engine::SourceLocation::current());
}

std::string SingletonRoot::BareTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // A failed demangling falls back to the raw type name, so the result still identifies the
    // type.
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Strip the namespaces of the outer name only; template arguments keep their qualification.
    size_t end = name.find('<');
    if (end == std::string::npos) end = name.size();
    size_t cut = 0;
    // Keeps the position after the last "::" before `end`. For "game::Pool<core::Item>" the '<' is
    // at 10 and cut becomes 6, giving "Pool<core::Item>". Writing the bound as i + 1 < end also
    // avoids unsigned underflow when end is 0.
    for (size_t i = 0; i + 1 < end; ++i) {
        if (name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}
