// UiUtil: the static UI routines reached from every subsystem: UI roots, toasts, message boxes and covers, the
// top bar and its resource header stack, docking, geometry, and the reward texts, icons and tooltips.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/BagType.h"
#include "data/enums/DamageType.h"
#include "data/enums/RewardType.h"
#include "data/tables/UiNotificationType.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "ui/popups/MessageWindowType.h"
#include "ui/util/HeaderData.h"

namespace engine {
class Canvas;
class ICameraProjection;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine
class ActorStats;
class InventorySlotData;
class InventorySortHandler;
class MainUiController;
class TitleUiController;
class UiBaseWindow;
class UiDockPannel;
class UiInventoryBlessScrollWindow;
class UiInventoryCostumeWindow;
class UiInventoryEquipmentWindow;
class UiInventorySkillWindow;
class UiInventoryUniteWindow;
class UiItemSlot;
class UiLobbyHeaderInfo;
class UiLobbyResourceHeader;
class UiLobbyWindow;
struct NetBagData;
struct NetSkillData;

/// Never instantiated. Main thread only.
class UiUtil {
public:
    UiUtil() = delete;

    /// Default hold time of a toast, seconds.
    static constexpr float DEFAULT_TOAST_DURATION = 0.5f;

    // Literals the screens share.
    static constexpr std::string_view WHITE_SPACE = " ";
    static constexpr std::string_view GRADE_PREFIX = "grade_";
    static constexpr std::string_view SPRITE_FONT = "<sprite={0}{1}>";
    static constexpr std::string_view SPRITE_DAMAGE_FONT = "<sprite={0}{1}>";
    static constexpr std::string_view NORMAL_DAMAGE_PREFIX = "1";
    static constexpr std::string_view CRITICAL_DAMAGE_PREFIX = "3";
    static constexpr std::string_view HP_RECOVERY_PREFIX = "4";
    static constexpr std::string_view MP_RECOVERY_PREFIX = "2";
    static constexpr std::string_view GUARD_DAMAGE_PREFIX = "";
    static constexpr std::string_view TIME_FORMAT = "{0:D2}:{1:D2}:{2:D2}";
    static constexpr int32_t INVAILD_VALUE = -1;
    static constexpr int32_t INVAILD_GRADE = 0;
    static constexpr int32_t MIN_GRADE = 1;
    static constexpr int32_t MAX_GRADE = 6;
    static constexpr int32_t MAX_BAG_LEVEL = 5;
    static constexpr int32_t MAX_WEEKLY_REWARD = 5;
    static constexpr int32_t MAX_DAILY_REWARD = 5;
    static constexpr int32_t HEART_REQUEST_TIME = 60;
    static constexpr int32_t DEFAULT_START_PAGE = 1;
    static constexpr int32_t DEFALUT_MIN_PAGE = 1;
    static constexpr std::string_view GUILD_TEXT_FORMAT = "{0} 길드에서 당신을 초대했습니다.";
    static constexpr std::string_view MAIL_DAILY_ARENA_TEXT_FORMAT =
        "오늘의 아레나에서 {0} 위 권을 달성했습니다.\n아래와 같은 보상을 지급합니다.";
    static constexpr std::string_view PRODUCT_TEXT_FORMAT = "- {0} x{1}";
    static constexpr std::string_view LEVEL_TEXT_FORMAT = "Lv. {0}";
    static constexpr std::string_view MAX_TEXT = "MAX";

    /// The main scene's UI root (through the current main scene manager), or null outside the main scene.
    static MainUiController* GetMainUiController();
    /// How the current run finds the main scene's UI root: the scene flow lives in the shell, which installs
    /// this at start-up. Without it there is no root.
    static void SetMainUiControllerSource(std::function<MainUiController*()> source);
    /// The main UI root's main canvas, or null (popups are then created at the scene root).
    static engine::Transform* MainCanvas();
    /// The main UI root's HUD canvas, or null.
    static engine::Transform* HudCanvas();
    /// The title scene's UI root, or null outside the title scene.
    static ::TitleUiController* TitleUiController();
    /// How the current run finds the title scene's UI root; installed by the shell like the main UI root's.
    static void SetTitleUiControllerSource(std::function<::TitleUiController*()> source);
    /// The main UI root's lobby window, or null.
    static ::UiLobbyWindow* LobbyWindow();
    /// The lobby's top bar (the main scene's header widget), or null.
    static UiLobbyHeaderInfo* LobbyHeaderInfo();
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
    /// Shows or hides the lobby top bar's disconnect mark; nothing unless the main UI root and the lobby exist.
    static void SetNetworkDisconnectState(bool isDisconnected);
    /// Pauses, resumes or feeds the static collection-complete notifier.
    static void SetPauseCollectionNotify();
    static void SetResumeCollectionNofify();
    static void AddCollectionNotifty(int32_t groupId, int32_t count);

    // The top bar and the resource header: each routine refreshes the lobby top bar, then its header slots.
    static void UpdateRedGold();
    static void UpdateQuorelGold();
    static void UpdateDiamond();
    static void UpdateSkillPoint();
    static void UpdateNickname();
    static void UpdateLevel();
    static void UpdateExp();
    static void UpdateToken();
    static void UpdateItem();
    /// Switches the top bar to the resource header with `flag` and `title` for `window` and pushes the state; the
    /// window's next quit pops it and restores the state below (the lobby top bar when none is left).
    static void OpenHeaderResource(UiBaseWindow* window, RESOURCE_COIN_FLAG flag, std::string_view title);
    /// The resource header state on top of the stack, or none while the lobby top bar shows.
    static std::optional<HeaderData> CurrentHeaderData();
    /// The player's progress within the current level, in [0, 1].
    static float GetPlayerExpRate();
    /// The progress of `exp` (cumulative) at `level`, where `levelEnd` gives each level's cumulative end: 0 when a
    /// level's span is empty or negative, otherwise the ratio clamped to [0, 1].
    static float ExpRate(int32_t level, int64_t exp, int64_t levelEnd, int64_t previousLevelEnd);

