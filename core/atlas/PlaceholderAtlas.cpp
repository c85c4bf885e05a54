// Collecting the content's sprite names and drawing placeholder pages for them.
#include "core/atlas/PlaceholderAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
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
    // A string counts only with exactly one slash and text on both sides: "Item/potion" passes,
    // while "/potion", "Item/" and "a/b/c" do not. ParseAtlasName then drops ordinary text that
    // happens to have that form.
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        const size_t slash = text.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return;
        if (text.find('/', slash + 1) != std::string::npos) return;
        const std::string atlas = text.substr(0, slash);
        if (AtlasManager::ParseAtlasName(atlas)) out[atlas].insert(text.substr(slash + 1));
        return;
    }
    // Iterating a JSON object this way visits its values, so member names are not taken for sprite
    // names. Numbers, booleans and nulls end the recursion.
    if (node.is_array() || node.is_object())
        for (const auto& child : node) ScanTemplate(child, out);
}

// Walks the folder with its subfolders. A missing folder adds nothing and is no error.
void ScanTemplates(const fs::path& folder, SpriteNameSet& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string text;
        if (!engine::ReadWholeFile(entry.path(), text)) continue;
        // With exceptions switched off, a syntax error yields a discarded value, so a broken file
        // is passed over and the scan goes on.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_discarded()) ScanTemplate(doc, out);
    }
}

// Unlike ScanTemplates, this looks at the folder's own files and does not descend into subfolders.
void ScanTables(const fs::path& folder, SpriteNameSet& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().c_str())) continue;
        for (pugi::xml_node row : doc.child("rows").children("row")) {
            // child_value gives an empty string for a missing element, so a row lacking either
            // name fails the test below.
            const std::string atlas = row.child_value("atlas_name");
            const std::string icon = row.child_value("icon_name");
            if (!atlas.empty() && !icon.empty() && AtlasManager::ParseAtlasName(atlas)) out[atlas].insert(icon);
        }
    }
}

// Expects an object that maps each atlas name to an array of sprite names. An unreadable file is
// passed over silently, while one that is not a JSON object is logged.
void ScanCodeNames(const fs::path& file, SpriteNameSet& out) {
    std::string text;
    if (!engine::ReadWholeFile(file, text)) return;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("placeholder sprites: not a JSON object: " + file.string());
        return;
    }
    // The atlas names are taken as written, without the ParseAtlasName check of the other scans.
    // Values that are not arrays and entries that are not strings are skipped.
    for (const auto& [atlas, names] : doc.items()) {
        if (!names.is_array()) continue;
        for (const auto& name : names)
            if (name.is_string()) out[atlas].insert(name.get<std::string>());
    }
}

// A fixed hash, so a name gets the same tint or badge colour on every run.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Factors above 1 are used for highlights, so the clamp must come before the cast: 240 * 1.15 is
// 276, which becomes 255. Converting an out-of-range float to uint8_t would be undefined. Alpha is
// left as it was.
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
    // Grades outside 1..6 take the nearest end, so 0, which atoi gives for text without a number,
    // uses the first colour and 9 the last.
    return kGrades[std::clamp(grade, 1, 6) - 1];
}

/// A damage-font digit ("damage_<set><digit>"): a seven-segment figure in the colour of its set (guard, normal,
/// mana, critical, health) on a clear cell, so numbers read as numbers in the pictures.
bool DrawDamageDigit(engine::Texture2D& page, int left, int top, const std::string& name) {
    constexpr std::string_view prefix = "damage_";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    // The tens select the set and the units the figure: 37 is figure 7 in the fourth colour, and a
    // bare 5 is figure 5 in the first. Five sets of ten figures give the upper limit of 49.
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
    // x0 and x1 are the left and right bar lines, y0, y1 and y2 the top, middle and bottom ones,
    // and w the thickness. A cell of 128, for example, gives 32 and 96, then 16, 64 and 112, with
    // w 14.
    const int x0 = n / 4, x1 = n * 3 / 4, y0 = n / 8, y1 = n / 2, y2 = n * 7 / 8, w = n / 9;
    // Each bar runs w / 2 past both ends, so bars that meet at a corner overlap and leave no gap.
    // Its leftmost column and top row are darkened. The end points may come in either order.
    const auto bar = [&](int ax, int ay, int bx, int by) {
        for (int y = std::min(ay, by) - w / 2; y <= std::max(ay, by) + w / 2; ++y)
            for (int x = std::min(ax, bx) - w / 2; x <= std::max(ax, bx) + w / 2; ++x)
                page.SetPixel(left + x, top + y, x == std::min(ax, bx) - w / 2 || y == std::min(ay, by) - w / 2
                                                     ? Shade(colour, 0.45f) : colour);
    };
    // From the lowest bit up: top, upper right, lower right, bottom, lower left, upper left,
    // middle. Where bars overlap, the later one overwrites the earlier.
    if (segments & 0x01) bar(x0, y0, x1, y0);
    if (segments & 0x02) bar(x1, y0, x1, y1);
    if (segments & 0x04) bar(x1, y1, x1, y2);
    if (segments & 0x08) bar(x0, y2, x1, y2);
    if (segments & 0x10) bar(x0, y1, x0, y2);
    if (segments & 0x20) bar(x0, y0, x0, y1);
    if (segments & 0x40) bar(x0, y1, x1, y1);
    return true;
}

