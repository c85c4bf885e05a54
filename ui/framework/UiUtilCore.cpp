// UiUtil's framework routines: roots, static canvas, toasts, message boxes, loading covers and badges.
#include "ui/framework/UiUtilCore.h"

#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/notify/NotificationManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"

namespace {
/// The UI state of the current run, kept by the Application: the static canvas and how the UI roots are found.
struct UiUtilState {
    // Reads null once the canvas is destroyed, which makes GetUiStaticCanvas build another.
    engine::Ref<engine::Transform> staticCanvas;
    std::function<MainUiController*()> mainUiController;
    std::function<TitleUiController*()> titleUiController;
};
UiUtilState& S() { return engine::ApplicationStore<UiUtilState>(); }
} // namespace

MainUiController* UiUtil::GetMainUiController() {
    const std::function<MainUiController*()>& source = S().mainUiController;
    // Calling an empty std::function throws, so a run with no source installed gets null instead.
    return source ? source() : nullptr;
}

void UiUtil::SetMainUiControllerSource(std::function<MainUiController*()> source) {
    // Replaces any earlier source. The function is called on each request and its result isn't
    // cached, so a root that changes with the scene is picked up.
    S().mainUiController = std::move(source);
}

engine::Transform* UiUtil::MainCanvas() {
    MainUiController* root = GetMainUiController();
    return root ? root->MainCanvas() : nullptr;
}

engine::Transform* UiUtil::HudCanvas() {
    MainUiController* root = GetMainUiController();
    return root ? root->HudCanvas() : nullptr;
}

::TitleUiController* UiUtil::TitleUiController() {
    // The leading :: is needed because inside UiUtil the plain name means this function, not the
    // class.
    const std::function<::TitleUiController*()>& source = S().titleUiController;
    return source ? source() : nullptr;
}

void UiUtil::SetTitleUiControllerSource(std::function<::TitleUiController*()> source) {
    S().titleUiController = std::move(source);
}

engine::Transform* UiUtil::GetUiStaticCanvas() {
    // A reference into the run's store, not a copy: the assignment at the end is what lets the
    // next call find this canvas.
    engine::Ref<engine::Transform>& staticCanvas = S().staticCanvas;
    if (engine::Transform* live = staticCanvas.Get()) return live;
    engine::SceneObject* object = engine::SceneObject::Create("StaticCanvas");
    // Popups under this canvas live as long as it does, so keeping it across scene loads keeps
    // them as well.
    engine::DontDestroyOnLoad(object);
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::SCREEN_SPACE_OVERLAY);
    canvas->SetSortingOrder(100);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT);
    scaler->SetMatchWidthOrHeight(0.5f);
    object->AddComponent<engine::GraphicRaycaster>();
    staticCanvas = rect;
    return rect;
}

void UiUtil::SetSimpleMessage(std::string_view text, float duration) {
    UiSimpleMessagePopupWindow* toast = UiSimpleMessagePopupWindow::Instance();
    if (!toast) return;
    // Zero and negative values fall back to the default: 0 and -1 both hold 0.5 s, 2 holds 2 s.
    toast->SetDuration(duration > 0 ? duration : DEFAULT_TOAST_DURATION);
    // Must follow SetDuration, as the sequence takes its hold time when it starts. Open comes
    // last, so its layout pass measures the new text.
    toast->SetMessage(text);
    toast->Open();
}

void UiUtil::SetMessage(std::string_view message, std::string_view title, std::function<void(bool)> callback,
                        MessageWindowType type, std::string_view textOk, std::string_view textCancel) {
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    if (!box) return;
    // The box is filled before it opens, so it never appears with the previous question. There is
    // one shared box: a second call replaces the text and callback of a question still on screen.
    box->SetMessage(message, title, std::move(callback), type, textOk, textCancel);
    box->Open();
}

void UiUtil::SetNetworkLoading(bool active) {
    UiNetworkLoadingWindow* cover = UiNetworkLoadingWindow::Instance();
    if (!cover) return;
    // Calls don't nest: after two calls with true, a single false takes the cover away, even if
    // another request is still waiting.
    if (active) cover->Open();
    else cover->Quit();
}

void UiUtil::BeginLoading() {
    MainUiController* root = GetMainUiController();
    // The popup comes from the main UI root, unlike the toast and the message box, so outside the
    // main scene both loading calls do nothing.
    UiLoadingPopupWindow* loading = root ? root->UiLoadingPopupWindow() : nullptr;
    if (!loading) return;
    loading->BeginLoading();
    loading->Open();
}

void UiUtil::EndLoading() {
    MainUiController* root = GetMainUiController();
    UiLoadingPopupWindow* loading = root ? root->UiLoadingPopupWindow() : nullptr;
    if (!loading) return;
    loading->EndLoading();
    // Opened here too, so that the slide-out has a visible window to play in; this function
    // doesn't close the popup itself.
    loading->Open();
}

void UiUtil::AddBadge(UI_NOTIFICATION_TYPE type, int count) {
    NotificationManager::Instance().SetUiNotification(type, count);
}

// Also what a click on an unlocked UiNotifyTarget ends in, through OnClickButton.
void UiUtil::RemoveBadge(UI_NOTIFICATION_TYPE type) { NotificationManager::Instance().RemoveNotification(type); }
