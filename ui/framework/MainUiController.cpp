// The main UI root: canvas layers and where each layer's windows go.
#include "ui/framework/MainUiController.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "engine/camera/FollowCameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/FrameworkNotices.h"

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

/// The layer of the actors' plates, damage numbers and dropped rewards: a world-space canvas seen through the
/// world's own camera, so what is placed at an actor's world position is drawn on the actor, in scene units (a
/// plate sits at local scale 0.01, so a template's 100 units make one scene unit).
engine::Transform* MakeWorldLayer(engine::SceneObject& parent, std::string_view name, int sortingOrder) {
    engine::SceneObject* object = engine::SceneObject::Create(std::string(name), &parent);
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetRenderMode(engine::Canvas::RenderMode::WORLD_SPACE);
    canvas->SetWorldCamera(object->AddComponent<engine::FollowCameraProjection>());
    return &object->GetTransform();
}

/// The layer of each window of MAIN_UI_WINDOWS, by class name.
struct NamedLayer {
    std::string_view name;
    WindowLayer layer;
};
#define MAIN_UI_NAMED_LAYER(Name, Layer) NamedLayer{#Name, WindowLayer::Layer},
constexpr NamedLayer kWindowLayers[] = {MAIN_UI_WINDOWS(MAIN_UI_NAMED_LAYER)};
#undef MAIN_UI_NAMED_LAYER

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
        if (existing) {
            *field = &existing->GetTransform();
        } else {
            *field = field == &_hudCanvas ? MakeWorldLayer(Owner(), name, order) : MakeLayer(Owner(), name, order);
        }
    }
}

void MainUiController::SetSceneReferences(UiLobbyHeaderInfo* headerInfo, UiLobbyResourceHeader* resourceHeader,
                                          engine::SceneObject* bgOnePageBook, engine::SceneObject* bgTwoPageBook) {
    _uiLobbyHeaderInfo = headerInfo;
    _uiLobbyResourceHeader = resourceHeader;
    _bgOnePageBook = bgOnePageBook;
    _bgTwoPageBook = bgTwoPageBook;
}

UiBaseWindow* MainUiController::CachedWindow(std::string_view key) const {
    auto it = _windows.find(key);
    return it == _windows.end() ? nullptr : it->second.Get();
}

UiBaseWindow* MainUiController::MakeWindow(const std::string& key, WindowLayer layer) {
    UIManager& registry = UIManager::Instance();
    UiBaseWindow* window = registry.FindWindowUI(key);
    if (!window) {
        engine::Transform* parent = LayerTransform(layer);
        // The lobby's own windows need the lobby first.
        if (!parent && (layer == WindowLayer::LOBBY_BODY || layer == WindowLayer::LOBBY)) return nullptr;
        window = registry.CreateWindowUI(key, parent, false);
    }
    return window;
}

UiBaseWindow* MainUiController::WindowByKey(std::string_view key) {
    for (const NamedLayer& entry : kWindowLayers) {
        if (entry.name != key) continue;
        if (UiBaseWindow* cached = CachedWindow(key)) return cached;
        const std::string name(key);
        UiBaseWindow* window = MakeWindow(name, entry.layer);
        _windows[name] = window;
        return window;
    }
    return nullptr;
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
    case WindowLayer::LOBBY: return FrameworkNotices::Get().LobbyTransform(*this, layer);
    }
    return nullptr;
}

void MainUiController::OpenLobbyUi(UiLobbyTabType tab) { FrameworkNotices::Get().OpenLobbyUi(*this, tab); }

void MainUiController::OpenBattleUi() { FrameworkNotices::Get().OpenBattleUi(*this); }