/// A cell being drawn: shapes in cell pixels (0..CellSize, y down), each filled with an outline of its own colour
/// darkened, so a shape reads on any background.
class Cell {
public:
    // Keeps a reference to the page, which must outlive the cell. Left and top are the cell's
    // corner on the page, and Put adds them to each position.
    Cell(engine::Texture2D& page, int left, int top) : _page(page), _left(left), _top(top) {}

    void Clear() {
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) Put(x, y, {0, 0, 0, 0});
    }
    /// Fills what `inside` takes in, its rim (the pixels within `rim` of the outside) darker.
    template <class Inside> void Shape(engine::Color32 colour, Inside inside, int rim = 4) {
        // The loops stop at the cell's borders, so a shape may reach beyond them without painting
        // a neighbouring cell. Shapes replace pixels and do not blend, so the order of calls
        // decides what lies on top.
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) {
                // Tests pixel centres, hence the half-pixel offset.
                if (!inside(x + 0.5f, y + 0.5f)) continue;
                // A pixel belongs to the rim when the point `rim` pixels away in one of four
                // directions is outside. For a box starting at x 10 with rim 4, pixel 13 looks at
                // 9.5 and is dark, while pixel 14 looks at 10.5 and is not. A rim of 0 tests the
                // pixel itself, so no outline appears.
                const bool edge = !inside(x + 0.5f - rim, y + 0.5f) || !inside(x + 0.5f + rim, y + 0.5f) ||
                                  !inside(x + 0.5f, y + 0.5f - rim) || !inside(x + 0.5f, y + 0.5f + rim);
                Put(x, y, edge ? Shade(colour, 0.55f) : colour);
            }
    }
    void Circle(float cx, float cy, float r, engine::Color32 colour, int rim = 4) {
        Shape(colour, [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; }, rim);
    }
    void Box(float x0, float y0, float x1, float y1, float radius, engine::Color32 colour, int rim = 4) {
        Shape(colour, [=](float x, float y) { return InRoundRect(x, y, x0, y0, x1, y1, radius); }, rim);
    }
    /// A polygon of points in cell pixels (even-odd rule).
    void Polygon(const std::vector<std::pair<float, float>>& p, engine::Color32 colour, int rim = 4) {
        // Each edge crossed by a ray running right from the point flips the result, so an odd
        // number of crossings means inside. Capturing the points by reference works because Shape
        // finishes before this call returns.
        Shape(colour, [&p](float x, float y) {
            bool in = false;
            // j starts at the last point, which closes the outline without repeating the first.
            // The test on y passes only when the edge's ends lie on different sides of the ray, so
            // horizontal edges are skipped and the division below cannot be by zero.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i].second > y) != (p[j].second > y) &&
                    x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
                    in = !in;
            return in;
        }, rim);
    }

    static constexpr int kN = PlaceholderAtlases::CellSize;

private:
    static bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // Clamping finds the nearest point of the rectangle shrunk by r on each side; being within
        // r of it rounds the corners. Both sides must be at least 2 * r long, because std::clamp
        // needs its lower bound not above its upper. A radius of 0 gives square corners.
        const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return std::hypot(x - cx, y - cy) <= r;
    }
    void Put(int x, int y, engine::Color32 c) { _page.SetPixel(_left + x, _top + y, c); }
    engine::Texture2D& _page;
    int _left, _top;
};

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

