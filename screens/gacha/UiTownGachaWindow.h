// The gacha NPC window (UiTownGachaWindow) and its two banner tab windows: the costume and the equipment draws.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "data/tables/Tables.h"
#include "data/tables/UiNotificationType.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "player/ads/AdManager.h"
#include "records/NetBagData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Label;
class ScrollRect;
class SceneObject;
} // namespace engine
class UiBaseMenuTab;
class UiGachaBannerSlot;
class UiGachaResultWindow;
class UiGachaTutorialEvent;

/// What tells the costume and the equipment banner windows apart.
struct GachaBannerWindowDef {
    GACHA_TYPE gachaType = GACHA_TYPE::COSTUME;
    /// The gacha id of the one free draw after a watched advert.
    int32_t adGachaId = 0;
    AD_TYPE adType = AD_TYPE::GACHA_COSTUME;
    std::string_view title;
    UI_NOTIFICATION_TYPE tutorialNotify = UI_NOTIFICATION_TYPE::NONE;
};

/// One tab of the gacha NPC window: the banners of its gacha type for the player's job, each offering the first
/// payable price variant of its single and multiple draw, and the advert draw with its countdown.
class UiGachaBannerWindow : public UiBaseWindow {
public:
    static constexpr std::string_view ALARM_TITLE = "알림";
    static constexpr std::string_view NOT_ENOUGH_FORMAT = "{0}가 부족합니다.";
    static constexpr std::string_view CONFIRM_FORMAT = "{0} 를 소모하여 뽑기를 진행합니다.";
    static constexpr std::string_view AD_TIMER_FORMAT = "남은시간\n{0}";

    explicit UiGachaBannerWindow(GachaBannerWindowDef def) : _def(def) {}

    /// Base open, the diamond and mileage header with the window's title, every banner rebuilt, the advert draw's
    /// state read again; the tutorial's shortcut ends.
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit, then every banner goes back to the pool.
    void Quit() override;
    void ClearSlot();
    void InitializeGachaBanner();
    /// Fills a banner from its row: the first payable single and multiple draws (else the last of each list).
    void RefreshBanner(UiGachaBannerSlot& slot, const GachaGroupTable::GachaGroupData& tableData);
    void RefreshAllBanners();
    /// The banner buttons' actions: a shortfall message, or a confirmation and then the draw request.
    void TrySingleGacha(int32_t tableId, int32_t isFree);
    void TryMultipleGacha(int32_t tableId, int32_t isFree);
    /// The advert draw is available while the server's free count for its id is at least 1.
    void InitializeAdSingleGacha();
    void OnClickAdSingleGacha();
    void OnCompleteAd(bool result);
    /// Puts the tutorial's mark on the first banner's multiple-draw button; multiple draws then skip their
    /// confirmation until the next Open.
    void SetTutorial();

    const GachaBannerWindowDef& Def() const { return _def; }
    const std::vector<engine::Ref<UiGachaBannerSlot>>& GachaSlotInstances() const { return _gachaSlotInstances; }
    /// The banner of a GachaGroup idx, or null.
    UiGachaBannerSlot* FindSlot(int32_t groupIdx) const;
    bool UsedAdGacha() const { return _usedAdGacha; }
    bool IsPlayingTutorial() const { return _isPlayingTutorial; }
    engine::SceneObject* AdCover() const { return _objectDisableAdGacha.Get(); }
    engine::Label* AdTimerText() const { return _textAdGachaTimer.Get(); }

protected:
    void OnCreate() override;
    /// The order of the banners: the costume window by gacha_order; the equipment window unlocked first.
    virtual bool SortGachaOrder(const GachaGroupTable::GachaGroupData& a, const GachaGroupTable::GachaGroupData& b) const;
    /// Whether the banner is shown locked; only equipment banners lock.
    virtual bool IsLocked(const GachaGroupTable::GachaGroupData& row) const;

private:
    void TryGacha(int32_t tableId, int32_t isFree, bool multiple);
    void SendGacha(int32_t tableId, int32_t isFree, bool multiple);
    engine::Routine ProcessAdGachaTimer();

    GachaBannerWindowDef _def;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::vector<engine::Ref<UiGachaBannerSlot>> _gachaSlotInstances;
    std::map<int32_t, engine::Ref<UiGachaBannerSlot>> _gachaTableIdMappingSlot;
    engine::Ref<engine::SceneObject> _objectDisableAdGacha;
    engine::Ref<engine::Label> _textAdGachaTimer;
    bool _usedAdGacha = false;
    bool _isPlayingTutorial = false;
};

class UiGachaCostumeWindow final : public UiGachaBannerWindow {
public:
    UiGachaCostumeWindow()
        : UiGachaBannerWindow({GACHA_TYPE::COSTUME, 1, AD_TYPE::GACHA_COSTUME, "코스튬 뽑기",
                               UI_NOTIFICATION_TYPE::TOWN_GACHA_COSTUME_MULTI}) {}
};

class UiGachaEquipmentWindow final : public UiGachaBannerWindow {
public:
    UiGachaEquipmentWindow()
        : UiGachaBannerWindow({GACHA_TYPE::EQUIPMENT, 7, AD_TYPE::GACHA_EQUIPMENT, "장비 뽑기",
                               UI_NOTIFICATION_TYPE::TOWN_GACHA_EQUIPMENT_MULTI}) {}

protected:
    bool SortGachaOrder(const GachaGroupTable::GachaGroupData& a, const GachaGroupTable::GachaGroupData& b) const override;
    bool IsLocked(const GachaGroupTable::GachaGroupData& row) const override;
};

/// What the town's fortune-teller opens: the costume tab (first) and the equipment tab, and the result window
/// that a draw's reply opens over them.
class UiTownGachaWindow : public UiPopupWindow<UiTownGachaWindow> {
public:
    enum class TAB_TYPE : int32_t { COSTUME = 0, EQUIPMENT = 1, PET = 2, MAX = 3 };

    /// Opens on the costume tab.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit, then the tab window closes and is forgotten.
    void Quit() override;
    /// Closes the shown tab and opens the chosen one; PET and other values open nothing and keep the current one.
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickGachaTab(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }
    /// The tutorial's mark on the shown tab.
    void SetNotifyTarget();
    /// The draw's reply: the result window opens with the drawn entries; when it closes, the tab that was showing
    /// opens again so its banners show the new balances.
    void SetGachaResult(const std::vector<NetBagData>& gachaResults, int32_t gachaIdx);

    UiGachaCostumeWindow* GachaCostumeWindow() const { return _gachaCostumeWindow.Get(); }
    UiGachaEquipmentWindow* GachaEquipmentWindow() const { return _gachaEquipmentWindow.Get(); }
    UiGachaResultWindow* GachaResultWindow() const { return _gachaResultWindow.Get(); }
    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// The tutorial's gacha step: the mark on the tab of that gacha type.
    void OnGachaTutorial(UiGachaTutorialEvent& ev);

    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiGachaCostumeWindow> _gachaCostumeWindow;
    engine::Ref<UiGachaEquipmentWindow> _gachaEquipmentWindow;
    engine::Ref<UiGachaResultWindow> _gachaResultWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::COSTUME;
    engine::Ref<UiBaseWindow> _currentWindow;
};
