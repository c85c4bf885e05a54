// UiGachaResultWindow: the cards one draw yielded, turned one by one, all in order or quickly, then retry or
// back; UiGachaCard is one card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/ItemGradeType.h"
#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "records/NetBagData.h"
#include "screens/lobby/HeaderData.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One card: face down after Initialize, turned by a tap (OpenCard) or quickly (SkipOpenCard), then completed.
/// Cards of grade 4 to 6 shake before they turn and show their effects.
class UiGachaCard : public engine::UiBehaviour {
public:
    static constexpr float SHAKE_SECONDS = 1.0f;
    static constexpr float SHAKE_RANGE = 20.0f;
    static constexpr float TURN_SECONDS = 1.0f;
    static constexpr float SKIP_TURN_SECONDS = 0.5f;

    /// Face down, showing the entry's icon and grade frame on its front.
    void Initialize(const NetBagData& gachaResult);
    /// The tap: starts the turn unless the card is already turning or turned.
    void OnClickGachaButton();
    /// The full turn: shake for high grades, a 1-s turn, the effects; ends at once for a card already open.
    engine::Routine OpenCard();
    /// The quick turn (0.5 s, no shake, no sound); ends at once for a card open or completed.
    engine::Routine SkipOpenCard();

    bool IsOpen() const { return _isOpen; }
    bool IsCompleted() const { return _isCompleted; }
    int32_t Grade() const { return _grade; }
    bool IsFaceUp() const;
    bool HasEffects() const { return _grade >= 4 && _grade <= 6; }
    engine::Image* CardIcon() const { return _imageCardIcon.Get(); }
    engine::Image* CardFrame() const { return _imageCardFrame.Get(); }

    /// Reads the node names "objectCardBg", "objectCard", "imageCardFrame", "imageCardIcon", "effectPrev",
    /// "effectAction" and "effectBg".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    void ShowFront();
    engine::Routine Turn(float seconds);

    engine::Ref<engine::SceneObject> _objectCardBg;
    engine::Ref<engine::SceneObject> _objectCard;
    engine::Ref<engine::Image> _imageCardFrame;
    engine::Ref<engine::Image> _imageCardIcon;
    engine::Ref<engine::SceneObject> _prevPraticleInstnace;
    engine::Ref<engine::SceneObject> _actionPraticleInstance;
    engine::Ref<engine::SceneObject> _bgPraticleInstance;
    bool _isOpen = false;
    bool _isCompleted = false;
    int32_t _grade = 0;
    bool _bound = false;
};

class UiGachaResultWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { OPEN_ALL_CARD = 0, SKIP_OPEN_CARD = 1, RETRY_GACHA = 2, MAX = 3 };
    /// How long the intro layer shows over the cards.
    static constexpr float INTRO_SECONDS = 1.2f;

    /// Base open; the collection notices wait while the window is open.
    void Open() override;
    using UiBaseWindow::Open;
    /// Base quit (the quit callbacks: the banner tab opens again, the header is restored); the notices resume.
    void Quit() override;
    /// Shows the draw: one card per drawn entry, face down, the header of the draw's price, and the intro.
    void Initialize(const std::vector<NetBagData>& gachaResults, int32_t gachaIdx);
    void SetState(STATE_TYPE state);
    /// The resource header for the draw's price, or none for a price that has no header.
    static std::optional<RESOURCE_COIN_FLAG> HeaderFlag(const Cost& cost);
    void RefreshHeader(const Cost& cost);
    /// The intro's animation for the best grade: "idle0" up to 4, "idle1" for 5, "idle2" above.
    static std::string_view IntroAnimation(ITEM_GRADE_TYPE maxGrade);
    void OnClickOpenAllCard();
    void OnClickSkipOpenAllCard();
    /// Draws again from the same banner: the shown draw when payable, else the first payable variant of its kind.
    void OnClickRetryGacha();
    void OnClickBack() { Quit(); }

    STATE_TYPE CurrentState() const { return _currentState; }
    int32_t GachaIdx() const { return _gachaIdx; }
    int32_t GachaGroupIdx() const { return _gachaGroupIdx; }
    ITEM_GRADE_TYPE MaxGrade() const { return _maxGrade; }
    bool IsMultiple() const { return _isMultiple; }
    /// The cards that show an entry of this draw, in order.
    std::vector<UiGachaCard*> ShownCards() const;
    engine::SceneObject* IntroLayer() const { return _objectGachaStart.Get(); }
    std::string_view PlayingIntro() const { return _playingIntro; }
    engine::Button* OpenAllButton() const { return _buttonOpenAllCard.Get(); }
    engine::Button* SkipButton() const { return _buttonSkipOpenCard.Get(); }
    engine::Button* RetryButton() const { return _buttonRetryGacha.Get(); }
    engine::SceneObject* BackButton() const { return _objectBackButton.Get(); }

protected:
    void OnCreate() override;
    /// The completion check.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    engine::Routine PlayGachaAnimation();
    engine::Routine OpenAll();
    engine::Routine SkipAll();
    void SendRetry(int32_t gachaIdx);

    engine::Ref<engine::SceneObject> _objectSingleGachaGroup;
    engine::Ref<UiGachaCard> _singleGachaCard;
    engine::Ref<engine::SceneObject> _objectMultipleGachaGroup;
    std::vector<engine::Ref<UiGachaCard>> _gachaCards;
    engine::Ref<engine::Button> _buttonOpenAllCard;
    engine::Ref<engine::Button> _buttonSkipOpenCard;
    engine::Ref<engine::Button> _buttonRetryGacha;
    engine::Ref<engine::SceneObject> _objectBackButton;
    engine::Ref<engine::SceneObject> _objectGachaStart;
    STATE_TYPE _currentState = STATE_TYPE::MAX;
    int32_t _gachaIdx = 0;
    int32_t _gachaGroupIdx = 0;
    engine::RoutineHandle _openAllCard;
    bool _isSkiped = false;
    bool _isRetry = false;
    bool _isMultiple = false;
    /// How many cards of the row show an entry; the rest are hidden.
    size_t _shownCards = 0;
    ITEM_GRADE_TYPE _maxGrade = ITEM_GRADE_TYPE::EPIC;
    std::string _playingIntro;
};