/// The currencies and points: a coin, a gem, a star or a plus in their own colours.
bool DrawCurrency(Cell& cell, std::string_view name) {
    constexpr float n = Cell::kN, c = n / 2;
    // Ten points, 36 degrees apart, alternate between the outer and inner radius. The start at
    // minus a quarter turn puts the first tip at the top, as y grows downwards. The centre sits 4
    // pixels low because the lower tips reach less far from it than the top one.
    const auto star = [&](engine::Color32 colour) {
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 5 - 3.14159265f / 2;
            const float r = i % 2 == 0 ? n * 0.44f : n * 0.19f;
            points.emplace_back(c + r * std::cos(a), c + 4 + r * std::sin(a));
        }
        cell.Polygon(points, colour);
    };
    // Three layers from back to front: the disc, a lighter inner disc and a dark upright bar. The
    // order matters, since each covers part of the one before.
    if (name == "gold" || name == "quorel") {
        const engine::Color32 metal = name == "gold" ? engine::Color32{240, 190, 60, 255} : engine::Color32{70, 190, 170, 255};
        cell.Circle(c, c, n * 0.42f, metal, 6);
        cell.Circle(c, c, n * 0.24f, Shade(metal, 1.15f), 4);
        cell.Box(c - 7, c - 16, c + 7, c + 16, 3, Shade(metal, 0.7f), 2);
    } else if (name == "diamond") {
        cell.Polygon({{c, 12}, {n - 14, c - 10}, {c, n - 10}, {14, c - 10}}, {110, 210, 250, 255}, 5);
        cell.Polygon({{c, 24}, {n - 34, c - 10}, {c, c + 14}, {34, c - 10}}, {190, 240, 255, 255}, 2);
    } else if (name == "exp") {
        star({120, 220, 100, 255});
    } else if (name == "skill_point") {
        star({180, 120, 240, 255});
    } else if (name == "stat") {
        cell.Polygon({{c - 14, 16}, {c + 14, 16}, {c + 14, c - 14}, {n - 16, c - 14}, {n - 16, c + 14}, {c + 14, c + 14},
                      {c + 14, n - 16}, {c - 14, n - 16}, {c - 14, c + 14}, {16, c + 14}, {16, c - 14}, {c - 14, c - 14}},
                     {250, 150, 60, 255});
    } else {
        // Names are compared whole here, and nothing has been drawn at this point, so the next
        // drawing function starts from a clear cell.
        return false;
    }
    return true;
}

/// A lobby tab: a tab shape, lit when it is the open one, with the glyph of what it leads to.
bool DrawTab(Cell& cell, std::string_view name) {
    // Matches the text anywhere in the name and in whatever atlas. As this runs before DrawHeld,
    // an equipment or item icon with "tab" in its name is drawn as a tab too.
    if (!Has(name, "tab")) return false;
    constexpr float n = Cell::kN, c = n / 2;
    const bool on = Has(name, "_on");
    // The box ends 30 pixels below the cell, so its lower corners and bottom rim are cut off and
    // the tab stands open at its foot.
    cell.Box(4, 14, n - 4, n + 30, 22, on ? engine::Color32{235, 175, 80, 255} : engine::Color32{88, 98, 120, 255}, 4);
    const engine::Color32 glyph = on ? engine::Color32{255, 245, 220, 255} : engine::Color32{190, 198, 214, 255};
    // The glyph is centred 8 pixels below the middle, since the tab begins only at y 14.
    const float gy = c + 8;
    // The first match wins. A tab name with none of these words keeps the plain shape and still
    // counts as drawn.
    if (Has(name, "town")) {
        cell.Polygon({{c - 30, gy - 4}, {c, gy - 32}, {c + 30, gy - 4}}, glyph, 3);
        cell.Box(c - 22, gy - 6, c + 22, gy + 28, 2, glyph, 3);
    } else if (Has(name, "explore")) {
        cell.Circle(c, gy, 30, glyph, 3);
        cell.Polygon({{c, gy - 24}, {c + 9, gy}, {c, gy + 24}, {c - 9, gy}}, Shade(glyph, 0.6f), 2);
    } else if (Has(name, "stage")) {
        cell.Box(c - 24, gy - 32, c - 17, gy + 30, 1, glyph, 2);
        cell.Polygon({{c - 17, gy - 32}, {c + 28, gy - 18}, {c - 17, gy - 2}}, glyph, 3);
    } else if (Has(name, "character")) {
        cell.Circle(c, gy - 16, 14, glyph, 3);
        cell.Box(c - 24, gy + 2, c + 24, gy + 30, 12, glyph, 3);
    } else if (Has(name, "chat")) {
        cell.Box(c - 32, gy - 26, c + 32, gy + 14, 12, glyph, 3);
        cell.Polygon({{c - 14, gy + 12}, {c - 20, gy + 30}, {c + 2, gy + 12}}, glyph, 2);
    }
    return true;
}

