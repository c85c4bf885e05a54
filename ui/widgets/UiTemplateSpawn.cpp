// Spawning row templates under a list parent.
#include "ui/widgets/UiTemplateSpawn.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "ui/framework/UIManager.h"

// Loads the named UI template, spawns a copy from the caller's pool at the parent's position and
// under its object, and hands back the copy's owner, or null as soon as either step yields
// nothing.
engine::SceneObject* SpawnUiTemplate(engine::SpawnPool& pool, std::string_view name, engine::Transform& parent) {
    UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(name);
    if (!tmpl) {
        engine::Log::Error("no row template " + std::string(name));
        return nullptr;
    }
    engine::Transform* t = pool.Spawn(engine::SpawnTemplate::FromTemplate(tmpl), parent.Position(), {}, &parent.Owner());
    if (!t) return nullptr;
    t->Owner().SetAsLastSibling();
    // Set after the spawn, because the spawn was given the parent's position rather than a local
    // offset.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    return &t->Owner();
}
