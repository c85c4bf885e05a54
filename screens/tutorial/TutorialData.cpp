// Step records: the node text format read field by field, written back field by field, and the record factory.
#include "screens/tutorial/TutorialData.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "core/util/CellText.h"

namespace {

// Turns a tutorial step's node text into a typed record and back again. Each record's TextToData
// lists its fields on a FieldReader, which splits the text at the separator, hands out the pieces
// in order and keeps the first error for Done. ToText puts the same fields through a FieldWriter,
// so the two lists must name the same fields in the same order. Fields are written into the record
// as they are read, so after an error the ones before it already hold their new values. The
// factory supplies the empty record that matches a step kind.
std::string_view TrimSpaces(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

/// Reads the fields of one node text in order; the first failure is kept and every later read is skipped, so a
/// record's reader is a plain list of its fields.
class FieldReader {
public:
    // Splits the whole text up front. Empty text still gives one empty field, and "1/0/" gives
    // three: "1", "0" and an empty last one. Fields beyond those a record asks for are ignored,
    // which is why the trailing separator left by FieldWriter does no harm.
    FieldReader(std::string_view kind, std::string_view text) : _kind(kind) {
        size_t start = 0;
        for (;;) {
            const size_t at = text.find(TutorialData::SEPARATOR, start);
            _fields.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) break;
            start = at + 1;
        }
    }

    // Taken as it stands, without trimming, so spaces at either end of a speech survive.
    void Text(std::string_view name, std::string& out) {
        if (std::string_view field; Next(name, field)) out = std::string(field);
    }
    void Int(std::string_view name, int32_t& out) {
        std::string_view field;
        if (!Next(name, field)) return;
        // The number is parsed from the trimmed field, but the error quotes the field untrimmed,
        // so stray characters show up in the log.
        if (!TryParseInt32(TrimSpaces(field), out)) Fail(name, field, "is no integer");
    }
    /// A flag is a number; only one above zero is set.
    void Flag(std::string_view name, bool& out) {
        int32_t number = 0;
        const bool before = _failed;
        Int(name, number);
        // Written only after a good parse, so a failed field leaves the record's default. "2" sets
        // the flag and comes back from FieldWriter as "1"; "0" and "-1" clear it.
        if (!before && !_failed) out = number > 0;
    }
    /// A flag whose field may be empty (it then stays as it is) but must be present.
    void OptionalFlag(std::string_view name, bool& out) {
        if (_failed) return;
        // Only a field that is there and blank is skipped, and it must be consumed so that the
        // next read gets its own field. A field past the end falls through to Flag, which reports
        // it missing.
        if (_next < _fields.size() && TrimSpaces(_fields[_next]).empty()) {
            ++_next;
            return;
        }
        Flag(name, out);
    }
    void Seconds(std::string_view name, float& out) {
        int32_t whole = 0;
        const bool before = _failed;
        Int(name, whole);
        if (!before && !_failed) out = static_cast<float>(whole);
    }
    /// By the value's name or by any decimal number.
    template <NamedEnum E>
    void Enum(std::string_view name, E& out) {
        std::string_view field;
        if (!Next(name, field)) return;
        if (TryParseEnum(field, out)) return;
        int32_t number = 0;
        // The number is not checked against the names: "7" for a HEIGHT_PIVOT_TYPE is accepted and
        // gives a value without a name.
        if (TryParseInt32(TrimSpaces(field), number)) {
            out = static_cast<E>(number);
            return;
        }
        Fail(name, field, std::string("is no ") + std::string(EnumTypeName<E>()));
    }
    /// An enumeration stored as its number, whatever its names.
    template <class E>
    void Number(std::string_view name, E& out) {
        // Accepts digits only; a name is refused as no integer. E needs no EnumTraits here, unlike
        // in Enum.
        int32_t number = 0;
        const bool before = _failed;
        Int(name, number);
        if (!before && !_failed) out = static_cast<E>(number);
    }

    engine::Result<void> Done() const {
        if (_failed) return engine::Error{_error};
        return {};
    }

private:
    // Hands out the next field and moves on, or records that it is missing. All reads pass through
    // here, so its test of _failed is what makes the first error final.
    bool Next(std::string_view name, std::string_view& field) {
        if (_failed) return false;
        if (_next >= _fields.size()) {
            _failed = true;
            _error = std::string(_kind) + ": the field " + std::string(name) + " is missing";
            return false;
        }
        field = _fields[_next++];
        return true;
    }
    // Called only after Next has delivered the field, so no earlier error can be overwritten. A
    // WAIT_DELAY text of "abc" gives "WAIT_DELAY: Second 'abc' is no integer".
    void Fail(std::string_view name, std::string_view field, std::string_view why) {
        _failed = true;
        _error = std::string(_kind) + ": " + std::string(name) + " '" + std::string(field) + "' " + std::string(why);
    }

    std::string_view _kind;
    // Views into the caller's text, not copies: the text must outlive the reader. The records keep
    // to this by using a reader only within TextToData.
    std::vector<std::string_view> _fields;
    size_t _next = 0;
    bool _failed = false;
    std::string _error;
};

/// Writes fields in order, each followed by the separator.
class FieldWriter {
public:
    // Nothing is escaped. A separator inside the text would split it on reading and shift every
    // later field by one.
    FieldWriter& Text(std::string_view text) { return Put(text); }
    FieldWriter& Int(int32_t value) { return Put(std::to_string(value)); }
    FieldWriter& Flag(bool value) { return Put(value ? "1" : "0"); }
    /// The shortest decimal text of the float; a whole number has no fraction.
    FieldWriter& Seconds(float value) {
        char buffer[32];
        // Gives "2" for 2.0f, which the integer parse on the reading side accepts; std::to_string
        // would give "2.000000", which it refuses.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Put(ec == std::errc{} ? std::string_view(buffer, static_cast<size_t>(end - buffer)) : "0");
    }
    template <NamedEnum E>
    FieldWriter& Enum(E value) {
        return Put(EnumToNameOrNumber(value));
    }
    template <class E>
    FieldWriter& Number(E value) {
        return Int(static_cast<int32_t>(value));
    }
    // Moves the text out, so it has to be the last call of a chain.
    std::string Result() { return std::move(_text); }

private:
    FieldWriter& Put(std::string_view field) {
        _text.append(field);
        _text.push_back(TutorialData::SEPARATOR);
        return *this;
    }
    std::string _text;
};

} // namespace

