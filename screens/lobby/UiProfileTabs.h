// The three tab windows of the profile popup: the detailed stats with the stat console and its reset, an empty
// guest book, and the options (ids, volumes, the game-service binding, the coupon and the community page).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

class UiStatConsole;
namespace engine {
class Button;
class Label;
class Slider;
} // namespace engine

/// The player's detailed stats above the stat console; a watched advert resets every invested point.
class UiProfileStatWindow : public UiBaseWindow {
public:
    /// The shown detail stats, in this order.
    enum class DETAIL_STAT_TYPE : int32_t {
        BATTLE_POINT = 0, HP, MP, ATK, DEF, CRI_RATE, CRI_DAMAGE, ACCURACY, EVADE, ATTACK_SPEED, MOVE_SPEED,
        HP_POTION, MP_POTION, MAX
    };
    static constexpr size_t DETAIL_COUNT = static_cast<size_t>(DETAIL_STAT_TYPE::MAX);

    /// Base open; the console reports its changes here and starts over.
    void Open() override;
    using UiBaseWindow::Open;
    void RefreshDetailStats();
    /// Plays the stat reset advert.
    void OnClickResetStat();
    /// A watched advert resets the invested points, starts the console over and sends the ResetStat record.
    void OnCompleteAd(bool result);

    UiStatConsole* StatConsole() const { return _statConsole.Get(); }
    std::string DetailText(DETAIL_STAT_TYPE type) const;

protected:
    void OnCreate() override;

private:
    engine::Ref<UiStatConsole> _statConsole;
    engine::Ref<engine::Button> _buttonReset;
    std::array<engine::Ref<engine::Label>, DETAIL_COUNT> _textStatDetails;
};

/// A tab window with no content of its own.
class UiProfileGuestBookWindow : public UiBaseWindow {};

/// The player's ids, the two volume sliders, the game-service binding, the coupon popup and the community page.
class UiProfileOptionWindow : public UiBaseWindow {
public:
    /// Base open; ids, the sliders at the current volumes (nothing written), the binding label.
    void Open() override;
    using UiBaseWindow::Open;
    void OnChangeBGMVoume(float value);
    void OnChangeEffectVoume(float value);
    void OnClickCoupon();
    /// "연결 됨" when the game-service login is bound, else "연결되지 않음".
    void RefreshAccountBindType();
    /// Starts the game-service login when not bound; says so when it is.
    void OnClickGoogleLogin();
    /// Opens the community page of the settings in the browser.
    void OnClickCafeUrl();

    std::string PlayerIdText() const;
    std::string UserIdText() const;
    std::string BindText() const;
    engine::Slider* BGMSlider() const { return _silderBGMVolume.Get(); }
    engine::Slider* EffectSlider() const { return _silderEffectVolume.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _lbPlayerId;
    engine::Ref<engine::Label> _lbUserId;
    engine::Ref<engine::Slider> _silderBGMVolume;
    engine::Ref<engine::Slider> _silderEffectVolume;
    engine::Ref<engine::Label> _textGooglePlatform;
};
