// SkeletonTemplate: the factory behind skeleton spawn templates and the run's renderer maker.
#include "core/pools/SkeletonTemplate.h"

#include <utility>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/loop/Application.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"

namespace {
/// The maker of the current run.
struct SkeletonMakerStore {
    SkeletonRendererMaker maker;
};
} // namespace

void SetSkeletonRendererMaker(SkeletonRendererMaker maker) {
    // Kept in the application's store rather than in a template. A template reads it each time it
    // makes a copy, so a maker installed later also applies to templates made earlier.
    engine::ApplicationStore<SkeletonMakerStore>().maker = std::move(maker);
}

engine::SpawnTemplatePtr SkeletonSpawnTemplate(std::string name, engine::SkeletonDataPtr data) {
    if (!data) return nullptr;
    // A second copy of the name is needed: one is moved into the template, the other is kept by
    // the factory for naming each object.
    std::string objectName = name;
    return engine::SpawnTemplate::FromFactory(
        std::move(name), [data = std::move(data), objectName = std::move(objectName)](engine::SceneObject* parent) {
            engine::SceneObject* object = engine::SceneObject::Create(objectName, parent);
            const SkeletonRendererMaker& maker = engine::ApplicationStore<SkeletonMakerStore>().maker;
            engine::SkeletonRenderer* renderer =
                maker ? maker(*object) : object->AddComponent<engine::SkeletonRenderer>();
            // A maker may return null; the object is then still returned, just without skeleton
            // data.
            if (renderer) {
                // The data goes in before Initialize, which needs it to build from.
                renderer->SetSkeletonData(data);
                renderer->Initialize(false);
            }
            return object;
        });
}