engine::Result<void> TutorialData::TextToData(std::string_view text) {
    (void)text;
    // Success, so a kind without fields accepts whatever text its node carries.
    return {};
}

std::string TutorialData::ToText() const { return {}; }

engine::Result<void> TutorialDialogueData::TextToData(std::string_view text) {
    // "Hello/BOTTOM/CENTER/1" gives the text "Hello", BOTTOM, CENTER and a wait for a click;
    // ToText writes the same fields with one more separator at the end.
    FieldReader r("DIALOGUE", text);
    r.Text("DialogueText", DialogueText);
    r.Enum("HeightPivotType", HeightPivotType);
    r.Enum("WidthPivotType", WidthPivotType);
    r.Flag("IsWaitClick", IsWaitClick);
    return r.Done();
}

std::string TutorialDialogueData::ToText() const {
    return FieldWriter().Text(DialogueText).Enum(HeightPivotType).Enum(WidthPivotType).Flag(IsWaitClick).Result();
}

engine::Result<void> TutorialFocusUiData::TextToData(std::string_view text) {
    FieldReader r("FOCUS_UI", text);
    // Number rather than Enum, so the key is stored as digits and a text holding the key's name is
    // refused.
    r.Number("NotificationType", NotificationType);
    r.Flag("IsWaitClick", IsWaitClick);
    r.Flag("IsNotificationClick", IsNotificationClick);
    return r.Done();
}

std::string TutorialFocusUiData::ToText() const {
    return FieldWriter().Number(NotificationType).Flag(IsWaitClick).Flag(IsNotificationClick).Result();
}

engine::Result<void> TutorialWaitDelayData::TextToData(std::string_view text) {
    FieldReader r("WAIT_DELAY", text);
    r.Seconds("Second", Second);
    return r.Done();
}

std::string TutorialWaitDelayData::ToText() const { return FieldWriter().Seconds(Second).Result(); }

engine::Result<void> TutorialEnableSkillData::TextToData(std::string_view text) {
    FieldReader r("ENABLE_SKILL", text);
    r.Flag("IsPotionHp", IsPotionHp);
    r.Flag("IsPotionMp", IsPotionMp);
    r.Flag("IsSkill0", IsSkill0);
    r.Flag("IsSkill1", IsSkill1);
    r.Flag("IsSkill2", IsSkill2);
    r.Flag("IsSkill3", IsSkill3);
    return r.Done();
}

