// The world view's template kinds: a sprite's texture from its bundle, a layer's speed and the layer links.
#include "world/view/ViewTemplateKinds.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/resources/AssetBundleData.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/Texture2D.h"
#include "engine/loop/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "world/view/ParallaxBg.h"

namespace {

// Teaches the scene template builder to create the view's components by kind name, reading their
// settings from template values. Registration happens once per run, guarded by a flag of this type
// kept in the application store. The two background kinds work in two steps: the component is
// added at once, while its links to layer nodes are queued with AfterBuild and resolved by node
// name when the build has ended. Unknown layer names, absent nodes and textures that do not load
// are reported to the build context, and the build goes on.
struct ViewKindsRegistered {
    bool done = false;
};

using BG = ParallaxBg::BG_TYPE;
// The keys must match the member names in a template exactly, including case. A new layer type
// needs an entry here before templates can link it.
constexpr std::pair<std::string_view, BG> kLayerNames[] = {
    {"TERRAIN_TILE", BG::TERRAIN_TILE}, {"TERRAIN", BG::TERRAIN}, {"NEAR", BG::NEAR},
    {"MIDDLE", BG::MIDDLE},             {"FAR", BG::FAR},
};

/// The texture `path` from the one bundle `bundle` (or the built-in resources); null, logged, when missing.
std::shared_ptr<const engine::Texture2D> LoadTexture(const std::string& path, const std::string& bundle,
                                                     engine::TemplateBuildContext& context) {
    const engine::AssetPtr asset = bundle.empty() ? ResourceManager::Instance().Load(path, AssetBundleType::Texture)
                                                  : ResourceManager::Instance().LoadByOnBundle(path, bundle, AssetBundleType::Texture);
    if (!asset) {
        context.Error("no texture \"" + path + "\"");
        return nullptr;
    }
    auto decoded = engine::Texture2D::FromAsset(asset);
    if (!decoded) return nullptr;
    return std::make_shared<const engine::Texture2D>(std::move(decoded.Value()));
}

/// Calls `link(type, node)` after the build for each "BG_TYPE": "node" member of `properties[key]`.
template <class Link>
void LinkLayers(const engine::TemplateValue& properties, std::string_view key, engine::TemplateBuildContext& context,
                Link link) {
    const engine::TemplateValue* layers = properties.Find(key);
    // A template may leave the whole key out; the component is then created with no links and no
    // error.
    if (!layers) return;
    for (const auto& member : layers->Members()) {
        // A named reference, not a structured binding: clang 14 (the fuzz build) cannot capture bindings.
        const auto& name = member.first;
        const auto& value = member.second;
        const auto* known = std::find_if(std::begin(kLayerNames), std::end(kLayerNames),
                                         [&](const auto& entry) { return entry.first == name; });
        if (known == std::end(kLayerNames)) {
            // Appended, not "\"" + std::string(...): GCC 12 warns of an overlapping copy (-Wrestrict) otherwise.
            std::string message = "\"";
            message.append(key).append("\" names no layer \"").append(name).append("\"");
            context.Error(message);
            // One unknown name costs its own link and no other: the loop goes on with the next
            // member.
            continue;
        }
        const BG type = known->second;
        const std::string node = value.AsString();
        // Put off until the build has ended, because the named node may be created after this
        // component. The type, node name and link are captured by value since the loop's locals
        // are gone by then; the context is captured by reference and must still exist when the
        // callback runs. For example, a member "FAR": "sky" under "layers" becomes a search for
        // node "sky" and then a link call with BG::FAR.
        context.AfterBuild([&context, link, type, node] {
            engine::SceneObject* found = context.FindNode(node);
            if (!found) {
                context.Error("no layer node \"" + node + "\"");
                return;
            }
            link(type, *found);
        });
    }
}

} // namespace

void RegisterViewTemplateKinds() {
    // The store belongs to the run, so a new run starts with a false flag and registers the kinds
    // again in its own registry.
    bool& registered = engine::ApplicationStore<ViewKindsRegistered>().done;
    if (registered) return;
    registered = true;
    engine::TemplateKinds::Register(
        "SpriteRenderer", [](engine::SceneObject& object, const engine::TemplateValue& p,
                             engine::TemplateBuildContext& context) -> engine::Component* {
            auto* sprite = object.AddComponent<engine::SpriteRenderer>();
            // Without a path the component's texture is left alone. With a path that cannot be
            // loaded it is set to null, and the other properties are still read.
            if (const std::string path = p.GetString("texture"); !path.empty())
                sprite->texture = LoadTexture(path, p.GetString("bundle"), context);
            // The component's present values serve as the defaults, so a key missing from the
            // template keeps what the constructor set.
            sprite->size = p.GetVector2("size", sprite->size);
            sprite->pivot = p.GetVector2("pivot", sprite->pivot);
            sprite->color = p.GetColor("color", sprite->color);
            sprite->tiles = p.GetInt("tiles", sprite->tiles);
            sprite->SetSorting(p.GetString("sortingLayer", "Default"), p.GetInt("sortingOrder", 0));
            return sprite;
        });
    engine::TemplateKinds::Register("Parallax", [](engine::SceneObject& object, const engine::TemplateValue& p,
                                                   engine::TemplateBuildContext&) -> engine::Component* {
        auto* parallax = object.AddComponent<Parallax>();
        // A layer without a "speed" gets 0.
        parallax->_parallaxSpeed = p.GetFloat("speed", 0);
        return parallax;
    });
    engine::TemplateKinds::Register("ParallaxBg", [](engine::SceneObject& object, const engine::TemplateValue& p,
                                                     engine::TemplateBuildContext& context) -> engine::Component* {
        auto* bg = object.AddComponent<ParallaxBg>();
        // The link runs later than this function, so it holds a Ref instead of the raw pointer: if
        // the component has been destroyed by then, Get gives null and the link is dropped.
        engine::Ref<ParallaxBg> ref(bg);
        LinkLayers(p, "layers", context, [ref](BG type, engine::SceneObject& node) {
            if (ParallaxBg* live = ref.Get()) live->SetParallax(type, node.GetComponent<Parallax>());
        });
        return bg;
    });
    engine::TemplateKinds::Register("StageBg", [](engine::SceneObject& object, const engine::TemplateValue& p,
                                                  engine::TemplateBuildContext& context) -> engine::Component* {
        auto* bg = object.AddComponent<StageBg>();
        engine::Ref<StageBg> ref(bg);
        // Takes the same path as the "ParallaxBg" links, but reads the "renderers" key and hands
        // over the node's SpriteRenderer instead of its Parallax.
        LinkLayers(p, "renderers", context, [ref](BG type, engine::SceneObject& node) {
            if (StageBg* live = ref.Get()) live->SetSpriteRenderer(type, node.GetComponent<engine::SpriteRenderer>());
        });
        return bg;
    });
}
