// Placeholder world art: a fill colour per costume folder with stripes per category and an outline; background
// layers as gradients and waving silhouettes; the templates that put them together.
#include "app/pack/WorldArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/pack/TableRows.h"
#include "core/util/EnumNames.h"
#include "data/tables/StageTables.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skin.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/Texture2D.h"

namespace pack {

namespace {

uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

/// The piece `back` places before the last one of a slash path ("a/b/c/d", 1 -> "c"); empty when there is none.
std::string_view Piece(std::string_view path, size_t back) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
        pieces.push_back(path.substr(start, slash - start));
    pieces.push_back(path.substr(start));
    return back < pieces.size() ? pieces[pieces.size() - 1 - back] : std::string_view{};
}

// Costume parts.

/// Pixels of a part sprite per skeleton unit, as the costume systems size the parts they dress.
constexpr float kPartPixelsPerUnit = 200.0f;
/// The skin whose attachments the costume systems copy for each part.
constexpr std::string_view kTemplateSkin = "default";

engine::Texture2D PartImage(std::string_view spritePath, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const uint32_t look = Hash(Piece(spritePath, 1));
    const uint32_t kind = Hash(Piece(spritePath, 2));
    const auto r = static_cast<uint8_t>(70 + (look & 0x7F));
    const auto g = static_cast<uint8_t>(70 + ((look >> 8) & 0x7F));
    const auto b = static_cast<uint8_t>(70 + ((look >> 16) & 0x7F));
    const int spacing = 4 + static_cast<int>(kind % 5) * 2;
    const int border = std::max(1, std::min(width, height) / 12);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            const bool stripe = ((x + y) / 2) % spacing == 0;
            const float shade = edge ? 0.35f : stripe ? 0.75f : 1.0f;
            p[0] = static_cast<uint8_t>(static_cast<float>(r) * shade);
            p[1] = static_cast<uint8_t>(static_cast<float>(g) * shade);
            p[2] = static_cast<uint8_t>(static_cast<float>(b) * shade);
            p[3] = 255;
        }
    }
    auto texture = engine::Texture2D::FromRgba(width, height, std::move(rgba));
    return texture ? std::move(*texture) : engine::Texture2D(width, height);
}

// Backgrounds.

using Json = nlohmann::ordered_json;

struct LayerSpec {
    const char* type;  // the layer's BG_TYPE name
    const char* suffix;
    float speed;
    float bottom;      // scene units below the background's origin (the origin sits 4.5 above the ground)
    float height;
    int order;
    float shade;       // how bright the layer's colour is
    float waves;       // silhouette bumps per tile (0: a flat band)
    bool gradient;     // darker towards the top (the sky)
};

constexpr float kLayerWidth = 24;
constexpr LayerSpec kLayers[] = {
    {"FAR", "far", 0.9f, -4.5f, 9.0f, 0, 1.0f, 0, true},
    {"MIDDLE", "middle", 0.7f, -4.5f, 4.5f, 1, 0.75f, 3, false},
    {"NEAR", "near", 0.4f, -4.5f, 2.2f, 2, 0.55f, 7, false},
    // The earth under the ground line reaches below the lowest view of a portrait screen (11 scene units under
    // the ground), so the ground never ends in an empty band above the lobby's and the battle's buttons.
    {"TERRAIN", "terrain", 0.0f, -16.5f, 12.0f, 3, 0.4f, 0, false},
    {"TERRAIN_TILE", "edge", 0.0f, -4.75f, 0.3f, 4, 0.25f, 24, false},
};
constexpr int kLayerIndex[] = {4, 3, 2, 1, 0}; // BG_TYPE value of each spec, for the layer's node name

std::string LayerPng(const LayerSpec& spec, uint32_t look) {
    constexpr int W = 192, H = 64;
    const float hue[3] = {static_cast<float>(90 + (look & 0x7F)), static_cast<float>(90 + ((look >> 8) & 0x7F)),
                          static_cast<float>(90 + ((look >> 16) & 0x7F))};
    std::vector<uint8_t> rgba(static_cast<size_t>(W) * H * 4, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float fx = static_cast<float>(x) / W, fy = static_cast<float>(y) / H; // fy 0 at the top
            if (spec.waves > 0) {
                // A silhouette whose top waves: the layer is clear above it.
                const float top = 0.35f + 0.25f * std::sin(fx * spec.waves * 6.2831853f);
                if (fy < top) continue;
            }
            const float gradient = spec.gradient ? 0.6f + 0.4f * fy : 1.0f;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::fmin(255.0f, hue[c] * spec.shade * gradient));
            p[3] = 255;
        }
    }
    auto texture = engine::Texture2D::FromRgba(W, H, std::move(rgba));
    return texture ? texture->EncodeToPNG() : std::string();
}

Json Vec(float x, float y) { return Json::array({x, y}); }

Json SpriteKind(const std::string& texture, const std::string& bundle, float width, float height, int tiles, int order) {
    return Json{{"kind", "SpriteRenderer"}, {"texture", texture}, {"bundle", bundle},
                {"size", Vec(width, height)}, {"pivot", Vec(0.5f, 0)}, {"tiles", tiles},
                {"sortingLayer", "Bg"}, {"sortingOrder", order}};
}