std::string TutorialEnableSkillData::ToText() const {
    return FieldWriter()
        .Flag(IsPotionHp)
        .Flag(IsPotionMp)
        .Flag(IsSkill0)
        .Flag(IsSkill1)
        .Flag(IsSkill2)
        .Flag(IsSkill3)
        .Result();
}

engine::Result<void> TutorialPauseGameData::TextToData(std::string_view text) {
    FieldReader r("PAUSE_GAME", text);
    r.Flag("IsPauseGame", IsPauseGame);
    return r.Done();
}

std::string TutorialPauseGameData::ToText() const { return FieldWriter().Flag(IsPauseGame).Result(); }

engine::Result<void> TutorialWaitProgressData::TextToData(std::string_view text) {
    FieldReader r("WAIT_PROGRESS", text);
    // No range check: a negative wave index is accepted here and left to the step that uses it.
    r.Int("Order", Order);
    return r.Done();
}

std::string TutorialWaitProgressData::ToText() const { return FieldWriter().Int(Order).Result(); }

engine::Result<void> TutorialWaitAttackData::TextToData(std::string_view text) {
    (void)text;
    return {};
}

std::string TutorialWaitAttackData::ToText() const { return {}; }

engine::Result<void> TutorialHideData::TextToData(std::string_view text) {
    FieldReader r("HIDE", text);
    r.Flag("IsHideWindow", IsHideWindow);
    // "1/" hides the window and leaves this flag at its default; "1" alone fails, because the
    // second field is missing.
    r.OptionalFlag("IsHideDialogue", IsHideDialogue);
    return r.Done();
}

std::string TutorialHideData::ToText() const { return FieldWriter().Flag(IsHideWindow).Flag(IsHideDialogue).Result(); }

engine::Result<void> TutorialFocusSkillData::TextToData(std::string_view text) {
    FieldReader r("FOCUS_SKILL", text);
    // Any integer is read; FindSkillSlotTarget turns a position outside the skill list into no
    // target.
    r.Int("Order", Order);
    r.Flag("IsWaitClick", IsWaitClick);
    r.Flag("IsNotificationClick", IsNotificationClick);
    return r.Done();
}

std::string TutorialFocusSkillData::ToText() const {
    return FieldWriter().Int(Order).Flag(IsWaitClick).Flag(IsNotificationClick).Result();
}

engine::Result<void> TutorialWaitWindowData::TextToData(std::string_view text) {
    FieldReader r("WAIT_WINDOW", text);
    r.Enum("TargetWindow", TargetWindow);
    return r.Done();
}

std::string TutorialWaitWindowData::ToText() const { return FieldWriter().Enum(TargetWindow).Result(); }

engine::Result<void> TutorialSelectGachaData::TextToData(std::string_view text) {
    FieldReader r("SELECT_GACHA", text);
    r.Enum("SelectedGacha", SelectedGacha);
    return r.Done();
}

std::string TutorialSelectGachaData::ToText() const { return FieldWriter().Enum(SelectedGacha).Result(); }

std::unique_ptr<TutorialData> TutorialFactory::CreateTutorialDataInstance(TutorialData::EVENT_TYPE eventType) {
    using E = TutorialData::EVENT_TYPE;
    // TutorialManager's step routines cast a node's record by its event type without a check, so
    // each case has to make the class whose EventType returns that same kind. A new kind needs a
    // case here and one in TutorialManager::ProcessNode.
    switch (eventType) {
    case E::DIALOGUE: return std::make_unique<TutorialDialogueData>();
    case E::FOCUS_UI: return std::make_unique<TutorialFocusUiData>();
    case E::WAIT_DELAY: return std::make_unique<TutorialWaitDelayData>();
    case E::ENABLE_SKILL: return std::make_unique<TutorialEnableSkillData>();
    case E::PAUSE_GAME: return std::make_unique<TutorialPauseGameData>();
    case E::WAIT_PROGRESS: return std::make_unique<TutorialWaitProgressData>();
    case E::WAIT_ATTACK: return std::make_unique<TutorialWaitAttackData>();
    case E::HIDE: return std::make_unique<TutorialHideData>();
    case E::FOCUS_SKILL: return std::make_unique<TutorialFocusSkillData>();
    case E::WAIT_WINDOW: return std::make_unique<TutorialWaitWindowData>();
    case E::SELECT_GACHA: return std::make_unique<TutorialSelectGachaData>();
    // NONE, MAX and numbers without a name end here, so callers must test for null.
    default: return nullptr;
    }
}
