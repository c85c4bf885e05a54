// MainUiController: the main scene's UI root: canvas layers, header widgets, book backgrounds and one accessor
// per screen window, which finds or creates the window through the registry.
#pragma once

#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class Transform;
}
class UiLobbyWindow;
class UiBattleWindow;
class UiInventoryPopupWindow;
class UiInventoryUniteWindow;
class UiFriendPopupWindow;
class UiMixConfirmPopupWindow;
class UiMailReceivePopupWindow;
class UiMarketSellPopupWindow;
class UiOverViewWindow;
class UiMonsterCardListPopupWindow;
class UiLoadingPopupWindow;
class UiInventoryBlessScrollWindow;
class UiGuildManagePopupWindow;
class UiGuildInfoPopupWindow;
class UiArenaRewardPopupWindow;
class UiGuildBanPopupWindow;
class UiGuildApprovePopupWindow;
class UiLobbySkillPopupWindow;
class UiLobbyCostumePopupWindow;
class UiLobbyEquipmentPopupWindow;
class UiLobbyLevelUpRewardPopupWindow;
class UiRewardPopupWindow;
class UiLobbyIdleRewardPopupWindow;
class UiLobbyStageClearRewardPopupWindow;
class UiLobbyStageFailPopupWindow;
class UiLobbyProfilePopupWindow;
class UiFriendManagementPopupWindow;
class UiNickNameChangePopupWindow;
class UiStageAdRewardPopupWindow;
class UiStageQuickBattlePopupWindow;
class UiGuildCreatePopupWindow;
class UiArenaTryPopupWindow;
class UiMarketGoodsListPopupWindow;
class UiMarketRegisterPopupWindow;
class UiLobbyMonsterCardPopupWindow;
class UiGuildMarkSelectPopupWindow;
class UiCouponPopupWindow;
class UiSelectRewardPopupWindow;
class UiGuildModifyPopupWindow;
class UiItemInfoPopupWindow;
class UiTownCollectionWindow;
class UiTownCostumeWindow;
class UiTownEnchantWindow;
class UiTownEquipmentWindow;
class UiTownGachaWindow;
class UiTownMarketWindow;
class UiEventPopupWindow;
class UiGuildWindow;
class UiArenaRankPopupWindow;
class UiTownShopWindow;
class UiInfinityTowerWindow;
class UiOpenContentsWindow;
class UiLobbyBodyChattingWindow;
class UiTutorialWindow;
class UiLobbyBodyTownWindow;
class UiLobbyBodyExploreWindow;
class UiLobbyBodyStageWindow;
class UiLobbyBodyCharacterWindow;
class UiLobbyQuestPopupWindow;
class UiInventoryEquipmentWindow;
class UiInventoryCostumeWindow;
class UiInventorySkillWindow;
class UiMarketGoodPopupWindow;
class UiMailBoxPopupWIndow;
class UiArenaHistoryPopupWindow;
class UiRaidInfoPopupWindow;
class UiRaidCreatePopupWindow;
class UiRaidRoomPopupWindow;
class UiLobbyHeaderInfo;
class UiLobbyResourceHeader;

/// A component on the main scene manager's object. It does not own the windows: the registry holds them and
/// the scene owns their objects. Each accessor is named after its window class (the registry key and template
/// name); it returns the cached window, else the registered one, else a new hidden one; never opens it.
class MainUiController : public engine::UiBehaviour {
public:
    /// Layer objects made under the controller's object when the scene does not provide them, lowest first.
    static constexpr std::string_view HudCanvasName = "HudCanvas";
    static constexpr std::string_view MainCanvasName = "MainCanvas";
    static constexpr std::string_view PopupFixedSizeCanvasName = "PopupFixedSizeCanvas";
    static constexpr std::string_view HeaderCanvasName = "HeaderCanvas";
    static constexpr std::string_view FooterFrontCanvasName = "FooterFrontCanvas";
    static constexpr std::string_view FrontCanvasName = "FrontCanvas";
    static constexpr std::string_view TutorialCanvasName = "TutorialCanvas";

