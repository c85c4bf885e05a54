// The top bar routines: the lobby window and its top bar, the value refreshes and the resource header stack.
#include "screens/lobby/UiUtilHeader.h"

#include <array>
#include <utility>

#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "screens/lobby/UiHeaderStack.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiUtilCore.h"

namespace {

// Keeps two top bars in step with the player's values: the lobby's own bar and the resource header
// that replaces it while certain windows are open. Each update function refreshes the lobby bar
// and then the matching slots of the resource header, skipping a bar that does not exist. Opening
// a window with a resource header pushes its flag and title on a shared stack, and closing it pops
// an entry and restores the one beneath. An empty stack brings the lobby bar back.
UiLobbyResourceHeader* ResourceHeader() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->ResourceHeader() : nullptr;
}

/// The lobby top bar's refresh, then the resource header's slots of the same value, in order. A bar the scene
/// does not have is skipped.
template <size_t N>
void Refresh(void (UiLobbyHeaderInfo::*update)(), const std::array<std::pair<REWARD_TYPE, int32_t>, N>& slots) {
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) (header->*update)();
    // Refreshed even while hidden, so the slots are current when the header is shown again.
    if (UiLobbyResourceHeader* resources = ResourceHeader())
        for (const auto& [type, id] : slots) resources->UpdateResource(type, id);
}

// For values that have no slot in the resource header, such as nickname and level.
void Refresh(void (UiLobbyHeaderInfo::*update)()) { Refresh<0>(update, {}); }

// Switches both bars together, so one is shown exactly when the other is hidden.
void ShowResourceHeader(bool show) {
    if (UiLobbyResourceHeader* resources = ResourceHeader()) resources->Owner().SetActive(show);
    if (UiLobbyHeaderInfo* header = UiUtil::LobbyHeaderInfo()) header->Owner().SetActive(!show);
}

// With A and then B on the stack, closing B shows A's flag and title again; closing A as well
// empties the stack and returns to the lobby bar.
void PopHeaderResource() {
    std::vector<HeaderData>& stack = UiHeaderStack::Instance().headerDataList;
    // The guard matters because pop_back on an empty vector is undefined behaviour.
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) {
        ShowResourceHeader(false);
        return;
    }
    ShowResourceHeader(true);
    if (UiLobbyResourceHeader* resources = ResourceHeader()) {
        resources->SetResourceHeader(stack.back().CoinFlag);
        resources->SetTitle(stack.back().Title);
    }
}

} // namespace

::UiLobbyWindow* UiUtil::LobbyWindow() {
    MainUiController* root = GetMainUiController();
    return root ? root->UiLobbyWindow() : nullptr;
}

UiLobbyHeaderInfo* UiUtil::LobbyHeaderInfo() {
    // The lobby window's top bar is the main scene's header widget, which the UI root holds.
    MainUiController* root = GetMainUiController();
    return root ? root->HeaderInfo() : nullptr;
}

void UiUtil::SetNetworkDisconnectState(bool isDisconnected) {
    // Without a lobby window the state is not passed on, even if the UI root already holds the
    // header widget.
    if (!LobbyWindow()) return;
    if (UiLobbyHeaderInfo* header = LobbyHeaderInfo()) header->SetNetworkDisconnectState(isDisconnected);
}

void UiUtil::UpdateRedGold() { Refresh<1>(&UiLobbyHeaderInfo::UpdateRedGold, {{{REWARD_TYPE::RED_GOLD, 0}}}); }
void UiUtil::UpdateQuorelGold() { Refresh<1>(&UiLobbyHeaderInfo::UpdateQuorelGold, {{{REWARD_TYPE::GOLD, 0}}}); }
void UiUtil::UpdateDiamond() { Refresh<1>(&UiLobbyHeaderInfo::UpdateDiamond, {{{REWARD_TYPE::DIAMOND, 0}}}); }
void UiUtil::UpdateSkillPoint() { Refresh<1>(&UiLobbyHeaderInfo::UpdateSkillPoint, {{{REWARD_TYPE::SKILL_POINT, 0}}}); }
void UiUtil::UpdateNickname() { Refresh(&UiLobbyHeaderInfo::UpdateNickname); }
void UiUtil::UpdateLevel() { Refresh(&UiLobbyHeaderInfo::UpdateLevel); }
void UiUtil::UpdateExp() { Refresh<1>(&UiLobbyHeaderInfo::UpdateExp, {{{REWARD_TYPE::EXP, 0}}}); }

// One call covers three token slots, so a change to any one of these tokens redraws them all.
void UiUtil::UpdateToken() {
    Refresh<3>(&UiLobbyHeaderInfo::UpdateTokens, {{{REWARD_TYPE::TOKEN, TableUtil::FRIEND_TOKEN_ID},
                                                   {REWARD_TYPE::TOKEN, TableUtil::MILEAGE_TOKEN_ID},
                                                   {REWARD_TYPE::TOKEN, TableUtil::ARENA_TOKEN_ID}}});
}

void UiUtil::UpdateItem() {
    Refresh<2>(&UiLobbyHeaderInfo::UpdateItems, {{{REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_COSTUME},
                                                  {REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_EQUIPMENT}}});
}

// A null window still shows the header and pushes an entry, but nothing is registered to pop it.
void UiUtil::OpenHeaderResource(UiBaseWindow* window, RESOURCE_COIN_FLAG flag, std::string_view title) {
    ShowResourceHeader(true);
    if (UiLobbyResourceHeader* resources = ResourceHeader()) {
        resources->SetResourceHeader(flag);
        resources->SetTitle(title);
    }
    // Popped when the window leaves the screen however it leaves (a hide without a quit included).
    if (window) UIManager::Instance().WhenClosed(window, &PopHeaderResource);
    // The title is copied into a string because the stack entry outlives the caller's view;
    // PopHeaderResource reads it when a later window closes.
    UiHeaderStack::Instance().headerDataList.emplace_back(flag, std::string(title));
}

// Returns a copy, so the result stays valid after the stack changes. No value means that no window
// has a resource header open.
std::optional<HeaderData> UiUtil::CurrentHeaderData() {
    const std::vector<HeaderData>& stack = UiHeaderStack::Instance().headerDataList;
    if (stack.empty()) return std::nullopt;
    return stack.back();
}
