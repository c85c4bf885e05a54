// The profile popup's tab windows: detailed stats and the stat reset, and the option tab.
#include "screens/lobby/UiProfileTabs.h"

#include <string>

#include "core/audio/SoundManager.h"
#include "core/environment/SystemEnvironment.h"
#include "core/options/GameOptionUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineNotices.h"
#include "player/UserManager.h"
#include "player/ads/AdManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetPlayerData.h"
#include "screens/lobby/UiStatConsole.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/UiUtilCore.h"

namespace {

/// The stat each detail line shows, in DETAIL_STAT_TYPE order after the battle point.
constexpr STAT_TYPE kDetailStats[] = {STAT_TYPE::HP_MAX,     STAT_TYPE::MP_MAX,         STAT_TYPE::ATK,
                                      STAT_TYPE::DEF,        STAT_TYPE::CRI_RATE,       STAT_TYPE::CRI_DAMAGE,
                                      STAT_TYPE::ACCURACY,   STAT_TYPE::EVADE_RATE,     STAT_TYPE::ATK_SPEED,
                                      STAT_TYPE::MOVE_SPEED, STAT_TYPE::HP_POTION_RATE, STAT_TYPE::MP_POTION_RATE};
// Twelve stats plus the battle point make the 13 lines of DETAIL_COUNT. Only the number is
// checked: two swapped entries would still compile and put values on the wrong lines, so keep the
// table in enum order.
static_assert(std::size(kDetailStats) + 1 == UiProfileStatWindow::DETAIL_COUNT);

// An unbound label reads as an empty string, so the text getters of both windows work without
// their nodes.
std::string TextOf(const engine::Ref<engine::Label>& label) { return label ? label->Text() : std::string(); }

} // namespace

// ---- UiProfileStatWindow ----

void UiProfileStatWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _statConsole = BindNode<UiStatConsole>("_statConsole");
    _buttonReset = BindNode<engine::Button>("_buttonReset");
    // The node name ends in the DETAIL_STAT_TYPE value: "_textStatDetails0" is the battle point,
    // "_textStatDetails5" is CRI_RATE and "_textStatDetails12" is MP_POTION. Reordering the enum
    // therefore means renaming the template's nodes too.
    for (size_t i = 0; i < DETAIL_COUNT; ++i)
        _textStatDetails[i] = BindNode<engine::Label>("_textStatDetails" + std::to_string(i));
    engine::Ref<UiProfileStatWindow> self(this);
    if (engine::Button* reset = _buttonReset.Get())
        reset->OnClick().AddListener([self] { if (self) self->OnClickResetStat(); });
}

void UiProfileStatWindow::Open() {
    UiBaseWindow::Open();
    UiStatConsole* console = _statConsole.Get();
    // Without a console there is no change callback to fill the lines, so they are filled
    // directly.
    if (!console) {
        RefreshDetailStats();
        return;
    }
    engine::Ref<UiProfileStatWindow> self(this);
    // The callback is set before the console starts over, so a change reported during that reset
    // already reaches the detail lines.
    console->SetOnChangeStat([self] { if (self) self->RefreshDetailStats(); });
    console->ResetConsole();
}

void UiProfileStatWindow::RefreshDetailStats() {
    UserManager& user = UserManager::Instance();
    if (engine::Label* battle = _textStatDetails[0].Get()) battle->SetText(std::to_string(user.BattlePoint()));
    // Entry i goes to label i + 1, because label 0 holds the battle point: CRI_RATE is entry 4 and
    // lands on label 5. An unbound label is skipped without shifting the others.
    for (size_t i = 0; i < std::size(kDetailStats); ++i)
        if (engine::Label* label = _textStatDetails[i + 1].Get()) {
            const STAT_TYPE stat = kDetailStats[i];
            label->SetText(Extensions::ToText(stat, user.PlayerStats.FindStat(stat).Value()));
        }
}

std::string UiProfileStatWindow::DetailText(DETAIL_STAT_TYPE type) const {
    const auto i = static_cast<size_t>(type);
    // MAX is outside the array and gives an empty string. A negative value becomes a huge size_t
    // in the cast and fails the same test.
    return i < DETAIL_COUNT ? TextOf(_textStatDetails[i]) : std::string();
}

void UiProfileStatWindow::OnClickResetStat() {
    engine::Ref<UiProfileStatWindow> self(this);
    // Nothing is reset at the click; the work waits for the advert's result in OnCompleteAd, which
    // is skipped if the window is gone by then.
    AdManager::Instance().PlayAd(AD_TYPE::STAT_RESET, [self](bool result) {
        if (self) self->OnCompleteAd(result);
    });
}