    engine::Transform* MainCanvas() const { return _mainCanvas.Get(); }
    engine::Transform* HudCanvas() const { return _hudCanvas.Get(); }
    engine::Transform* PopupFixedSizeCanvas() const { return _popupFixedSizeCanvas.Get(); }
    engine::Transform* HeaderCanvas() const { return _headerCanvas.Get(); }
    engine::Transform* FooterFrontCanvas() const { return _footerFrontCanvas.Get(); }
    /// The front canvas.
    engine::Transform* NoneHeaderCanvas() const { return _frontCanvas.Get(); }
    engine::Transform* TutorialCanvas() const { return _tutorialCanvas.Get(); }

    UiLobbyHeaderInfo* HeaderInfo() const { return _uiLobbyHeaderInfo; }
    UiLobbyResourceHeader* ResourceHeader() const { return _uiLobbyResourceHeader; }
    engine::SceneObject* BgOnePageBook() const { return _bgOnePageBook.Get(); }
    engine::SceneObject* BgTwoPageBook() const { return _bgTwoPageBook.Get(); }
    /// The scene's header widgets and book backgrounds (set by the main scene when it builds them).
    void SetSceneReferences(UiLobbyHeaderInfo* headerInfo, UiLobbyResourceHeader* resourceHeader,
                            engine::SceneObject* bgOnePageBook, engine::SceneObject* bgTwoPageBook);

    /// Switches to the lobby on the given body tab; refused while a world is being created.
    void OpenLobbyUi(UiLobbyTabType tab);
    /// Switches to the battle window; refused while a world is being created.
    void OpenBattleUi();

