// A chat list of 2,000 lines (messages of both sides, guild notices, join requests): opening it, a scroll frame,
// and a new line arriving while it is scrolled, beside a frame of the 500-widget window (layout and draw list),
// with the 16 ms a frame may take at 60 frames a second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "engine/assets/BuiltInResources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiSystem.h"
#include "player/UserManager.h"
#include "player/chat/ChatInfo.h"
#include "screens/chat/ChatKinds.h"
#include "screens/chat/UiChatCellController.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/widgets/ListComponentKinds.h"
#include "ui/widgets/SharedWidgetKinds.h"

namespace {

using Clock = std::chrono::steady_clock;
// Lines loaded before anything but the opening is timed; main makes further ones for the arrival
// test.
constexpr int kLines = 2000;
constexpr float kStep = 97;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Mean and 95th percentile of one series, in milliseconds.
struct Figures {
    double meanMs = 0;
    double p95Ms = 0;
};

// Takes a copy to sort, so the caller's samples keep their order. The percentile is the element at
// size * 95 / 100: index 950 of 1000, and index 19 of 20, which is the largest. An empty vector
// would divide by zero.
Figures Summarise(std::vector<double> ms) {
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    return {mean, ms[ms.size() * 95 / 100]};
}

/// The lines, kept as the chat state keeps them: owned elsewhere, only pointed at by the list.
std::deque<ChatInfo> MakeLines(int count) {
    // A deque, because emplace_back at its end leaves references to earlier elements valid, which
    // a growing vector would not.
    std::deque<ChatInfo> lines;
    for (int i = 0; i < count; ++i) {
        ChatInfo& line = lines.emplace_back();
        line.SequnceId = static_cast<uint64_t>(i + 1);
        line.NickName = "이웃" + std::to_string(i % 37);
        line.ChatCategory = i % 5 == 0 ? CHAT_CATEGORY::GUILD : CHAT_CATEGORY::USER;
        line.ChatCommunityType = i % 11 == 0 ? CHAT_COMMUNITY_TYPE::GUILD_JOIN : i % 23 == 0 ? CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION
                                                                                              : CHAT_COMMUNITY_TYPE::CHATTING;
        // The cycles of 3, 4, 5, 11, 23 and 37 share no factor, so side, category, length and
        // nickname keep meeting in new combinations instead of one short pattern.
        line.IsMine = i % 4 == 0;
        // One line in three is short and the others are long with markup, so the list has to cope
        // with rows of different heights.
        line.ChatText = i % 3 == 0 ? "짧은 말 " + std::to_string(i)
                                   : "조금 긴 말은 칸을 넘으면 줄을 바꾸고 칸이 그만큼 길어집니다 <b>" + std::to_string(i) + "</b>";
    }
    return lines;
}

// Builds the chat tab from its real template under a canvas and leaves list ready to be filled.
// Any failure ends the process, so main can use list without a null check.
struct ChatList {
    // The first member, so it exists before the constructor body creates scene objects and is
    // destroyed last.
    engine::testing::TestDriver driver;
    UiChatCellController* list = nullptr;

