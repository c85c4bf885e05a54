// Tutorial step records: one plain record per step kind, read from and written to a node's '/'-separated text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/util/EnumNames.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/UiNotificationType.h"
#include "engine/base/Result.h"
#include "ui/framework/UiWindowType.h"

/// Base of the step records. A record only holds the step's parameters; the runner decides what they do.
class TutorialData {
public:
    /// Separates the fields of a node text.
    static constexpr char SEPARATOR = '/';

    /// The step kinds, by the number a script stores.
    enum class EVENT_TYPE : int32_t {
        NONE = 0,
        DIALOGUE = 1,
        FOCUS_UI = 2,
        WAIT_DELAY = 3,
        ENABLE_SKILL = 4,
        PAUSE_GAME = 5,
        WAIT_PROGRESS = 6,
        WAIT_ATTACK = 7,
        HIDE = 8,
        FOCUS_SKILL = 9,
        WAIT_WINDOW = 10,
        SELECT_GACHA = 11,
        MAX = 12,
    };

    virtual ~TutorialData() = default;
    /// Fills the fields from a node text; the error names the field at fault. The base reads nothing.
    virtual engine::Result<void> TextToData(std::string_view text);
    /// The fields as a node text, each followed by the separator. The base writes nothing.
    virtual std::string ToText() const;
    /// The kind this record belongs to.
    virtual EVENT_TYPE EventType() const { return EVENT_TYPE::NONE; }
};

template <>
struct EnumTraits<TutorialData::EVENT_TYPE> {
    static constexpr std::string_view TypeName = "EVENT_TYPE";
    static constexpr std::array<EnumName<TutorialData::EVENT_TYPE>, 13> Names{{
        {"NONE", TutorialData::EVENT_TYPE::NONE},
        {"DIALOGUE", TutorialData::EVENT_TYPE::DIALOGUE},
        {"FOCUS_UI", TutorialData::EVENT_TYPE::FOCUS_UI},
        {"WAIT_DELAY", TutorialData::EVENT_TYPE::WAIT_DELAY},
        {"ENABLE_SKILL", TutorialData::EVENT_TYPE::ENABLE_SKILL},
        {"PAUSE_GAME", TutorialData::EVENT_TYPE::PAUSE_GAME},
        {"WAIT_PROGRESS", TutorialData::EVENT_TYPE::WAIT_PROGRESS},
        {"WAIT_ATTACK", TutorialData::EVENT_TYPE::WAIT_ATTACK},
        {"HIDE", TutorialData::EVENT_TYPE::HIDE},
        {"FOCUS_SKILL", TutorialData::EVENT_TYPE::FOCUS_SKILL},
        {"WAIT_WINDOW", TutorialData::EVENT_TYPE::WAIT_WINDOW},
        {"SELECT_GACHA", TutorialData::EVENT_TYPE::SELECT_GACHA},
        {"MAX", TutorialData::EVENT_TYPE::MAX},
    }};
};

/// A speech box: its text and the corner or edge of the overlay it sits in.
class TutorialDialogueData final : public TutorialData {
public:
    enum class HEIGHT_PIVOT_TYPE : int32_t { TOP = 0, MIDDLE = 1, BOTTOM = 2 };
    enum class WIDTH_PIVOT_TYPE : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::DIALOGUE; }

    /// The whole first field, so it never holds a separator.
    std::string DialogueText;
    HEIGHT_PIVOT_TYPE HeightPivotType = HEIGHT_PIVOT_TYPE::TOP;
    WIDTH_PIVOT_TYPE WidthPivotType = WIDTH_PIVOT_TYPE::LEFT;
    /// Wait for a tap on the overlay before the next step.
    bool IsWaitClick = false;
};