    // Created under the main canvas.
    class ::UiLobbyWindow* UiLobbyWindow();
    class ::UiBattleWindow* UiBattleWindow();
    class ::UiInventoryPopupWindow* UiInventoryPopupWindow();
    class ::UiInventoryUniteWindow* UiInventoryUniteWindow();
    class ::UiFriendPopupWindow* UiFriendPopupWindow();
    class ::UiMixConfirmPopupWindow* UiMixConfirmPopupWindow();
    class ::UiMailReceivePopupWindow* UiMailReceivePopupWindow();
    class ::UiMarketSellPopupWindow* UiMarketSellPopupWindow();
    class ::UiOverViewWindow* UiOverViewWindow();
    class ::UiMonsterCardListPopupWindow* UiMonsterCardListPopupWindow();
    class ::UiLoadingPopupWindow* UiLoadingPopupWindow();
    class ::UiInventoryBlessScrollWindow* UiInventoryBlessScrollWindow();
    class ::UiGuildManagePopupWindow* UiGuildManagePopupWindow();
    class ::UiGuildInfoPopupWindow* UiGuildInfoPopupWindow();
    class ::UiArenaRewardPopupWindow* UiArenaRewardPopupWindow();
    class ::UiGuildBanPopupWindow* UiGuildBanPopupWindow();
    class ::UiGuildApprovePopupWindow* UiGuildApprovePopupWindow();
    // Created under the fixed-size popup canvas.
    class ::UiLobbySkillPopupWindow* UiLobbySkillPopupWindow();
    class ::UiLobbyCostumePopupWindow* UiLobbyCostumePopupWindow();
    class ::UiLobbyEquipmentPopupWindow* UiLobbyEquipmentPopupWindow();
    class ::UiLobbyLevelUpRewardPopupWindow* UiLobbyLevelUpRewardPopupWindow();
    class ::UiRewardPopupWindow* UiRewardPopupWindow();
    class ::UiLobbyIdleRewardPopupWindow* UiLobbyIdleRewardPopupWindow();
    class ::UiLobbyStageClearRewardPopupWindow* UiLobbyStageClearRewardPopupWindow();
    class ::UiLobbyStageFailPopupWindow* UiLobbyStageFailPopupWindow();
    class ::UiLobbyProfilePopupWindow* UiLobbyProfilePopupWindow();
    class ::UiFriendManagementPopupWindow* UiFriendManagementPopupWindow();
    class ::UiNickNameChangePopupWindow* UiNickNameChangePopupWindow();
    class ::UiStageAdRewardPopupWindow* UiStageAdRewardPopupWindow();
    class ::UiStageQuickBattlePopupWindow* UiStageQuickBattlePopupWindow();
    class ::UiGuildCreatePopupWindow* UiGuildCreatePopupWindow();
    class ::UiArenaTryPopupWindow* UiArenaTryPopupWindow();
    class ::UiMarketGoodsListPopupWindow* UiMarketGoodsListPopupWindow();
    class ::UiMarketRegisterPopupWindow* UiMarketRegisterPopupWindow();
    class ::UiLobbyMonsterCardPopupWindow* UiLobbyMonsterCardPopupWindow();
    class ::UiGuildMarkSelectPopupWindow* UiGuildMarkSelectPopupWindow();
    class ::UiCouponPopupWindow* UiCouponPopupWindow();
    class ::UiSelectRewardPopupWindow* UiSelectRewardPopupWindow();
    class ::UiGuildModifyPopupWindow* UiGuildModifyPopupWindow();
    class ::UiItemInfoPopupWindow* UiItemInfoPopupWindow();
    // Created under the header canvas.
    class ::UiTownCollectionWindow* UiTownCollectionWindow();
    class ::UiTownCostumeWindow* UiTownCostumeWindow();
    class ::UiTownEnchantWindow* UiTownEnchantWindow();
    class ::UiTownEquipmentWindow* UiTownEquipmentWindow();
    class ::UiTownGachaWindow* UiTownGachaWindow();
    class ::UiTownMarketWindow* UiTownMarketWindow();
    class ::UiEventPopupWindow* UiEventPopupWindow();
    class ::UiGuildWindow* UiGuildWindow();
    class ::UiArenaRankPopupWindow* UiArenaRankPopupWindow();
    class ::UiTownShopWindow* UiTownShopWindow();
    class ::UiInfinityTowerWindow* UiInfinityTowerWindow();
    // Created under the front canvas.
    class ::UiOpenContentsWindow* UiOpenContentsWindow();
    // Created under the footer-front canvas.
    class ::UiLobbyBodyChattingWindow* UiLobbyBodyChattingWindow();
    // Created under the tutorial canvas.
    class ::UiTutorialWindow* UiTutorialWindow();
    // Created under the the lobby window's body transform.
    class ::UiLobbyBodyTownWindow* UiLobbyBodyTownWindow();
    class ::UiLobbyBodyExploreWindow* UiLobbyBodyExploreWindow();
    class ::UiLobbyBodyStageWindow* UiLobbyBodyStageWindow();
    class ::UiLobbyBodyCharacterWindow* UiLobbyBodyCharacterWindow();
    // Created under the the lobby window's own transform.
    class ::UiLobbyQuestPopupWindow* UiLobbyQuestPopupWindow();
    class ::UiInventoryEquipmentWindow* UiInventoryEquipmentWindow();
    class ::UiInventoryCostumeWindow* UiInventoryCostumeWindow();
    class ::UiInventorySkillWindow* UiInventorySkillWindow();
    class ::UiMarketGoodPopupWindow* UiMarketGoodPopupWindow();
    class ::UiMailBoxPopupWIndow* UiMailBoxPopupWIndow();
    class ::UiArenaHistoryPopupWindow* UiArenaHistoryPopupWindow();
    class ::UiRaidInfoPopupWindow* UiRaidInfoPopupWindow();
    class ::UiRaidCreatePopupWindow* UiRaidCreatePopupWindow();
    class ::UiRaidRoomPopupWindow* UiRaidRoomPopupWindow();

protected:
    /// Binds the canvas layers to the children named after them, making the missing ones.
    void OnCreate() override;

private:
    template <class T>
    T* Access(engine::Ref<UiBaseWindow>& cache, const engine::Ref<engine::Transform>& parent);

    engine::Ref<engine::Transform> _mainCanvas;
    engine::Ref<engine::Transform> _hudCanvas;
    engine::Ref<engine::Transform> _popupFixedSizeCanvas;
    engine::Ref<engine::Transform> _headerCanvas;
    engine::Ref<engine::Transform> _footerFrontCanvas;
    engine::Ref<engine::Transform> _frontCanvas;
    engine::Ref<engine::Transform> _tutorialCanvas;
    UiLobbyHeaderInfo* _uiLobbyHeaderInfo = nullptr;
    UiLobbyResourceHeader* _uiLobbyResourceHeader = nullptr;
    engine::Ref<engine::SceneObject> _bgOnePageBook;
    engine::Ref<engine::SceneObject> _bgTwoPageBook;

    engine::Ref<UiBaseWindow> _cacheUiLoadingPopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiLobbyLevelUpRewardPopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiRewardPopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiLobbyStageClearRewardPopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiLobbyStageFailPopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiNickNameChangePopupWindow;
    engine::Ref<UiBaseWindow> _cacheUiOpenContentsWindow;
};