/// An icon of something a player holds (equipment, costumes, items, skills, cards, guild marks): a tile in the
/// colour of its kind, a little lighter or darker per name, with the kind's glyph.
bool DrawHeld(Cell& cell, std::string_view atlas, std::string_view name) {
    constexpr float n = Cell::kN, c = n / 2;
    // One of the branches must set the colour before it is used; another atlas returns false
    // before anything is drawn, which leaves the clear cell to the badge in DrawCell.
    engine::Color32 tile;
    if (atlas == "EquipmentIcon") tile = {80, 120, 170, 255};
    else if (atlas == "CostumeIcon") tile = {190, 90, 140, 255};
    else if (atlas == "Item") tile = {190, 140, 60, 255};
    else if (atlas == "SkillIcon") tile = {120, 90, 190, 255};
    else if (atlas == "MonsterCardIcon") tile = {150, 100, 70, 255};
    else if (atlas == "GuildMark") tile = {70, 140, 90, 255};
    else if (atlas == "BuffIcon") tile = {60, 150, 150, 255};
    else return false;
    // The remainder 0..30 gives a factor of 0.85 to 1.15, so icons of one kind differ slightly but
    // keep their common hue.
    tile = Shade(tile, 0.85f + static_cast<float>(Hash(name) % 31) / 100.0f);
    const engine::Color32 glyph{245, 240, 228, 255};
    // Comes before the tile is painted, so a potion in any of these atlases stands on a clear
    // background.
    if (Has(name, "potion")) {
        // The potions fill the cell as round flasks: red for health, blue for mana.
        const engine::Color32 liquid = Has(name, "1100") ? engine::Color32{70, 120, 230, 255} : engine::Color32{220, 60, 70, 255};
        cell.Box(c - 12, 10, c + 12, 40, 4, {200, 200, 210, 255}, 3);
        cell.Circle(c, c + 16, n * 0.38f, liquid, 5);
        cell.Circle(c - 14, c + 4, 9, Shade(liquid, 1.4f), 0);
        return true;
    }
    cell.Box(6, 6, n - 6, n - 6, 18, tile, 5);
    // EquipmentIcon, CostumeIcon, SkillIcon, MonsterCardIcon and GuildMark have one glyph each,
    // whatever the sprite's name. Only Item and BuffIcon get as far as the name tests for box,
    // scroll and ticket, and end with the hexagon when none fits.
    if (atlas == "EquipmentIcon") {
        cell.Polygon({{n - 30, 16}, {n - 16, 16}, {n - 16, 30}, {52, n - 40}, {40, n - 52}}, glyph, 3);
        cell.Polygon({{26, n - 62}, {62, n - 26}, {54, n - 18}, {18, n - 54}}, glyph, 3);
        cell.Circle(26, n - 26, 9, glyph, 3);
    } else if (atlas == "CostumeIcon") {
        cell.Polygon({{c - 20, 26}, {c + 20, 26}, {n - 20, 44}, {n - 30, 60}, {c + 22, 52}, {c + 22, n - 22},
                      {c - 22, n - 22}, {c - 22, 52}, {30, 60}, {20, 44}},
                     glyph, 3);
    } else if (atlas == "SkillIcon") {
        cell.Polygon({{c + 12, 18}, {c - 26, c + 6}, {c - 2, c + 6}, {c - 12, n - 18}, {c + 26, c - 6}, {c + 2, c - 6}},
                     glyph, 3);
    } else if (atlas == "MonsterCardIcon") {
        cell.Box(30, 18, n - 30, n - 18, 6, glyph, 3);
        // Painted in the tile's colour, the disc looks like a hole in the card.
        cell.Circle(c, c - 6, 16, tile, 3);
    } else if (atlas == "GuildMark") {
        cell.Polygon({{30, 24}, {n - 30, 24}, {n - 30, c + 6}, {c, n - 20}, {30, c + 6}}, glyph, 3);
    } else if (Has(name, "box")) {
        cell.Box(26, 34, n - 26, n - 24, 4, glyph, 3);
        cell.Box(c - 8, 34, c + 8, n - 24, 0, Shade(tile, 0.8f), 2);
    } else if (Has(name, "scroll")) {
        cell.Box(34, 30, n - 34, n - 30, 2, glyph, 3);
        cell.Box(26, 22, n - 26, 36, 7, Shade(glyph, 0.8f), 2);
        cell.Box(26, n - 36, n - 26, n - 22, 7, Shade(glyph, 0.8f), 2);
    } else if (Has(name, "ticket")) {
        cell.Polygon({{20, 40}, {n - 20, 40}, {n - 20, c - 8}, {n - 30, c}, {n - 20, c + 8}, {n - 20, n - 40},
                      {20, n - 40}, {20, c + 8}, {30, c}, {20, c - 8}},
                     glyph, 3);
    } else {
        cell.Polygon({{c, 22}, {n - 28, 44}, {n - 28, n - 44}, {c, n - 22}, {28, n - 44}, {28, 44}}, glyph, 3);
    }
    return true;
}