    ChatList() {
        engine::ScreenSize::Set(1080, 1920);
        UserManager::CreateInstance(); // the cells ask whose line each is
        // All kinds are registered before the template is read and instantiated below; a new kind
        // belongs in this group.
        RegisterUiComponentKinds();
        RegisterListComponentKinds();
        RegisterSharedWidgetKinds();
        RegisterChatKinds();
        std::string bytes;
        engine::ReadWholeFile(std::string(CLIENT_SOURCE_DIR) + "/content/ui/UiLobbyBodyChattingWindow.json", bytes);
        engine::TemplateParseResult parsed = engine::ParseWindowTemplate(bytes, "UiLobbyBodyChattingWindow.json");
        if (!parsed.value) {
            std::fprintf(stderr, "chat_list_scroll: the chat tab's template did not load\n");
            std::exit(1);
        }
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        // The reference resolution equals the screen size set above, so the scale is 1 and list
        // units are pixels.
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
        scaler->SetReferenceResolution({1080, 1920});
        engine::SceneObject* window = engine::InstantiateTemplate(*parsed.value, canvas);
        // A failed instantiation, a missing node and a missing component all end as a null list,
        // handled by the one check below.
        engine::SceneObject* node = window ? window->Find("body/_uiChatCellController") : nullptr;
        list = node ? node->GetComponent<UiChatCellController>() : nullptr;
        if (!list) {
            std::fprintf(stderr, "chat_list_scroll: no chat list in the template\n");
            std::exit(1);
        }
        // Drawn here so that the window's own first frame is not counted in the opening time main
        // measures.
        driver.Frame();
        list->Initialized();
    }
};

/// The 500-widget window of the layout benchmark: 100 rows of an icon and three labels in nested groups.
double FiveHundredWidgetFrame(int frames) {
    engine::testing::TestDriver driver;
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* rows = engine::SceneObject::Create("List", canvas);
    auto* rt = rows->AddComponent<engine::RectTransform>();
    // Anchored and pivoted at the top edge, with the height taken from the rows, so the content
    // grows downwards.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rows->AddComponent<engine::VerticalLayoutGroup>()->SetSpacing(4);
    rows->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::ContentSizeFitter::FitMode::PREFERRED_SIZE);
    for (int r = 0; r < 100; ++r) {
        engine::SceneObject* row = engine::SceneObject::Create("Row" + std::to_string(r), rows);
        row->AddComponent<engine::RectTransform>();
        row->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(8);
        engine::SceneObject* icon = engine::SceneObject::Create("Icon", row);
        icon->AddComponent<engine::RectTransform>();
        icon->AddComponent<engine::Image>()->SetSprite("icon_" + std::to_string(r % 7));
        for (int k = 0; k < 3; ++k) {
            engine::SceneObject* text = engine::SceneObject::Create("Text" + std::to_string(k), row);
            text->AddComponent<engine::RectTransform>();
            text->AddComponent<engine::Label>()->SetText("<color=yellow>보상</color> " + std::to_string(r * 3 + k));
        }
    }
    driver.Frame();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        // Nothing in this window changes between frames, so layout is marked dirty by hand to make
        // each sample pay for it.
        engine::ui::MarkLayoutDirty();
        // The list is not read; building it is part of the cost being measured.
        engine::DrawList list = engine::BuildDrawList(driver.App().Scenes(), 1080, 1920);
        driver.Frame();
        ms.push_back(Ms(start));
    }
    return Summarise(ms).meanMs;
}

} // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(20, std::atoi(argv[1])) : 1000;
    // Holds enough for the opening and for the arrivals, which number at most steps. Declared
    // before chat and so destroyed after it, which keeps the lines alive for as long as the list
    // may point at them.
    std::deque<ChatInfo> lines = MakeLines(kLines + steps);
    ChatList chat;
    UiChatCellController& list = *chat.list;

    // Opening: every line becomes cell data, the list measures and lays out its rows, and one frame is drawn.
    const auto open = Clock::now();
    for (int i = 0; i < kLines; ++i) list.AddCellData(lines[static_cast<size_t>(i)], false);
    // Called once after all the lines are added, so the opening pays for one refresh rather than
    // 2,000.
    list.Refresh(false);
    list.JumpToLast();
    chat.driver.Frame();
    const double openMs = Ms(open);

    engine::RecyclingScrollList& scroll = *list.ScrollRectEx();
    std::vector<double> scrollMs;
    float position = 0;
    for (int i = 0; i < steps; ++i) {
        const auto start = Clock::now();
        // Goes back to the top on the step after the end is reached. With a scroll size of 200 the
        // positions are 97, 194, 291, 0. The size is read again at every step instead of being
        // kept.
        position = position >= scroll.ScrollSize() ? 0 : position + kStep;
        scroll.SetScrollPosition(position);
        chat.driver.Frame();
        scrollMs.push_back(Ms(start));
    }
    // Both indices are inclusive, hence the 1: cells 10 to 17 are eight rows. This is the count at
    // the last scroll position.
    const int shown = scroll.EndCellViewIndex() - scroll.StartCellViewIndex() + 1;

    // A new line while the player reads the middle of the list: the list keeps its place.
    scroll.SetScrollPosition(scroll.ScrollSize() / 2);
    // Absorbs the jump to the middle, so the first timed arrival does not include it.
    chat.driver.Frame();
    std::vector<double> newLineMs;
    // At most 200 arrivals, taken from index kLines on, so none of them repeats a line already in
    // the list.
    for (int i = 0; i < std::min(steps, 200); ++i) {
        const auto start = Clock::now();
        list.AddCellData(lines[static_cast<size_t>(kLines + i)], true);
        list.Refresh(false);
        chat.driver.Frame();
        newLineMs.push_back(Ms(start));
    }
    const Figures scrolled = Summarise(scrollMs);
    const Figures added = Summarise(newLineMs);
    const double peer = FiveHundredWidgetFrame(100);
    std::printf("chat_list_scroll: a chat list of %d lines, %d rows shown at once\n", kLines, shown);
    std::printf("  open (cell data, measure, lay out, one frame): %8.3f ms\n", openMs);
    std::printf("  scroll frame:                %8.3f ms (p95 %.3f) over %d steps; goal 16 ms\n", scrolled.meanMs,
                scrolled.p95Ms, steps);
    std::printf("  new line while scrolled:     %8.3f ms (p95 %.3f), the oldest line dropped\n", added.meanMs, added.p95Ms);
    std::printf("  500-widget window frame:     %8.3f ms\n", peer);
    // Below 1 a scroll frame is the cheaper one: 2 ms against 8 ms prints 0.25.
    std::printf("  ratio scroll frame / 500-widget frame: %.2f\n", scrolled.meanMs / peer);
    return 0;
}
