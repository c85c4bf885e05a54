// The main UI root: canvas layers and the window accessors.
#include "ui/framework/MainUiController.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/popups/UiLoadingPopupWindow.h"
#include "ui/popups/UiLobbyLevelUpRewardPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiNickNameChangePopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"

namespace {

/// A screen-space layer canvas scaled like every screen of the game.
engine::Transform* MakeLayer(engine::SceneObject& parent, std::string_view name, int sortingOrder) {
    engine::SceneObject* object = engine::SceneObject::Create(std::string(name), &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    object->AddComponent<engine::GraphicRaycaster>();
    return &object->GetTransform();
}

} // namespace

void MainUiController::OnCreate() {
    // Sorting orders keep the layers in this drawing order; the static overlay canvas (100) lies above them all.
    const std::array<std::tuple<std::string_view, engine::Ref<engine::Transform>*, int>, 7> layers{{
        {HudCanvasName, &_hudCanvas, 0},
        {MainCanvasName, &_mainCanvas, 10},
        {PopupFixedSizeCanvasName, &_popupFixedSizeCanvas, 20},
        {HeaderCanvasName, &_headerCanvas, 30},
        {FooterFrontCanvasName, &_footerFrontCanvas, 40},
        {FrontCanvasName, &_frontCanvas, 50},
        {TutorialCanvasName, &_tutorialCanvas, 60},
    }};
    for (const auto& [name, field, order] : layers) {
        if (*field) continue;
        engine::SceneObject* existing = Owner().Find(name);
        *field = existing ? &existing->GetTransform() : MakeLayer(Owner(), name, order);
    }
}

void MainUiController::SetSceneReferences(UiLobbyHeaderInfo* headerInfo, UiLobbyResourceHeader* resourceHeader,
                                          engine::SceneObject* bgOnePageBook, engine::SceneObject* bgTwoPageBook) {
    _uiLobbyHeaderInfo = headerInfo;
    _uiLobbyResourceHeader = resourceHeader;
    _bgOnePageBook = bgOnePageBook;
    _bgTwoPageBook = bgTwoPageBook;
}

template <class T>
T* MainUiController::Access(engine::Ref<UiBaseWindow>& cache, const engine::Ref<engine::Transform>& parent) {
    if (UiBaseWindow* cached = cache.Get()) return dynamic_cast<T*>(cached);
    RegisterWindowKind<T>();
    const std::string key = WindowKey<T>();
    UIManager& registry = UIManager::Instance();
    if (UiBaseWindow* found = registry.FindWindowUI(key)) {
        T* typed = dynamic_cast<T*>(found);
        cache = typed;
        return typed;
    }
    T* created = dynamic_cast<T*>(registry.CreateWindowUI(key, parent.Get(), false));
    cache = created;
    return created;
}

void MainUiController::OpenLobbyUi(UiLobbyTabType tab) {
    (void)tab;
    // PENDING: refuse while GM.IsLockedWorld; quit the open battle window; open the lobby when closed; then
    // UiLobbyWindow.SetBodyWindowTab(tab) (game manager, lobby and battle windows).
}

void MainUiController::OpenBattleUi() {
    // PENDING: refuse while GM.IsLockedWorld; quit the open lobby; open the battle window; add 1 to the STAGE_TRY
    // repeat quests (game manager, lobby and battle windows, quest progress).
}

class ::UiLobbyWindow* MainUiController::UiLobbyWindow() {
    // PENDING: find or create UiLobbyWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiBattleWindow* MainUiController::UiBattleWindow() {
    // PENDING: find or create UiBattleWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiInventoryPopupWindow* MainUiController::UiInventoryPopupWindow() {
    // PENDING: find or create UiInventoryPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiInventoryUniteWindow* MainUiController::UiInventoryUniteWindow() {
    // PENDING: find or create UiInventoryUniteWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiFriendPopupWindow* MainUiController::UiFriendPopupWindow() {
    // PENDING: find or create UiFriendPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiMixConfirmPopupWindow* MainUiController::UiMixConfirmPopupWindow() {
    // PENDING: find or create UiMixConfirmPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiMailReceivePopupWindow* MainUiController::UiMailReceivePopupWindow() {
    // PENDING: find or create UiMailReceivePopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiMarketSellPopupWindow* MainUiController::UiMarketSellPopupWindow() {
    // PENDING: find or create UiMarketSellPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiOverViewWindow* MainUiController::UiOverViewWindow() {
    // PENDING: find or create UiOverViewWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiMonsterCardListPopupWindow* MainUiController::UiMonsterCardListPopupWindow() {
    // PENDING: find or create UiMonsterCardListPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiLoadingPopupWindow* MainUiController::UiLoadingPopupWindow() {
    return Access<class ::UiLoadingPopupWindow>(_cacheUiLoadingPopupWindow, _mainCanvas);
}

class ::UiInventoryBlessScrollWindow* MainUiController::UiInventoryBlessScrollWindow() {
    // PENDING: find or create UiInventoryBlessScrollWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildManagePopupWindow* MainUiController::UiGuildManagePopupWindow() {
    // PENDING: find or create UiGuildManagePopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildInfoPopupWindow* MainUiController::UiGuildInfoPopupWindow() {
    // PENDING: find or create UiGuildInfoPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiArenaRewardPopupWindow* MainUiController::UiArenaRewardPopupWindow() {
    // PENDING: find or create UiArenaRewardPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildBanPopupWindow* MainUiController::UiGuildBanPopupWindow() {
    // PENDING: find or create UiGuildBanPopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildApprovePopupWindow* MainUiController::UiGuildApprovePopupWindow() {
    // PENDING: find or create UiGuildApprovePopupWindow through the registry under the main canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbySkillPopupWindow* MainUiController::UiLobbySkillPopupWindow() {
    // PENDING: find or create UiLobbySkillPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyCostumePopupWindow* MainUiController::UiLobbyCostumePopupWindow() {
    // PENDING: find or create UiLobbyCostumePopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyEquipmentPopupWindow* MainUiController::UiLobbyEquipmentPopupWindow() {
    // PENDING: find or create UiLobbyEquipmentPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyLevelUpRewardPopupWindow* MainUiController::UiLobbyLevelUpRewardPopupWindow() {
    return Access<class ::UiLobbyLevelUpRewardPopupWindow>(_cacheUiLobbyLevelUpRewardPopupWindow, _popupFixedSizeCanvas);
}

class ::UiRewardPopupWindow* MainUiController::UiRewardPopupWindow() {
    return Access<class ::UiRewardPopupWindow>(_cacheUiRewardPopupWindow, _popupFixedSizeCanvas);
}

class ::UiLobbyIdleRewardPopupWindow* MainUiController::UiLobbyIdleRewardPopupWindow() {
    // PENDING: find or create UiLobbyIdleRewardPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyStageClearRewardPopupWindow* MainUiController::UiLobbyStageClearRewardPopupWindow() {
    return Access<class ::UiLobbyStageClearRewardPopupWindow>(_cacheUiLobbyStageClearRewardPopupWindow, _popupFixedSizeCanvas);
}

class ::UiLobbyStageFailPopupWindow* MainUiController::UiLobbyStageFailPopupWindow() {
    return Access<class ::UiLobbyStageFailPopupWindow>(_cacheUiLobbyStageFailPopupWindow, _popupFixedSizeCanvas);
}

class ::UiLobbyProfilePopupWindow* MainUiController::UiLobbyProfilePopupWindow() {
    // PENDING: find or create UiLobbyProfilePopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiFriendManagementPopupWindow* MainUiController::UiFriendManagementPopupWindow() {
    // PENDING: find or create UiFriendManagementPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiNickNameChangePopupWindow* MainUiController::UiNickNameChangePopupWindow() {
    return Access<class ::UiNickNameChangePopupWindow>(_cacheUiNickNameChangePopupWindow, _popupFixedSizeCanvas);
}

class ::UiStageAdRewardPopupWindow* MainUiController::UiStageAdRewardPopupWindow() {
    // PENDING: find or create UiStageAdRewardPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiStageQuickBattlePopupWindow* MainUiController::UiStageQuickBattlePopupWindow() {
    // PENDING: find or create UiStageQuickBattlePopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildCreatePopupWindow* MainUiController::UiGuildCreatePopupWindow() {
    // PENDING: find or create UiGuildCreatePopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiArenaTryPopupWindow* MainUiController::UiArenaTryPopupWindow() {
    // PENDING: find or create UiArenaTryPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiMarketGoodsListPopupWindow* MainUiController::UiMarketGoodsListPopupWindow() {
    // PENDING: find or create UiMarketGoodsListPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiMarketRegisterPopupWindow* MainUiController::UiMarketRegisterPopupWindow() {
    // PENDING: find or create UiMarketRegisterPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyMonsterCardPopupWindow* MainUiController::UiLobbyMonsterCardPopupWindow() {
    // PENDING: find or create UiLobbyMonsterCardPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildMarkSelectPopupWindow* MainUiController::UiGuildMarkSelectPopupWindow() {
    // PENDING: find or create UiGuildMarkSelectPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiCouponPopupWindow* MainUiController::UiCouponPopupWindow() {
    // PENDING: find or create UiCouponPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiSelectRewardPopupWindow* MainUiController::UiSelectRewardPopupWindow() {
    // PENDING: find or create UiSelectRewardPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildModifyPopupWindow* MainUiController::UiGuildModifyPopupWindow() {
    // PENDING: find or create UiGuildModifyPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiItemInfoPopupWindow* MainUiController::UiItemInfoPopupWindow() {
    // PENDING: find or create UiItemInfoPopupWindow through the registry under the fixed-size popup canvas, once the window class exists.
    return nullptr;
}

class ::UiTownCollectionWindow* MainUiController::UiTownCollectionWindow() {
    // PENDING: find or create UiTownCollectionWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownCostumeWindow* MainUiController::UiTownCostumeWindow() {
    // PENDING: find or create UiTownCostumeWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownEnchantWindow* MainUiController::UiTownEnchantWindow() {
    // PENDING: find or create UiTownEnchantWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownEquipmentWindow* MainUiController::UiTownEquipmentWindow() {
    // PENDING: find or create UiTownEquipmentWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownGachaWindow* MainUiController::UiTownGachaWindow() {
    // PENDING: find or create UiTownGachaWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownMarketWindow* MainUiController::UiTownMarketWindow() {
    // PENDING: find or create UiTownMarketWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiEventPopupWindow* MainUiController::UiEventPopupWindow() {
    // PENDING: find or create UiEventPopupWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiGuildWindow* MainUiController::UiGuildWindow() {
    // PENDING: find or create UiGuildWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiArenaRankPopupWindow* MainUiController::UiArenaRankPopupWindow() {
    // PENDING: find or create UiArenaRankPopupWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiTownShopWindow* MainUiController::UiTownShopWindow() {
    // PENDING: find or create UiTownShopWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiInfinityTowerWindow* MainUiController::UiInfinityTowerWindow() {
    // PENDING: find or create UiInfinityTowerWindow through the registry under the header canvas, once the window class exists.
    return nullptr;
}

class ::UiOpenContentsWindow* MainUiController::UiOpenContentsWindow() {
    return Access<class ::UiOpenContentsWindow>(_cacheUiOpenContentsWindow, _frontCanvas);
}

class ::UiLobbyBodyChattingWindow* MainUiController::UiLobbyBodyChattingWindow() {
    // PENDING: find or create UiLobbyBodyChattingWindow through the registry under the footer-front canvas, once the window class exists.
    return nullptr;
}

class ::UiTutorialWindow* MainUiController::UiTutorialWindow() {
    // PENDING: find or create UiTutorialWindow through the registry under the tutorial canvas, once the window class exists.
    return nullptr;
}

class ::UiLobbyBodyTownWindow* MainUiController::UiLobbyBodyTownWindow() {
    // PENDING: find or create UiLobbyBodyTownWindow through the registry under the the lobby window's body transform, once the window class exists.
    return nullptr;
}

class ::UiLobbyBodyExploreWindow* MainUiController::UiLobbyBodyExploreWindow() {
    // PENDING: find or create UiLobbyBodyExploreWindow through the registry under the the lobby window's body transform, once the window class exists.
    return nullptr;
}

class ::UiLobbyBodyStageWindow* MainUiController::UiLobbyBodyStageWindow() {
    // PENDING: find or create UiLobbyBodyStageWindow through the registry under the the lobby window's body transform, once the window class exists.
    return nullptr;
}

class ::UiLobbyBodyCharacterWindow* MainUiController::UiLobbyBodyCharacterWindow() {
    // PENDING: find or create UiLobbyBodyCharacterWindow through the registry under the the lobby window's body transform, once the window class exists.
    return nullptr;
}

class ::UiLobbyQuestPopupWindow* MainUiController::UiLobbyQuestPopupWindow() {
    // PENDING: find or create UiLobbyQuestPopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiInventoryEquipmentWindow* MainUiController::UiInventoryEquipmentWindow() {
    // PENDING: find or create UiInventoryEquipmentWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiInventoryCostumeWindow* MainUiController::UiInventoryCostumeWindow() {
    // PENDING: find or create UiInventoryCostumeWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiInventorySkillWindow* MainUiController::UiInventorySkillWindow() {
    // PENDING: find or create UiInventorySkillWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiMarketGoodPopupWindow* MainUiController::UiMarketGoodPopupWindow() {
    // PENDING: find or create UiMarketGoodPopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiMailBoxPopupWIndow* MainUiController::UiMailBoxPopupWIndow() {
    // PENDING: find or create UiMailBoxPopupWIndow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiArenaHistoryPopupWindow* MainUiController::UiArenaHistoryPopupWindow() {
    // PENDING: find or create UiArenaHistoryPopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiRaidInfoPopupWindow* MainUiController::UiRaidInfoPopupWindow() {
    // PENDING: find or create UiRaidInfoPopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiRaidCreatePopupWindow* MainUiController::UiRaidCreatePopupWindow() {
    // PENDING: find or create UiRaidCreatePopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}

class ::UiRaidRoomPopupWindow* MainUiController::UiRaidRoomPopupWindow() {
    // PENDING: find or create UiRaidRoomPopupWindow through the registry under the the lobby window's own transform, once the window class exists.
    return nullptr;
}
