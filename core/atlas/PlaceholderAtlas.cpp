// Collecting the content's sprite names and drawing placeholder pages for them.
#include "core/atlas/PlaceholderAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "core/atlas/AtlasManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

/// Adds every "<Atlas>/<sprite>" string found in a template tree.
void ScanTemplate(const nlohmann::json& node, SpriteNameSet& out) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        const size_t slash = text.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return;
        if (text.find('/', slash + 1) != std::string::npos) return;
        const std::string atlas = text.substr(0, slash);
        if (AtlasManager::ParseAtlasName(atlas)) out[atlas].insert(text.substr(slash + 1));
        return;
    }
    if (node.is_array() || node.is_object())
        for (const auto& child : node) ScanTemplate(child, out);
}

void ScanTemplates(const fs::path& folder, SpriteNameSet& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string text;
        if (!engine::ReadWholeFile(entry.path(), text)) continue;
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_discarded()) ScanTemplate(doc, out);
    }
}

void ScanTables(const fs::path& folder, SpriteNameSet& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().c_str())) continue;
        for (pugi::xml_node row : doc.child("rows").children("row")) {
            const std::string atlas = row.child_value("atlas_name");
            const std::string icon = row.child_value("icon_name");
            if (!atlas.empty() && !icon.empty() && AtlasManager::ParseAtlasName(atlas)) out[atlas].insert(icon);
        }
    }
}

void ScanCodeNames(const fs::path& file, SpriteNameSet& out) {
    std::string text;
    if (!engine::ReadWholeFile(file, text)) return;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("placeholder sprites: not a JSON object: " + file.string());
        return;
    }
    for (const auto& [atlas, names] : doc.items()) {
        if (!names.is_array()) continue;
        for (const auto& name : names)
            if (name.is_string()) out[atlas].insert(name.get<std::string>());
    }
}

uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

engine::Color32 Shade(engine::Color32 c, float f) {
    const auto k = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
    return {k(c.r), k(c.g), k(c.b), c.a};
}

/// The frame colours of the six grades, common to rare to mythic.
engine::Color32 GradeColour(int grade) {
    static constexpr engine::Color32 kGrades[] = {
        {170, 170, 170, 255}, {90, 190, 90, 255}, {70, 140, 230, 255},
        {170, 90, 220, 255},  {240, 170, 40, 255}, {230, 70, 70, 255},
    };
    return kGrades[std::clamp(grade, 1, 6) - 1];
}

/// A damage-font digit ("damage_<set><digit>"): a seven-segment figure in the colour of its set (guard, normal,
/// mana, critical, health) on a clear cell, so numbers read as numbers in the pictures.
bool DrawDamageDigit(engine::Texture2D& page, int left, int top, const std::string& name) {
    constexpr std::string_view prefix = "damage_";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    const int code = std::atoi(name.c_str() + prefix.size());
    if (code < 0 || code > 49) return false;
    static constexpr engine::Color32 kSets[] = {
        {190, 200, 215, 255}, {255, 240, 200, 255}, {90, 160, 255, 255}, {255, 120, 40, 255}, {90, 230, 110, 255}};
    // Segments a..g of each digit.
    static constexpr uint8_t kDigits[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const engine::Color32 colour = kSets[code / 10];
    const uint8_t segments = kDigits[code % 10];
    const int n = PlaceholderAtlases::CellSize;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) page.SetPixel(left + x, top + y, {0, 0, 0, 0});
    const int x0 = n / 4, x1 = n * 3 / 4, y0 = n / 8, y1 = n / 2, y2 = n * 7 / 8, w = n / 9;
    const auto bar = [&](int ax, int ay, int bx, int by) {
        for (int y = std::min(ay, by) - w / 2; y <= std::max(ay, by) + w / 2; ++y)
            for (int x = std::min(ax, bx) - w / 2; x <= std::max(ax, bx) + w / 2; ++x)
                page.SetPixel(left + x, top + y, x == std::min(ax, bx) - w / 2 || y == std::min(ay, by) - w / 2
                                                     ? Shade(colour, 0.45f) : colour);
    };
    if (segments & 0x01) bar(x0, y0, x1, y0);
    if (segments & 0x02) bar(x1, y0, x1, y1);
    if (segments & 0x04) bar(x1, y1, x1, y2);
    if (segments & 0x08) bar(x0, y2, x1, y2);
    if (segments & 0x10) bar(x0, y1, x0, y2);
    if (segments & 0x20) bar(x0, y0, x0, y1);
    if (segments & 0x40) bar(x0, y1, x1, y1);
    return true;
}

void DrawCell(engine::Texture2D& page, int left, int top, const std::string& name) {
    if (DrawDamageDigit(page, left, top, name)) return;
    const int n = PlaceholderAtlases::CellSize;
    const auto put = [&](int x, int y, engine::Color32 c) { page.SetPixel(left + x, top + y, c); };
    if (name.rfind("grade_", 0) == 0) {
        const engine::Color32 edge = GradeColour(std::atoi(name.c_str() + 6));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int d = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
                put(x, y, d < 10 ? (d < 3 ? Shade(edge, 0.6f) : edge) : engine::Color32{40, 44, 54, 255});
            }
        return;
    }
    if (name == "empty") {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) put(x, y, {30, 33, 40, 160});
        return;
    }
    const uint32_t h = Hash(name);
    const auto channel = [h](int shift) { return static_cast<uint8_t>(90 + ((h >> shift) & 0xFF) * 140 / 255); };
    const engine::Color32 fill{channel(0), channel(8), channel(16), 255};
    const float r = n * 0.42f, c = (n - 1) / 2.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x - c, y - c);
            if (d > r) continue;
            // A ring, a lit upper half and a darker lower half, so a badge reads as a round icon.
            engine::Color32 colour = d > r - 6 ? engine::Color32{250, 250, 250, 255}
                                               : (y < c ? Shade(fill, 1.15f) : Shade(fill, 0.85f));
            put(x, y, colour);
        }
}

} // namespace

SpriteNameSet PlaceholderAtlases::CollectSpriteNames(const fs::path& content) {
    SpriteNameSet names;
    ScanCodeNames(content / "Texture" / "PlaceholderSprites.json", names);
    ScanTables(content / "tables", names);
    ScanTemplates(content / "ui", names);
    ScanTemplates(content / "Prefab", names);
    return names;
}

PlaceholderAtlas PlaceholderAtlases::Make(std::string_view atlasName, const std::set<std::string>& spriteNames) {
    PlaceholderAtlas atlas;
    atlas.name = std::string(atlasName);
    atlas.pageName = atlas.name + "_0.png";
    const int count = std::max<int>(1, static_cast<int>(spriteNames.size()));
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    atlas.page = engine::Texture2D(columns * CellSize, rows * CellSize);
    nlohmann::ordered_json index;
    index["name"] = atlas.name;
    index["pages"] = nlohmann::ordered_json::array({atlas.pageName});
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    int i = 0;
    for (const std::string& name : spriteNames) {
        const int x = (i % columns) * CellSize, y = (i / columns) * CellSize;
        DrawCell(atlas.page, x, y, name);
        sprites.push_back({{"name", name}, {"page", 0}, {"x", x}, {"y", y}, {"w", CellSize}, {"h", CellSize}});
        ++i;
    }
    index["sprites"] = std::move(sprites);
    atlas.index = index.dump(1);
    return atlas;
}
