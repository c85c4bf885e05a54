// UiUtil: the static UI routines reached from every subsystem: UI roots, toasts, message boxes and covers.
#pragma once

#include <functional>
#include <string_view>

#include "data/tables/UiNotificationType.h"
#include "engine/base/Object.h"
#include "ui/popups/MessageWindowType.h"

namespace engine {
class Transform;
}
class MainUiController;

/// Never instantiated. Main thread only.
class UiUtil {
public:
    UiUtil() = delete;

    /// Default hold time of a toast, seconds.
    static constexpr float DEFAULT_TOAST_DURATION = 0.5f;

    /// The main scene's UI root (through the current main scene manager), or null outside the main scene.
    static MainUiController* GetMainUiController();
    /// How the current run finds the main scene's UI root: the scene flow lives in the shell, which installs
    /// this at start-up. Without it there is no root.
    static void SetMainUiControllerSource(std::function<MainUiController*()> source);
    /// The main UI root's main canvas, or null (popups are then created at the scene root).
    static engine::Transform* MainCanvas();
    /// The main UI root's HUD canvas, or null.
    static engine::Transform* HudCanvas();
    /// The static overlay canvas "StaticCanvas" (sorting order 100, scaled for 1080 x 1920 matched half by width,
    /// half by height, kept across scene loads), made on first request and again after it was destroyed.
    static engine::Transform* GetUiStaticCanvas();

    /// Shows the toast with `text`, held `duration` seconds when > 0, else 0.5 s.
    static void SetSimpleMessage(std::string_view text, float duration = 0);
    /// Fills and opens the static message box; `callback` gets true from the first button, false from the second,
    /// after the box has closed. Empty captions read "확인" and "취소".
    static void SetMessage(std::string_view message, std::string_view title, std::function<void(bool)> callback,
                           MessageWindowType type, std::string_view textOk = {}, std::string_view textCancel = {});
    /// true opens the network loading cover above every static popup; false quits it (no count is kept).
    static void SetNetworkLoading(bool active);
    /// Starts the loading band's slide-in and opens the loading popup.
    static void BeginLoading();
    /// Starts the loading band's slide-out and opens the loading popup again.
    static void EndLoading();
    /// Raises the badge count of a notification node by `count`, lighting the marks above it.
    static void AddBadge(UI_NOTIFICATION_TYPE type, int count);
    /// Clears the badge of a notification node.
    static void RemoveBadge(UI_NOTIFICATION_TYPE type);
};
