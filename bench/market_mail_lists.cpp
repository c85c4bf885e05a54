// The mailbox with 2,000 mails and the market's browse list with 2,000 goods rows: each list's open (rows built
// from the reply, first frame drawn offscreen) and a scroll frame drawn offscreen, beside the 500-widget window's
// frame, as a ratio; and how many row views each list holds at most.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/support/FiveHundredWidgets.h"
#include "bench/support/LoadAverage.h"
#include "bench/support/SampleScreens.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "core/time/TimeManager.h"
#include "net/NetManager.h"
#include "screens/lobby/UiHeaderStack.h"
#include "net/requests/NetRequestWatch.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScreenSize.h"
#include "net/requests/NetMarketRequests.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "screens/market/UiMarketWindow.h"
#include "shell/startup/GameStartup.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "core/resources/DataLoadManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 2000;
// Added to the scroll position before each measured frame, so the first scroll frame is drawn at
// 97, not at the top. 300 frames cover at most 29,100 in total.
constexpr float kStep = 97;

// Uses a steady clock, so a change of the system time during a run cannot distort a figure. The
// result keeps fractions of a millisecond.
double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Results for one list. `openMs` is a single sample, while the scroll figures summarise one sample
// per frame. `mostViews` is sampled after scroll frames only, so the opening frame does not count
// towards it.
struct ListFigures {
    double openMs = 0;
    double scrollMeanMs = 0;
    double scrollP95Ms = 0;
    size_t mostViews = 0;
    int rows = 0;
};

/// The game's screens on the sample content with what the market and mail screens find.
struct Screens : bench::SampleScreens<CoroutineManager, TimeManager, NetManager, NetRequestWatch, AtlasManager,
                                      OrientationManager, UIManager, UiHeaderStack, TutorialManager, DataLoadManager,
                                      GameObjectPoolManager, UserManager, NotificationManager> {
    Screens() : SampleScreens("market_mail_lists") {}

    /// `fill` builds the list's rows; then one frame, timed together as the open; then scroll frames.
    ListFigures Measure(engine::RecyclingScrollList& list, const std::function<int()>& fill, int frames) {
        ListFigures figures;
        const auto open = Clock::now();
        // `fill` must bind the data and return the row count. Its inputs are prepared by the
        // caller beforehand, so building the sample entries stays outside the open time.
        figures.rows = fill();
        Frame();
        figures.openMs = Ms(open);
        std::vector<double> ms;
        float position = 0;
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            // The test looks at the position before the step, so the list is asked for one
            // position at or past its end before returning to 0. With a scroll size of 200 the
            // positions run 97, 194, 291, 0, 97. A scroll size of 0 keeps the position at 0.
            position = position >= list.ScrollSize() ? 0 : position + kStep;
            list.SetScrollPosition(position);
            Frame();
            ms.push_back(Ms(start));
            // Counted after the frame's time has been taken, so the bookkeeping adds nothing to
            // the sample.
            figures.mostViews = std::max(figures.mostViews, list.ActiveCellViews().size());
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        figures.scrollMeanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / frames;
        // Picks by index without interpolation: 300 frames give index 285, the 286th smallest, and
        // 20 frames give index 19, the slowest one. `frames` must be above zero here and in the
        // mean; `main` passes at least 20.
        figures.scrollP95Ms = sorted[static_cast<size_t>(frames * 95 / 100)];
        return figures;
    }
};

ListFigures Mailbox(Screens& screens, int frames) {
    auto* box = dynamic_cast<UiMailBoxPopupWIndow*>(screens.Window("UiMailBoxPopupWIndow"));
    // The lines below dereference the box, its controller and the list without further checks, so
    // they rely on `Fail` not returning.
    if (!box || !box->Controller() || !box->Controller()->ScrollRectEx()) screens.Fail("the mailbox did not build");
    box->Open();
    // Offline, the mailbox's own list request ends unsent within a few frames and shows the empty state.
    for (int i = 0; i < 5; ++i) screens.Frame();
    // Read once, so every mail's dates are offsets from the same instant.
    const DateTime now = TimeManager::Instance().UTCNow();
    std::vector<NetMailboxData> mails(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        NetMailboxData& mail = mails[static_cast<size_t>(i)];
        mail.serial_code = 1 + i;
        mail.mail_type = i % 3;
        mail.message = "보상을 확인하세요 " + std::to_string(i);
        // Odd mails carry gold with index 0 and even ones item 101, so neighbouring rows show
        // different kinds of reward.
        mail.reward_type = static_cast<int32_t>(i % 2 ? REWARD_TYPE::GOLD : REWARD_TYPE::ITEM);
        mail.reward_idx = i % 2 ? 0 : 101;
        mail.reward_amount = 100 + i;
        mail.target = 1;
        // Mail 0 is one hour old and each later one a second older, down to 5,599 seconds for the
        // last. The list is thus handed over newest first.
        mail.reg_date = now - TimeSpan::FromSeconds(3600.0 + i);
        mail.received_date = mail.reg_date;
        mail.expire_date = now + TimeSpan::FromSeconds(86400.0);
    }
    // The lambda holds `mails` by reference, which works because `Measure` calls it before
    // returning.
    return screens.Measure(*box->Controller()->ScrollRectEx(), [&] {
        box->RefreshMailList(mails);
        return box->Controller()->GetDataCount();
    }, frames);
}

