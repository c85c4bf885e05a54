// The 500-widget list window drawn by the window benchmark and the window picture test, with its sprites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SpriteSource.h"
#include "engine/ui/DrawList.h"

namespace list_window {

/// A list window at the portrait reference resolution: backdrop, panel, header, tab bar, and a clipped scroll view
/// of item rows (frame, icon, name, count, button), `widgets` widgets in all; `tutorialMask` darkens everything
/// but the first row through a soft mask.
inline engine::DrawList Build(int widgets, bool tutorialMask) {
    using namespace engine;
    DrawList l;
    l.AddRect({0, 0, 1080, 1920}, {0, 0, 0, 0.5f});
    l.AddImage({40, 160, 1000, 1600}, "panel_bg", Color::White());
    l.AddText({40, 170, 1000, 90}, "인벤토리", 48, Color::White(), true, TextAlignment::MIDDLE_CENTER);
    int used = 3;
    for (int t = 0; t < 5; ++t, used += 2) {
        l.AddImage({60.0f + t * 192, 270, 180, 80}, t == 0 ? "tab_on" : "tab_off", Color::White());
        l.AddText({60.0f + t * 192, 270, 180, 80}, "탭 " + std::to_string(t + 1), 32, Color::White(), false,
                  TextAlignment::MIDDLE_CENTER);
    }
    l.PushClip({60, 370, 960, 1360});
    for (int row = 0; used + 5 <= widgets; ++row, used += 5) {
        float y = 370.0f + row * 140;
        l.AddImage({60, y, 960, 130}, "slot_frame", Color::White());
        l.AddImage({75, y + 10, 110, 110}, "item_icon_" + std::to_string(row % 12), Color::White());
        l.AddText({200, y + 15, 500, 50}, "강화석 " + std::to_string(row + 1) + "단계", 36, Color::White(), true,
                  TextAlignment::MIDDLE_LEFT);
        l.AddText({200, y + 70, 500, 40}, "보유 " + std::to_string(row * 7 % 100), 28, {0.8f, 0.8f, 0.6f, 1},
                  false, TextAlignment::MIDDLE_LEFT);
        l.AddImage({780, y + 25, 220, 80}, "btn_common", Color::White());
    }
    l.PopClip();
    if (tutorialMask) {
        l.PushClip({60, 370, 960, 130}, ClipKind::SOFT_MASK, 24);
        l.AddRect({0, 0, 1080, 1920}, {0, 0, 0, 0.7f});
        l.PopClip();
    }
    return l;
}

/// The window's real textures: three 64x64 gradients with per-pixel alpha; the tabs and icons stay placeholders.
inline void AddSprites(engine::MemorySpriteSource& s) {
    for (const char* name : {"panel_bg", "slot_frame", "btn_common"}) {
        std::vector<uint8_t> px(64 * 64 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 90, px[i + 1] = 70, px[i + 2] = static_cast<uint8_t>(i / 64), px[i + 3] = 230;
        }
        s.Add(name, 64, 64, std::move(px));
    }
}

} // namespace list_window
