// UiUtil's routines the framework itself uses: the UI roots and the static canvas, the toast, the message box,
// the covers and the loading band, the badges, and the screen and canvas coordinate conversions.
#pragma once

#include <functional>
#include <string_view>

#include "data/tables/UiNotificationType.h"
#include "engine/base/Math.h"
#include "ui/framework/MessageWindowType.h"

namespace engine {
class Canvas;
class ICameraProjection;
class RectTransform;
class Transform;
} // namespace engine
class MainUiController;
class TitleUiController;

/// UiUtil's routines are free functions of one namespace, each declared in the folder of what it needs: these with
/// the framework, the reward texts and icons with the widgets (ui/widgets/UiUtilReward.h), the rest in
/// ui/util/UiUtil.h, which includes both; the top bar's with the lobby (screens/lobby/UiUtilHeader.h) and the
/// collection notifier's with it (screens/collection/UiCollectionNotifyWindow.h). Main thread only.
namespace UiUtil {

/// Default hold time of a toast, seconds.
inline constexpr float DEFAULT_TOAST_DURATION = 0.5f;

/// The main scene's UI root (through the current main scene manager), or null outside the main scene.
MainUiController* GetMainUiController();
/// How the current run finds the main scene's UI root: the scene flow lives in the shell, which installs this at
/// start-up. Without it there is no root.
void SetMainUiControllerSource(std::function<MainUiController*()> source);
/// The main UI root's main canvas, or null (popups are then created at the scene root).
engine::Transform* MainCanvas();
/// The main UI root's HUD canvas, or null.
engine::Transform* HudCanvas();
/// The title scene's UI root, or null outside the title scene.
::TitleUiController* TitleUiController();
/// How the current run finds the title scene's UI root; installed by the shell like the main UI root's.
void SetTitleUiControllerSource(std::function<::TitleUiController*()> source);
/// The static overlay canvas "StaticCanvas" (sorting order 100, scaled for 1080 x 1920 matched half by width,
/// half by height, kept across scene loads), made on first request and again after it was destroyed.
engine::Transform* GetUiStaticCanvas();

/// Shows the toast with `text`, held `duration` seconds when > 0, else 0.5 s.
void SetSimpleMessage(std::string_view text, float duration = 0);
/// Fills and opens the static message box; `callback` gets true from the first button, false from the second,
/// after the box has closed. Empty captions read "확인" and "취소".
void SetMessage(std::string_view message, std::string_view title, std::function<void(bool)> callback,
                MessageWindowType type, std::string_view textOk = {}, std::string_view textCancel = {});
/// true opens the network loading cover above every static popup; false quits it (no count is kept).
void SetNetworkLoading(bool active);
/// Starts the loading band's slide-in and opens the loading popup.
void BeginLoading();
/// Starts the loading band's slide-out and opens the loading popup again.
void EndLoading();
/// Raises the badge count of a notification node by `count`, lighting the marks above it.
void AddBadge(UI_NOTIFICATION_TYPE type, int count);
/// Clears the badge of a notification node.
void RemoveBadge(UI_NOTIFICATION_TYPE type);

// Geometry. Screen points are pixels from the bottom-left corner; a null camera maps an overlay canvas.
/// The rectangle of the four world corners: x, y of the first, width and height to the third.
engine::Rect GetScreenCoordinates(const engine::RectTransform& rect);
/// ((x - 0.5) x canvas width, (y - 0.5) x canvas height, 0).
engine::Vector3 ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 viewport);
engine::Vector3 WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 world,
                                      const engine::ICameraProjection* camera = nullptr);
engine::Vector3 ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vector2 screen);
/// The screen point of `rect`'s centre taken relative to the transform's own rectangle.
engine::Vector2 GetCenterPosition(const engine::RectTransform& transform, engine::Rect rect);

} // namespace UiUtil
