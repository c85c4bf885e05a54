// The main UI root: canvas layers and where each layer's windows go.
#include "ui/framework/MainUiController.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/quest/QuestUtil.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "world/driver/GM.h"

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

engine::Transform* MainUiController::LayerTransform(WindowLayer layer) {
    switch (layer) {
    case WindowLayer::MAIN: return _mainCanvas.Get();
    case WindowLayer::POPUP_FIXED_SIZE: return _popupFixedSizeCanvas.Get();
    case WindowLayer::HEADER: return _headerCanvas.Get();
    case WindowLayer::FRONT: return _frontCanvas.Get();
    case WindowLayer::FOOTER_FRONT: return _footerFrontCanvas.Get();
    case WindowLayer::TUTORIAL: return _tutorialCanvas.Get();
    case WindowLayer::LOBBY_BODY:
    case WindowLayer::LOBBY: return LobbyTransform(layer);
    }
    return nullptr;
}

engine::Transform* MainUiController::LobbyTransform(WindowLayer layer) {
    ::UiLobbyWindow* lobby = UiLobbyWindow();
    if (!lobby) return nullptr;
    return layer == WindowLayer::LOBBY_BODY ? lobby->GetBodyTransform() : lobby->CachedTransform();
}

void MainUiController::OpenLobbyUi(UiLobbyTabType tab) {
    if (GM::IsLockedWorld()) return;
    // The battle window is reached through the registry: the lobby only needs to close it.
    if (UiBaseWindow* battle = UIManager::Instance().FindWindowUI("UiBattleWindow"); battle && battle->IsOpen(false))
        battle->Quit();
    ::UiLobbyWindow* lobby = UiLobbyWindow();
    if (!lobby) return;
    if (!lobby->IsOpen(false)) lobby->Open();
    lobby->SetBodyWindowTab(tab);
}

void MainUiController::OpenBattleUi() {
    if (GM::IsLockedWorld()) return;
    // The lobby's quit takes its body tab and the idle world down before the battle world is built.
    if (UiBaseWindow* lobby = UIManager::Instance().FindWindowUI("UiLobbyWindow"); lobby && lobby->IsOpen(true))
        lobby->Quit();
    if (::UiBattleWindow* battle = UiBattleWindow()) battle->Open();
    // Every battle opened here counts as a stage try, whatever its kind.
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::STAGE_TRY, 1);
}
