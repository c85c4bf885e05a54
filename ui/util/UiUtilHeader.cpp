// The top bar routines: the lobby header refreshes, the resource header stack and the experience ratio.
#include <algorithm>
#include <array>
#include <utility>

#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "player/UserManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseWindow.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "ui/framework/UIManager.h"
#include "ui/util/UiHeaderStack.h"
#include "ui/util/UiUtil.h"

namespace {

// Keeps two top bars current: the lobby header and the resource header. The Update routines pass
// through Refresh, which updates the lobby header and then the matching resource slots. Screens
// that need the resource header push their coin flag and title on the UiHeaderStack, and popping
// restores the entry below or, when none is left, the lobby header. The experience ratio for the
// level bar is worked out at the end.
UiLobbyResourceHeader* ResourceHeader() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->ResourceHeader() : nullptr;
}

/// The lobby top bar's refresh, then the resource header's slots of the same value, in order. A bar the scene
/// does not have is skipped.
template <size_t N>
void Refresh(void (UiLobbyHeaderInfo::*update)(), const std::array<std::pair<REWARD_TYPE, int32_t>, N>& slots) {
    // The bars are checked separately, so one that is missing does not keep the other from being
    // refreshed.
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) (header->*update)();
    if (UiLobbyResourceHeader* resources = ResourceHeader())
        for (const auto& [type, id] : slots) resources->UpdateResource(type, id);
}

// For values without a resource slot: the empty array makes the slot loop run zero times.
void Refresh(void (UiLobbyHeaderInfo::*update)()) { Refresh<0>(update, {}); }

} // namespace

// The outer braces are the std::array, the next its inner array, and the innermost the type and id
// pair.
void UiUtil::UpdateRedGold() { Refresh<1>(&UiLobbyHeaderInfo::UpdateRedGold, {{{REWARD_TYPE::RED_GOLD, 0}}}); }
void UiUtil::UpdateQuorelGold() { Refresh<1>(&UiLobbyHeaderInfo::UpdateQuorelGold, {{{REWARD_TYPE::GOLD, 0}}}); }
void UiUtil::UpdateDiamond() { Refresh<1>(&UiLobbyHeaderInfo::UpdateDiamond, {{{REWARD_TYPE::DIAMOND, 0}}}); }
void UiUtil::UpdateSkillPoint() { Refresh<1>(&UiLobbyHeaderInfo::UpdateSkillPoint, {{{REWARD_TYPE::SKILL_POINT, 0}}}); }
void UiUtil::UpdateNickname() { Refresh(&UiLobbyHeaderInfo::UpdateNickname); }
void UiUtil::UpdateLevel() { Refresh(&UiLobbyHeaderInfo::UpdateLevel); }
void UiUtil::UpdateExp() { Refresh<1>(&UiLobbyHeaderInfo::UpdateExp, {{{REWARD_TYPE::EXP, 0}}}); }

void UiUtil::UpdateToken() {
    // One lobby refresh covers the tokens, but the resource header needs a call for each id.
    Refresh<3>(&UiLobbyHeaderInfo::UpdateTokens, {{{REWARD_TYPE::TOKEN, TableUtil::FRIEND_TOKEN_ID},
                                                   {REWARD_TYPE::TOKEN, TableUtil::MILEAGE_TOKEN_ID},
                                                   {REWARD_TYPE::TOKEN, TableUtil::ARENA_TOKEN_ID}}});
}

void UiUtil::UpdateItem() {
    Refresh<2>(&UiLobbyHeaderInfo::UpdateItems, {{{REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_COSTUME},
                                                  {REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_EQUIPMENT}}});
}

// The bars take turns: showing one hides the other.
void UiUtil::ShowResourceHeader(bool show) {
    if (UiLobbyResourceHeader* resources = ResourceHeader()) resources->Owner().SetActive(show);
    if (UiLobbyHeaderInfo* header = LobbyHeaderInfo()) header->Owner().SetActive(!show);
}

void UiUtil::OpenHeaderResource(UiBaseWindow* window, RESOURCE_COIN_FLAG flag, std::string_view title) {
    ShowResourceHeader(true);
    if (UiLobbyResourceHeader* resources = ResourceHeader()) {
        resources->SetResourceHeader(flag);
        resources->SetTitle(title);
    }
    // Popped when the window leaves the screen however it leaves (a hide without a quit included).
    if (window) UIManager::Instance().WhenClosed(window, &UiUtil::PopHeaderResource);
    UiHeaderStack::Instance().headerDataList.emplace_back(flag, std::string(title));
}

// Removes the top entry whichever window closed, so headers match their windows when these close
// in reverse order of opening.
void UiUtil::PopHeaderResource() {
    std::vector<HeaderData>& stack = UiHeaderStack::Instance().headerDataList;
    // Calling pop_back on an empty vector is undefined, so a surplus pop just falls through to
    // hiding the resource header.
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) {
        ShowResourceHeader(false);
        return;
    }
    ShowResourceHeader(true);
    if (UiLobbyResourceHeader* resources = ResourceHeader()) {
        // If A was opened and then B, closing B leaves A on top, and its flag and title are shown
        // again.
        resources->SetResourceHeader(stack.back().CoinFlag);
        resources->SetTitle(stack.back().Title);
    }
}

std::optional<HeaderData> UiUtil::CurrentHeaderData() {
    const std::vector<HeaderData>& stack = UiHeaderStack::Instance().headerDataList;
    // back() needs at least one entry, so an empty stack is reported as no value.
    if (stack.empty()) return std::nullopt;
    return stack.back();
}

float UiUtil::ExpRate(int32_t level, int64_t exp, int64_t levelEnd, int64_t previousLevelEnd) {
    // Cumulative experience grows past 2^31, so everything stays 64-bit; an empty span (two equal rows, a
    // level-1 row of 0) gives 0 instead of an infinity on the slider.
    const int64_t start = level < 2 ? 0 : previousLevelEnd;
    const int64_t span = levelEnd - start;
    if (span <= 0) return 0.0f;
    // Converted before dividing, as integer division would drop the fraction. At level 3 with a
    // previous end of 100, a level end of 300 and 150 experience, this is 50 / 200 = 0.25.
    const double rate = static_cast<double>(exp - start) / static_cast<double>(span);
    // Experience below the level's start would give a negative ratio and experience past its end
    // one above 1; both are held at the limits.
    return static_cast<float>(std::clamp(rate, 0.0, 1.0));
}

float UiUtil::GetPlayerExpRate() {
    const NetPlayerData* record = UserManager::Instance().PlayerData.get();
    // Without a player record the bar reads as empty.
    if (!record) return 0.0f;
    const NetPlayerData& player = *record;
    const auto& levels = *TableManager::Instance().PlayerLevelTableData();
    const int32_t level = player.level;
    const int64_t end = levels.FindData(level).max_exp;
    // Level 1 starts from zero, so no row is looked up for a level 0.
    const int64_t previous = level < 2 ? 0 : levels.FindData(level - 1).max_exp;
    return ExpRate(level, player.exp, end, previous);
}
