// End to end: the client program itself, headless with its scripted player, against the development server: it
// walks from the title through the tutorial into a stage battle and past its clear; its own screenshots show the
// hero's plate just above the hero, and the server keeps the stage clear.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Texture2D.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using road::kBinary;
using road::kSource;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(const Rgb& o, int slack) const {
        return std::abs(r - o.r) <= slack && std::abs(g - o.g) <= slack && std::abs(b - o.b) <= slack;
    }
    int Key() const { return (r << 16) | (g << 8) | b; }
};

/// The colour of the Image on the node `name` of a window template ("#RRGGBB" or "#RRGGBBAA").
std::optional<Rgb> TemplateColour(const nlohmann::json& node, const std::string& name) {
    if (!node.is_object()) return std::nullopt;
    if (node.value("name", "") == name)
        for (const auto& component : node.value("components", nlohmann::json::array()))
            if (component.value("kind", "") == "Image" && component.contains("color") && component["color"].is_string()) {
                const std::string hex = component["color"];
                if (hex.size() < 7 || hex[0] != '#') return std::nullopt;
                const auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
                return Rgb{channel(1), channel(3), channel(5)};
            }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (auto found = TemplateColour(child, name)) return found;
    return std::nullopt;
}

class Picture {
public:
    explicit Picture(engine::Texture2D texture) : _texture(std::move(texture)) {}
    int Width() const { return _texture.Width(); }
    int Height() const { return _texture.Height(); }
    Rgb At(int x, int y) const {
        const auto p = _texture.Rgba().subspan((static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4);
        return {p[0], p[1], p[2]};
    }

private:
    engine::Texture2D _texture;
};

/// Where a plate's HP bar sits over its actor in one picture: the bar's lowest row and columns, and the first row
/// under it that holds the actor.
struct PlateOverActor {
    int barBottom = -1, left = 0, right = 0;
    int actorTop = -1;
};

/// Finds the widest horizontal run of the HP fill colour (at least `minWidth` pixels: a plate at its template's
/// size, not a few pixels in a corner), then looks down its columns for the actor: the first row with pixels whose
/// colour is rare in that row. The backgrounds are wide flat layers and the bars span the whole plate, so what is
/// rare in a row under a plate is a figure.
std::optional<PlateOverActor> FindPlate(const Picture& picture, const Rgb& fill, int minWidth) {
    PlateOverActor best;
    int bestWidth = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width();) {
            if (!picture.At(x, y).Near(fill, 3)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < picture.Width() && picture.At(end, y).Near(fill, 3)) ++end;
            if (end - x >= std::max(minWidth, bestWidth)) {
                if (end - x > bestWidth || y > best.barBottom) best = {y, x, end, -1};
                bestWidth = end - x;
            }
            x = end;
        }
    }
    if (bestWidth == 0) return std::nullopt;
    for (int y = best.barBottom + 1; y < picture.Height(); ++y) {
        std::map<int, int> counts;
        for (int x = 0; x < picture.Width(); ++x) ++counts[picture.At(x, y).Key()];
        int rare = 0;
        for (int x = best.left; x < best.right; ++x)
            if (counts[picture.At(x, y).Key()] < picture.Width() / 20) ++rare;
        if (rare >= 3) {
            best.actorTop = y;
            break;
        }
    }
    return best;
}

std::string Query(const fs::path& runDir, const std::string& sql) {
    const std::string script = "const D=require('better-sqlite3');const db=new D(process.argv[1],{readonly:true});"
                               "console.log(JSON.stringify(db.prepare(process.argv[2]).all()));";
    const std::string command = "cd '" + (kSource / "devserver").string() + "' && node -e \"" + script + "\" '" +
                                (runDir / "devserver.sqlite").string() + "' \"" + sql + "\" 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

TEST(ClientPlay, TheScriptedPlayerClearsAStageWithPlatesOverTheFightersAndTheServerKeepsTheClear) {
    fs::path tmp;
    std::unique_ptr<DevServer> server;
    const std::string prepared = road::PrepareRoad("client_play_e2e", tmp, server);
    ASSERT_EQ(prepared, "") << prepared;
    const fs::path shots = tmp / "shots";
    fs::create_directories(shots);
    {
        test_support::Child client({(kBinary / "client").string(), "--autoplay", "--screenshot-dir", shots.string(),
                                    "--data-dir", (tmp / "data").string(), "--resources", (tmp / "res").string()},
                                   tmp, tmp / "client.out");
        ASSERT_TRUE(client.Started());
        const bool cleared = client.WaitForOutput("player: closes the stage clear popup", 300s);
        // One more picture's time, then a clean stop (the client writes what it holds and ends by itself).
        std::this_thread::sleep_for(3500ms);
        client.Signal(SIGTERM);
        EXPECT_EQ(client.Wait(30s), std::optional<int>(0)) << client.Output();
        ASSERT_TRUE(cleared) << client.Output();
        const std::string out = client.Output();
        // The first battle is the one the tutorial points the player at.
        EXPECT_NE(out.find("player: taps what the tutorial points at"), std::string::npos) << out;
    }

    // The server holds the first stage's clear.
    const std::string clears = Query(server->RunDir(), "SELECT attr_idx FROM stage_clear");
    EXPECT_NE(clears.find("{\"attr_idx\":1}"), std::string::npos) << clears;

    const auto hud = nlohmann::json::parse(road::ReadFile(kSource / "content/ui/battle/UiPlayerHud.json"));
    const std::optional<Rgb> fill = TemplateColour(hud, "fillHp");
    ASSERT_TRUE(fill);
    // The HP bar of the hero's plate is 120 wide in the template (the canvas is 720 wide on a 1080 picture): its
    // fill, with some HP lost, stays wider than 40 pixels.
    int withPlate = 0;
    std::string seen;
    // In the order they were taken (the names carry the second).
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(shots)) pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    for (const fs::path& path : pictures) {
        auto texture = engine::Texture2D::DecodePng(road::ReadFile(path), path.string());
        ASSERT_TRUE(texture) << path;
        const Picture picture(std::move(*texture));
        const std::optional<PlateOverActor> plate = FindPlate(picture, *fill, 40);
        if (!plate) continue;
        // The client's own pictures of the battle are kept with the other pictures of the build.
        if (++withPlate == 1) {
            const fs::path kept = kBinary / "screenshots" / "client_play";
            fs::create_directories(kept);
            fs::copy_file(path, kept / "battle.png", fs::copy_options::overwrite_existing);
        }
        seen += path.filename().string() + ": bar to row " + std::to_string(plate->barBottom) + " at " +
                std::to_string(plate->left) + ".." + std::to_string(plate->right) + ", actor from row " +
                std::to_string(plate->actorTop) + "\n";
        // The plate hangs just above the head: the figure starts within a few rows of its lowest bar.
        const int gap = plate->actorTop - plate->barBottom;
        EXPECT_GT(plate->actorTop, 0) << seen;
        EXPECT_GT(gap, 0) << seen;
        EXPECT_LE(gap, 64) << seen;
    }
    EXPECT_GT(withPlate, 0) << "no picture shows the hero's plate";
    server.reset();
    std::error_code ec;
    fs::remove_all(tmp, ec);
}

} // namespace
