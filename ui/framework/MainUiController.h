// MainUiController: the main scene's UI root: canvas layers, header widgets, book backgrounds and one accessor
// per screen window, all through one template that finds or creates the window through the registry.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class Transform;
}
/// The screen windows of the main scene and the layer each is created under, in the order of the layers. The guild
/// window's and the market's popups lie on the front layer, above their host windows of the header layer.
#define MAIN_UI_WINDOWS(X) \
    X(UiLobbyWindow, MAIN) \
    X(UiBattleWindow, MAIN) \
    X(UiInventoryPopupWindow, MAIN) \
    X(UiInventoryUniteWindow, MAIN) \
    X(UiFriendPopupWindow, MAIN) \
    X(UiMixConfirmPopupWindow, MAIN) \
    X(UiMailReceivePopupWindow, MAIN) \
    X(UiOverViewWindow, MAIN) \
    X(UiMonsterCardListPopupWindow, MAIN) \
    X(UiLoadingPopupWindow, MAIN) \
    X(UiInventoryBlessScrollWindow, MAIN) \
    X(UiLobbySkillPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyCostumePopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyEquipmentPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyLevelUpRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyIdleRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyStageClearRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyStageFailPopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyProfilePopupWindow, POPUP_FIXED_SIZE) \
    X(UiFriendManagementPopupWindow, POPUP_FIXED_SIZE) \
    X(UiNickNameChangePopupWindow, POPUP_FIXED_SIZE) \
    X(UiStageAdRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiStageQuickBattlePopupWindow, POPUP_FIXED_SIZE) \
    X(UiLobbyMonsterCardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiCouponPopupWindow, POPUP_FIXED_SIZE) \
    X(UiSelectRewardPopupWindow, POPUP_FIXED_SIZE) \
    X(UiItemInfoPopupWindow, POPUP_FIXED_SIZE) \
    X(UiTownCollectionWindow, HEADER) \
    X(UiTownCostumeWindow, HEADER) \
    X(UiTownEnchantWindow, HEADER) \
    X(UiTownEquipmentWindow, HEADER) \
    X(UiTownGachaWindow, HEADER) \
    X(UiTownMarketWindow, HEADER) \
    X(UiEventPopupWindow, HEADER) \
    X(UiGuildWindow, HEADER) \
    X(UiArenaRankPopupWindow, HEADER) \
    X(UiArenaTryPopupWindow, HEADER) \
    X(UiArenaRewardPopupWindow, HEADER) \
    X(UiArenaHistoryPopupWindow, HEADER) \
    X(UiTownShopWindow, HEADER) \
    X(UiInfinityTowerWindow, HEADER) \
    X(UiOpenContentsWindow, FRONT) \
    X(UiMarketGoodsListPopupWindow, FRONT) \
    X(UiMarketGoodPopupWindow, FRONT) \
    X(UiMarketSellPopupWindow, FRONT) \
    X(UiMarketRegisterPopupWindow, FRONT) \
    X(UiGuildInfoPopupWindow, FRONT) \
    X(UiGuildCreatePopupWindow, FRONT) \
    X(UiGuildMarkSelectPopupWindow, FRONT) \
    X(UiGuildModifyPopupWindow, FRONT) \
    X(UiGuildManagePopupWindow, FRONT) \
    X(UiGuildApprovePopupWindow, FRONT) \
    X(UiGuildBanPopupWindow, FRONT) \
    X(UiLobbyBodyChattingWindow, FOOTER_FRONT) \
    X(UiTutorialWindow, TUTORIAL) \
    X(UiLobbyBodyTownWindow, LOBBY_BODY) \
    X(UiLobbyBodyExploreWindow, LOBBY_BODY) \
    X(UiLobbyBodyStageWindow, LOBBY_BODY) \
    X(UiLobbyBodyCharacterWindow, LOBBY_BODY) \
    X(UiLobbyQuestPopupWindow, LOBBY) \
    X(UiInventoryEquipmentWindow, LOBBY) \
    X(UiInventoryCostumeWindow, LOBBY) \
    X(UiInventorySkillWindow, LOBBY) \
    X(UiMailBoxPopupWIndow, LOBBY) \
    X(UiRaidInfoPopupWindow, LOBBY) \
    X(UiRaidCreatePopupWindow, LOBBY) \
    X(UiRaidRoomPopupWindow, LOBBY)

#define MAIN_UI_DECLARE_WINDOW(Name, Layer) class Name;
MAIN_UI_WINDOWS(MAIN_UI_DECLARE_WINDOW)
#undef MAIN_UI_DECLARE_WINDOW
class UiLobbyHeaderInfo;
class UiLobbyResourceHeader;

/// Where a window of the main scene is created.
enum class WindowLayer {
    MAIN = 0,
    POPUP_FIXED_SIZE = 1,
    HEADER = 2,
    FRONT = 3,
    FOOTER_FRONT = 4,
    TUTORIAL = 5,
    LOBBY_BODY = 6,
    LOBBY = 7,
};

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

    /// Switches to the lobby on the given body tab; refused while a world is being created. The lobby and the
    /// battle belong to the screens, which the framework reaches through FrameworkNotices.
    void OpenLobbyUi(UiLobbyTabType tab);
    /// Switches to the battle window; refused while a world is being created.
    void OpenBattleUi();

    /// The window of class T, created under `layer`: the cached one, else the registered one (adopted), else a
    /// new hidden one; never opened. Null when the window is not a T or the layer does not exist yet.
    template <class T> T* Window(WindowLayer layer);
    /// As the accessor of the window class named `key` (a class of MAIN_UI_WINDOWS, whose template kind is
    /// registered), for a screen that opens a window of a screen above it without knowing its class. Null for
    /// a name not in the list.
    UiBaseWindow* WindowByKey(std::string_view key);

    // One accessor per screen window, named after its class (the registry key and template name). Each is a
    // template only so that it is compiled where its window class is known.
#define MAIN_UI_WINDOW_ACCESSOR(Name, Layer) \
    template <class T = class ::Name> T* Name() { return Window<T>(WindowLayer::Layer); }
    MAIN_UI_WINDOWS(MAIN_UI_WINDOW_ACCESSOR)
#undef MAIN_UI_WINDOW_ACCESSOR

protected:
    /// Binds the canvas layers to the children named after them, making the missing ones.
    void OnCreate() override;

private:
    /// The window handed out before under `key`, or null.
    UiBaseWindow* CachedWindow(std::string_view key) const;
    /// The registered window of `key`, else a new hidden one under the layer; null when the layer does not exist
    /// yet. The caller keeps it for the next call.
    UiBaseWindow* MakeWindow(const std::string& key, WindowLayer layer);
    /// The transform a layer's windows are created under; null for a layer that does not exist yet. The lobby
    /// layers (the lobby's body and the lobby itself) make the lobby window first.
    engine::Transform* LayerTransform(WindowLayer layer);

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

    /// The windows handed out, by registry key.
    std::map<std::string, engine::Ref<UiBaseWindow>, std::less<>> _windows;
};

template <class T>
T* MainUiController::Window(WindowLayer layer) {
    static_assert(std::is_base_of_v<UiBaseWindow, T>);
    const std::string key = WindowKey<T>();
    if (UiBaseWindow* cached = CachedWindow(key)) return dynamic_cast<T*>(cached);
    RegisterWindowKind<T>();
    T* typed = dynamic_cast<T*>(MakeWindow(key, layer));
    _windows[key] = typed;
    return typed;
}