template <>
struct EnumTraits<TutorialDialogueData::HEIGHT_PIVOT_TYPE> {
    static constexpr std::string_view TypeName = "HEIGHT_PIVOT_TYPE";
    static constexpr std::array<EnumName<TutorialDialogueData::HEIGHT_PIVOT_TYPE>, 3> Names{{
        {"TOP", TutorialDialogueData::HEIGHT_PIVOT_TYPE::TOP},
        {"MIDDLE", TutorialDialogueData::HEIGHT_PIVOT_TYPE::MIDDLE},
        {"BOTTOM", TutorialDialogueData::HEIGHT_PIVOT_TYPE::BOTTOM},
    }};
};

template <>
struct EnumTraits<TutorialDialogueData::WIDTH_PIVOT_TYPE> {
    static constexpr std::string_view TypeName = "WIDTH_PIVOT_TYPE";
    static constexpr std::array<EnumName<TutorialDialogueData::WIDTH_PIVOT_TYPE>, 3> Names{{
        {"LEFT", TutorialDialogueData::WIDTH_PIVOT_TYPE::LEFT},
        {"CENTER", TutorialDialogueData::WIDTH_PIVOT_TYPE::CENTER},
        {"RIGHT", TutorialDialogueData::WIDTH_PIVOT_TYPE::RIGHT},
    }};
};

/// Highlights the button registered under a notify-target key.
class TutorialFocusUiData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::FOCUS_UI; }

    /// Read and written as a plain number, also one that names no key.
    UI_NOTIFICATION_TYPE NotificationType = UI_NOTIFICATION_TYPE::NONE;
    /// Wait until the highlighted button is pressed.
    bool IsWaitClick = false;
    /// Show the overlay's click marker on the button.
    bool IsNotificationClick = false;
};

/// Waits a number of whole seconds.
class TutorialWaitDelayData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::WAIT_DELAY; }

    /// Read from a decimal integer; a fraction is refused.
    float Second = 0;
};

/// Shows or hides the battle's potion and skill buttons.
class TutorialEnableSkillData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::ENABLE_SKILL; }

    bool IsPotionHp = false;
    bool IsPotionMp = false;
    bool IsSkill0 = false;
    bool IsSkill1 = false;
    bool IsSkill2 = false;
    bool IsSkill3 = false;
};

/// Pauses (set) or resumes (clear) the battle.
class TutorialPauseGameData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::PAUSE_GAME; }

    bool IsPauseGame = false;
};

/// Waits for a monster wave of the stage battle.
class TutorialWaitProgressData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::WAIT_PROGRESS; }

    /// Zero-based index of the wave.
    int32_t Order = 0;
};

/// Waits until the player's character attacks; it has no fields and ignores its text.
class TutorialWaitAttackData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::WAIT_ATTACK; }
};

/// Closes the overlay, or only hides its speech box.
class TutorialHideData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::HIDE; }

    bool IsHideWindow = false;
    /// Read only when its field is not empty; the field itself must be there.
    bool IsHideDialogue = false;
};

/// Highlights the slot of one of the player's job skills.
class TutorialFocusSkillData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::FOCUS_SKILL; }

    /// Zero-based position among the player's job skills, in table order.
    int32_t Order = 0;
    bool IsWaitClick = false;
    bool IsNotificationClick = false;
};

/// Waits until a window of the given type is the current one.
class TutorialWaitWindowData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::WAIT_WINDOW; }

    UI_WINDOW_TYPE TargetWindow = UI_WINDOW_TYPE::NONE;
};

/// Prepares a gacha tab for a guided draw.
class TutorialSelectGachaData final : public TutorialData {
public:
    engine::Result<void> TextToData(std::string_view text) override;
    std::string ToText() const override;
    EVENT_TYPE EventType() const override { return EVENT_TYPE::SELECT_GACHA; }

    GACHA_TYPE SelectedGacha = GACHA_TYPE::COSTUME;
};

/// Makes the record of a step kind.
class TutorialFactory {
public:
    TutorialFactory() = delete;
    /// A new record at its defaults for the kinds DIALOGUE to SELECT_GACHA; null for any other value.
    static std::unique_ptr<TutorialData> CreateTutorialDataInstance(TutorialData::EVENT_TYPE eventType);
};