// Tries the special names first, then the drawn glyphs, and falls back to a coloured badge, so
// every name gets a picture. Damage digits, grade frames and the empty slot write each pixel of
// the cell themselves and return before the Cell is made.
void DrawCell(engine::Texture2D& page, int left, int top, std::string_view atlas, const std::string& name) {
    if (DrawDamageDigit(page, left, top, name)) return;
    const int n = PlaceholderAtlases::CellSize;
    const auto put = [&](int x, int y, engine::Color32 c) { page.SetPixel(left + x, top + y, c); };
    if (name.rfind("grade_", 0) == 0) {
        const engine::Color32 edge = GradeColour(std::atoi(name.c_str() + 6));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance in pixels to the nearest side: 0..2 is the dark outer line, 3..9 the
                // grade's colour and 10 upwards the dark inside.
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
    Cell cell(page, left, top);
    // The shapes and the badge leave the pixels outside them alone, so without this those would
    // keep whatever the page held.
    cell.Clear();
    // The calls stop at the first that returns true. Each returns false only before it has drawn
    // anything, so the order sets priority without leaving half-drawn glyphs.
    if (DrawCurrency(cell, name) || DrawTab(cell, name) || DrawHeld(cell, atlas, name)) return;
    const uint32_t h = Hash(name);
    // Maps one byte of the hash to 90..230, which avoids very dark badges. The multiplication has
    // to come first, since in integers a byte below 255 divided by 255 is 0.
    const auto channel = [h](int shift) { return static_cast<uint8_t>(90 + ((h >> shift) & 0xFF) * 140 / 255); };
    const engine::Color32 fill{channel(0), channel(8), channel(16), 255};
    // Here pixels are measured at their index, not at their centre, so the middle is (n - 1) / 2
    // to keep the disc symmetrical.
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

// The scans only add to the shared set, so their order does not change which names are collected.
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
    // An empty name list still gets a page of one cell; a count of 0 would make columns 0 and
    // divide by zero below.
    const int count = std::max<int>(1, static_cast<int>(spriteNames.size()));
    // The smallest near-square grid: 5 names give the root 2.24, so 3 columns, and (5 + 2) / 3 = 2
    // rows with one cell unused.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    atlas.page = engine::Texture2D(columns * CellSize, rows * CellSize);
    // The ordered type writes keys in the order they are added, so the same names give the same
    // text.
    nlohmann::ordered_json index;
    index["name"] = atlas.name;
    index["pages"] = nlohmann::ordered_json::array({atlas.pageName});
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    int i = 0;
    for (const std::string& name : spriteNames) {
        // Cells fill row by row: with 3 columns, i 4 lands in column 1 of row 1. The set iterates
        // in sorted order, so a new name can move those after it, and the page and index must come
        // from the same call.
        const int x = (i % columns) * CellSize, y = (i / columns) * CellSize;
        DrawCell(atlas.page, x, y, atlas.name, name);
        // Page 0 is the position in the "pages" array above, which holds a single page name.
        sprites.push_back({{"name", name}, {"page", 0}, {"x", x}, {"y", y}, {"w", CellSize}, {"h", CellSize}});
        ++i;
    }
    index["sprites"] = std::move(sprites);
    atlas.index = index.dump(1);
    return atlas;
}
