// UiUtil: the static UI routines reached from every subsystem. This header gathers the framework's part (roots,
// toasts, message boxes, covers, badges, geometry) and the widgets' part (reward texts, icons and tooltips), and
// adds docking, the book backgrounds, the experience ratio and the literals the screens share.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/UiUtilReward.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine
class UiBaseWindow;

/// Main thread only.
namespace UiUtil {

// Literals the screens share.
inline constexpr std::string_view TIME_FORMAT = "{0:D2}:{1:D2}:{2:D2}";
inline constexpr int32_t INVAILD_VALUE = -1;
inline constexpr int32_t INVAILD_GRADE = 0;
inline constexpr int32_t MIN_GRADE = 1;
inline constexpr int32_t MAX_GRADE = 6;
inline constexpr int32_t MAX_BAG_LEVEL = 5;
inline constexpr int32_t MAX_WEEKLY_REWARD = 5;
inline constexpr int32_t MAX_DAILY_REWARD = 5;
inline constexpr int32_t HEART_REQUEST_TIME = 60;
inline constexpr int32_t DEFAULT_START_PAGE = 1;
inline constexpr int32_t DEFALUT_MIN_PAGE = 1;
inline constexpr std::string_view GUILD_TEXT_FORMAT = "{0} 길드에서 당신을 초대했습니다.";
inline constexpr std::string_view MAIL_DAILY_ARENA_TEXT_FORMAT =
    "오늘의 아레나에서 {0} 위 권을 달성했습니다.\n아래와 같은 보상을 지급합니다.";
inline constexpr std::string_view PRODUCT_TEXT_FORMAT = "- {0} x{1}";
inline constexpr std::string_view LEVEL_TEXT_FORMAT = "Lv. {0}";
inline constexpr std::string_view MAX_TEXT = "MAX";

/// The player's progress within the current level, in [0, 1].
float GetPlayerExpRate();
/// The progress of `exp` (cumulative) at `level`, where `levelEnd` gives each level's cumulative end: 0 when a
/// level's span is empty or negative, otherwise the ratio clamped to [0, 1].
float ExpRate(int32_t level, int64_t exp, int64_t levelEnd, int64_t previousLevelEnd);

// Docking (the inventory kinds dock through screens/inventory/UiInventoryDock.h).
/// Opens `pannel` and makes it fill `rect` (scale 1, position 0, anchored position 0, offsets 0).
void SetDockPannel(engine::RectTransform* rect, UiBaseWindow* pannel);
/// Quits the panel window.
void SetUnDockPannel(UiBaseWindow* pannel);
void SetActiveOnePageBookBg(bool active);
void SetActiveTwoPageBookBg(bool active);
/// Puts the scroll rect's content back at anchored position (0, 0).
void ResetScrollPosition(engine::ScrollRect* scrollRect);

} // namespace UiUtil