void UiProfileStatWindow::OnCompleteAd(bool result) {
    // An advert that did not complete leaves the points, the console and the record untouched.
    if (!result) return;
    // The points are reset before the console, so the console starts over from the reset state.
    // The record is sent even when no console is bound.
    UserManager::Instance().ResetStatPoint();
    if (UiStatConsole* console = _statConsole.Get()) console->ResetConsole();
    RecordUtil::SetResetStatRecord();
}

// ---- UiProfileOptionWindow ----

void UiProfileOptionWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _lbPlayerId = BindNode<engine::Label>("_lbPlayerId");
    _lbUserId = BindNode<engine::Label>("_lbUserId");
    _silderBGMVolume = BindNode<engine::Slider>("_silderBGMVolume");
    _silderEffectVolume = BindNode<engine::Slider>("_silderEffectVolume");
    _textGooglePlatform = BindNode<engine::Label>("_textGooglePlatform");
    engine::Ref<UiProfileOptionWindow> self(this);
    // These listeners stay attached from here on, which is why Open must set the sliders without
    // notifying.
    if (engine::Slider* music = _silderBGMVolume.Get())
        music->OnValueChanged().AddListener([self](float value) { if (self) self->OnChangeBGMVoume(value); });
    if (engine::Slider* effect = _silderEffectVolume.Get())
        effect->OnValueChanged().AddListener([self](float value) { if (self) self->OnChangeEffectVoume(value); });
    // Wires a button to a handler that takes no arguments, and skips a button the template lacks.
    // The click listener copies self and the member pointer, since both locals are gone once
    // OnCreate returns.
    const auto bind = [&](const char* name, void (UiProfileOptionWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(name))
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind("buttonGoogleLogin", &UiProfileOptionWindow::OnClickGoogleLogin);
    bind("buttonCoupon", &UiProfileOptionWindow::OnClickCoupon);
    bind("buttonCafe", &UiProfileOptionWindow::OnClickCafeUrl);
}

void UiProfileOptionWindow::Open() {
    UiBaseWindow::Open();
    const NetPlayerData& player = UserManager::Instance().PlayerOrEmpty();
    if (engine::Label* pid = _lbPlayerId.Get()) pid->SetText(std::to_string(player.pid));
    if (engine::Label* uid = _lbUserId.Get()) uid->SetText(std::to_string(player.uid));
    const SoundManager& sound = SoundManager::Instance();
    // A notifying set would run OnChangeBGMVoume and write the volume just read back into the
    // options. The effect slider below follows the same rule.
    if (engine::Slider* music = _silderBGMVolume.Get()) music->SetValueWithoutNotify(sound.BGVolume());
    if (engine::Slider* effect = _silderEffectVolume.Get()) effect->SetValueWithoutNotify(sound.EffectVolume());
    RefreshAccountBindType();
}

void UiProfileOptionWindow::OnChangeBGMVoume(float value) { GameOptionUtil::SetBGM_Volume(value); }
void UiProfileOptionWindow::OnChangeEffectVoume(float value) { GameOptionUtil::SetEffectSound_Volume(value); }

void UiProfileOptionWindow::OnClickCoupon() {
    MainUiController* root = UiUtil::GetMainUiController();
    // The popup is looked up by its registry key; with no controller or no such window the click
    // does nothing.
    if (UiBaseWindow* coupon = root ? root->WindowByKey("UiCouponPopupWindow") : nullptr) coupon->Open();
}

void UiProfileOptionWindow::RefreshAccountBindType() {
    // The binding is asked for on each call, so this can be called again whenever the login state
    // may have changed.
    if (engine::Label* label = _textGooglePlatform.Get())
        label->SetText(UserManager::Instance().IsBindedPlatformType(LOGIN_PLATFORM_TYPE::GOOGLEPLAY) ? "연결 됨"
                                                                                                    : "연결되지 않음");
}

void UiProfileOptionWindow::OnClickGoogleLogin() {
    if (!UserManager::Instance().IsBindedPlatformType(LOGIN_PLATFORM_TYPE::GOOGLEPLAY)) {
        // This only starts the login and returns; the label keeps its text until
        // RefreshAccountBindType next runs, for instance at the next Open.
        OnlineNotices::Get().StartPlatformLogin();
        return;
    }
    UiUtil::SetMessage("이미 연동된 계정입니다.", "", nullptr, MessageWindowType::OneButton);
    RefreshAccountBindType();
}

void UiProfileOptionWindow::OnClickCafeUrl() {
    const SystemEnvironment* env = SystemEnvironment::Instance();
    // Without a settings object the static default address is opened instead.
    OnlineNotices::Get().OpenUrl(env ? env->CommunityPageURL() : SystemEnvironment::DefaultCommunityPageURL);
}

std::string UiProfileOptionWindow::PlayerIdText() const { return TextOf(_lbPlayerId); }
std::string UiProfileOptionWindow::UserIdText() const { return TextOf(_lbUserId); }
std::string UiProfileOptionWindow::BindText() const { return TextOf(_textGooglePlatform); }