ListFigures MarketRows(Screens& screens, int frames) {
    auto* host = screens.Window("UiTownMarketWindow");
    engine::SceneObject* node = host ? host->Owner().Find("uiMarketWindow") : nullptr;
    auto* browse = node ? node->GetComponent<UiMarketWindow>() : nullptr;
    // A missing window, child node or component all end up as a null `browse`, so this one check
    // also covers `host`, used next.
    if (!browse) screens.Fail("the market did not build");
    host->Open();
    screens.Frame();
    if (!browse->IsOpen(false) || !browse->Controller() || !browse->Controller()->ScrollRectEx()) screens.Fail("the market's browse tab did not open");
    // Equipment and level lines of the sample swords, helmets and rings in turn, so no two neighbours share a row.
    NetGetMarketCategoryInfoList reply;
    reply.marketCategory = static_cast<int32_t>(MARKET_CATEGORY::SWORD);
    const int32_t ids[] = {101001, 101004, 101006};
    for (int i = 0; i < kEntries; ++i) {
        NetMarketCategoryInfo entry;
        // Three ids against six levels give six distinct pairs, repeating from entry 6: entry 0 is
        // 101001 at level 0, entry 3 is 101001 at level 3. The price, 100 to 200,000, differs in
        // every entry.
        entry.attrIdx = ids[i % 3];
        entry.level = i % 6;
        entry.lowPrice = 100 * (1 + i);
        entry.count = 1 + i % 4;
        reply.infoList.push_back(entry);
    }
    return screens.Measure(*browse->Controller()->ScrollRectEx(), [&] {
        browse->OnGetMarketCategoryListInfo(reply);
        // The row count comes from the controller, so the printed figure shows what the list
        // really holds, not what was sent.
        return browse->Controller()->GetDataCount();
    }, frames);
}

// `window` is the mean frame time used as divisor, so it must not be zero. The 16 ms goal is only
// printed, not tested.
void Print(const char* what, const ListFigures& f, int frames, double window) {
    std::printf("  %s: %d rows\n", what, f.rows);
    std::printf("    open (rows from the reply, first frame): %8.3f ms\n", f.openMs);
    std::printf("    scroll frame:     %8.3f ms (p95 %.3f) over %d frames; at most %zu row views; goal <= 16 ms\n",
                f.scrollMeanMs, f.scrollP95Ms, frames, f.mostViews);
    // A scroll frame of 4 ms beside a window frame of 8 ms prints 0.50; above 1 the list is the
    // slower one.
    std::printf("    ratio scroll frame / 500-widget frame: %.2f\n", f.scrollMeanMs / window);
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number parses as 0 and is raised to 20, as is any smaller count.
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    ListFigures mail, market;
    {
        // The inner scope destroys the game screens before the 500-widget window is timed, so the
        // two do not exist side by side. The figures are declared outside it to outlive them.
        Screens screens;
        mail = Mailbox(screens, frames);
        market = MarketRows(screens, frames);
    }
    // A fifth of the scroll frames, but at least 20: 300 gives 60, and 100 or fewer gives 20.
    const double window = bench::FiveHundredWidgetFrameMs(std::max(20, frames / 5));
    std::printf("market_mail_lists: %d entries each, drawn offscreen at 1080 x 1920 (load %s)\n", kEntries,
                bench::LoadAverage().c_str());
    Print("mailbox", mail, frames, window);
    Print("market browse rows", market, frames, window);
    std::printf("  500-widget window:  %8.3f ms per frame\n", window);
    return 0;
}
