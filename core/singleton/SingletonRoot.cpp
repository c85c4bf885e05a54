// SingletonRoot: creation of the manager root and the bare class names managers are named after.
#include "core/singleton/SingletonRoot.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace {
engine::Ref<engine::SceneObject>& RootRef() {
    static engine::Ref<engine::SceneObject> root;
    return root;
}
} // namespace

bool SingletonRoot::IsRunning() { return engine::SceneRuntime::HasCurrent(); }

engine::SceneObject* SingletonRoot::GetRootInstance() {
    auto& root = RootRef();
    if (!root && IsRunning()) {
        engine::SceneObject* created = engine::SceneObject::Create(std::string(SingletonRootName));
        engine::DontDestroyOnLoad(created);
        root = created;
    }
    return root.Get();
}

void SingletonRoot::DestroyInstance() {
    auto& root = RootRef();
    if (root) engine::DestroyImmediate(root.Get());
    root.Reset();
}

std::string SingletonRoot::BareTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Strip the namespaces of the outer name only; template arguments keep their qualification.
    size_t end = name.find('<');
    if (end == std::string::npos) end = name.size();
    size_t cut = 0;
    for (size_t i = 0; i + 1 < end; ++i) {
        if (name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}