std::string TemplateText(const Json& doc) { return doc.dump(1) + "\n"; }

void AddBackground(const std::string& name, std::vector<ArtFile>& out) {
    const uint32_t look = Hash(name);
    Json layers = Json::object();
    Json children = Json::array();
    for (size_t i = 0; i < std::size(kLayers); ++i) {
        const LayerSpec& spec = kLayers[i];
        const int type = kLayerIndex[i];
        const std::string node = name + "_layer_" + std::to_string(type);
        const std::string texture = "Texture/Bg/" + name + "/" + name + "_" + spec.suffix;
        out.push_back({texture + ".png", LayerPng(spec, look + static_cast<uint32_t>(type) * 977u), name,
                       AssetBundleType::Texture});
        layers[spec.type] = node;
        children.push_back(Json{
            {"name", node},
            {"rect", {{"position", Vec(0, spec.bottom)}, {"size", Vec(0, 0)}}},
            {"components", Json::array({SpriteKind(texture, name, kLayerWidth, spec.height, 5, spec.order),
                                        Json{{"kind", "Parallax"}, {"speed", spec.speed}}})}});
    }
    const Json doc{{"format", 1},
                   {"name", name},
                   {"rect", {{"size", Vec(0, 0)}}},
                   {"components", Json::array({Json{{"kind", "ParallaxBg"}, {"layers", layers}},
                                               Json{{"kind", "StageBg"}, {"renderers", layers}}})},
                   {"children", children}};
    out.push_back({"Prefab/Bg/" + name + "/" + name + ".json", TemplateText(doc), name, AssetBundleType::Prefab});
}

/// A ground strip one tile wide (19.2 scene units), drawn over the backgrounds' terrain.
void AddTile(const std::string& name, std::vector<ArtFile>& out) {
    const LayerSpec strip{"TERRAIN_TILE", "ground", 0, 0, 0.4f, 6, 0.3f, 12, false};
    const std::string texture = "Texture/Tile/" + name + "/" + name;
    out.push_back({texture + ".png", LayerPng(strip, Hash(name)), name, AssetBundleType::Texture});
    const Json doc{{"format", 1},
                   {"name", name},
                   {"rect", {{"size", Vec(0, 0)}}},
                   {"components", Json::array({SpriteKind(texture, name, 19.2f, strip.height, 1, strip.order)})}};
    out.push_back({"Prefab/Tile/" + name + "/" + name + ".json", TemplateText(doc), name, AssetBundleType::Prefab});
}

} // namespace

bool MakeCostumePartArt(const std::filesystem::path& tables, const engine::SkeletonData& humanoid,
                        std::vector<ArtFile>& out, std::string& error) {
    std::vector<VisualCostumeTable_visual_costume_data> rows;
    if (!ReadRows(tables, "VisualCostume", rows, error)) return false;
    const engine::SkinPtr skin = humanoid.FindSkin(kTemplateSkin);
    if (!skin) {
        error = "the dressing skeleton has no \"" + std::string(kTemplateSkin) + "\" skin";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& row : rows) {
        for (const auto& part : row.Parts) {
            const std::string slot(EnumToName(part.SlotType));
            // Emotion faces copy the attachment named after their row; every other part the slot's own.
            const std::string templateName = row.EquipType == COSTUME_EQUIP_TYPE::EMOTION ? row.Name : slot;
            const int slotIndex = humanoid.FindSlotIndex(slot);
            const auto templ = slotIndex < 0 ? nullptr
                                             : std::dynamic_pointer_cast<engine::RegionAttachment>(
                                                   skin->GetAttachment(slotIndex, templateName));
            const std::string bundle = part.GetBundleName();
            if (!templ || bundle.empty() || !engine::BuiltInResources::IsSafeRelativePath(part.VisualSpritePath) ||
                !seen.insert(part.VisualSpritePath).second)
                continue;
            const engine::Texture2D image =
                PartImage(part.VisualSpritePath, static_cast<int>(std::lround(templ->width * kPartPixelsPerUnit)),
                          static_cast<int>(std::lround(templ->height * kPartPixelsPerUnit)));
            out.push_back({part.VisualSpritePath + ".png", image.EncodeToPNG(), bundle, AssetBundleType::Sprite});
        }
    }
    return true;
}

bool MakeBackgroundArt(const std::filesystem::path& tables, std::vector<ArtFile>& out, std::string& error) {
    std::vector<StageTable_StageData> stages;
    std::vector<IdleStageTable_IdleStageData> idles;
    if (!ReadRows(tables, "Stage", stages, error) || !ReadRows(tables, "IdleStage", idles, error)) return false;
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (!name.empty() && engine::BuiltInResources::IsSafeRelativePath(name) && name.find('/') == std::string::npos &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const auto& s : stages) add(s.bg_name);
    for (const auto& s : idles) add(s.bg_name);
    for (const char* fixed : FixedBackgrounds) add(fixed);
    for (const std::string& name : names) AddBackground(name, out);
    AddTile(TileName, out);
    return true;
}

} // namespace pack