    // Docking of the inventory windows into a host's panel; each first hands `handler` to the window.
    using InventoryClickDelegate = std::function<void(InventorySlotData*)>;
    static ::UiInventoryEquipmentWindow* SetDockEquipmentInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                   InventorySortHandler* handler,
                                                                   InventoryClickDelegate clickDelegate);
    static ::UiInventoryBlessScrollWindow* SetDockBlessScrollInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                       InventorySortHandler* handler,
                                                                       InventoryClickDelegate clickDelegate);
    static ::UiInventorySkillWindow* SetDockSkillInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                           InventorySortHandler* handler,
                                                           InventoryClickDelegate clickDelegate);
    static ::UiInventoryCostumeWindow* SetDockCostumeInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                               InventorySortHandler* handler,
                                                               InventoryClickDelegate clickDelegate);
    static ::UiInventoryUniteWindow* SetDockUniteInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                           InventorySortHandler* handler,
                                                           InventoryClickDelegate clickDelegate);
    /// Opens `pannel` and makes it fill `rect` (scale 1, position 0, anchored position 0, offsets 0).
    static void SetDockPannel(engine::RectTransform* rect, UiBaseWindow* pannel);
    /// Quits the panel window.
    static void SetUnDockPannel(UiBaseWindow* pannel);
    static void SetActiveOnePageBookBg(bool active);
    static void SetActiveTwoPageBookBg(bool active);
    /// Puts the scroll rect's content back at anchored position (0, 0).
    static void ResetScrollPosition(engine::ScrollRect* scrollRect);

    // Geometry. Screen points are pixels from the bottom-left corner; a null camera maps an overlay canvas.
    /// The rectangle of the four world corners: x, y of the first, width and height to the third.
    static engine::Rect GetScreenCoordinates(const engine::RectTransform& rect);
    /// ((x - 0.5) x canvas width, (y - 0.5) x canvas height, 0).
    static engine::Vector3 ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 viewport);
    static engine::Vector3 WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 world,
                                                 const engine::ICameraProjection* camera = nullptr);
    static engine::Vector3 ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vector2 screen);
    /// The screen point of `rect`'s centre taken relative to the transform's own rectangle.
    static engine::Vector2 GetCenterPosition(const engine::RectTransform& transform, engine::Rect rect);

    // Reward names, icons and grades.
    /// The display name of a reward, with " " and its grouped amount when `isShowAmount` and the amount is > 0.
    static std::string ToText(const Reward& reward, bool isShowAmount);
    static std::string ToText(const Cost& cost, bool isShowAmount);
    /// The names of all rewards, `perLineString` between two of them.
    static std::string ToText(std::span<const Reward> rewards, std::string_view perLineString, bool isShowAmount);
    /// The plain name of an item, equipment or costume row (which must exist); empty for other types.
    static std::string ToText(GOODS_TYPE type, int32_t tableId);
    /// The icon of a reward type and table id; none for a missing row, atlas or sprite and for other types.
    static std::optional<engine::AtlasSprite> GetRewardTypeSprite(REWARD_TYPE type, int32_t tableId);
    static std::optional<engine::AtlasSprite> GetRewardSprtie(const Reward& reward);
    static std::optional<engine::AtlasSprite> GetCostSprite(const Cost& cost);
    static std::optional<engine::AtlasSprite> GetGoodsTypeSprite(GOODS_TYPE type, int32_t tableId);
    /// The row's grade for equipment, items and costumes (the row must exist); 1 for every other type.
    static int32_t GetRewardGrade(REWARD_TYPE type, int32_t tableId);
    /// "grade_" + grade in the ItemGradeBg atlas.
    static std::optional<engine::AtlasSprite> GetEquipmentGradeSlot(int32_t grade);
    /// "img_card" for grade <= 2, else "grade_" + grade, in the Gacha atlas.
    static std::optional<engine::AtlasSprite> GetGachaGradeSlot(int32_t grade);
    /// Fills a slot from a reward: icon, count, grade frame, cached reward.
    static void ApplyItemSlotIcon(UiItemSlot& slot, const Reward& reward);
    /// Fills a slot from a bag entry (its row must exist): icon, cached reward, count, grade frame.
    static void ApplyItemSlotIcon(UiItemSlot& slot, const NetBagData& bagData);

    // Texts.
    /// Appends the reward's description lines to `builder`, or to the shared builder (emptied) when null.
    static std::string& AppendRewradDescription(const Reward& reward, std::string* builder = nullptr);
    /// The long-press tooltip text of a reward (built in the shared builder).
    static std::string ToTooltipText(const Reward& reward);
    /// The decimal digits of `value` as sprite-font tags of the damage type's prefix.
    static std::string NumberToSpriteString(int64_t value, DAMAGE_TYPE type);

    // Battle point.
    static int32_t CalculateStatBattlePoint(ActorStats& stats);
    static int32_t CalculateSkillBattlePoint(const NetSkillData* hpPotion, const NetSkillData* mpPotion,
                                             std::span<NetSkillData* const> skillSlots);

private:
    static void PopHeaderResource();
    static void ShowResourceHeader(bool show);
};
