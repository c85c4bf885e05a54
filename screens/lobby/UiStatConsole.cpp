// The stat console: previewing additions on the player's stats, saving them as one record, reverting them.
#include "screens/lobby/UiStatConsole.h"

#include <string>
#include <vector>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "data/tables/ActorTables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetPlayerData.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Lets the player try out stat points before committing them. Each added point is counted in
// `_addedStat` and its price in `_usedStatPoint`, while the player's stat sheet carries a matching
// modifier whose source is this console. Saving removes that modifier and writes the points to the
// player for good; reverting only removes it and clears the counters. The per-stat arrays are
// indexed by the MAIN_STAT_TYPE value, so the enum, the template's node lists and the sprite names
// must share one order. Labels and buttons are redrawn after every change, before the change
// callback runs.
constexpr MAIN_STAT_TYPE kStats[] = {MAIN_STAT_TYPE::STR, MAIN_STAT_TYPE::DEX, MAIN_STAT_TYPE::INT,
                                     MAIN_STAT_TYPE::CON, MAIN_STAT_TYPE::AGI, MAIN_STAT_TYPE::WIS};

// The sheet is keyed by STAT_TYPE and the console by MAIN_STAT_TYPE, so each access to the sheet
// passes through this mapping.
STAT_TYPE ToStat(MAIN_STAT_TYPE stat) {
    switch (stat) {
    case MAIN_STAT_TYPE::STR: return STAT_TYPE::STR;
    case MAIN_STAT_TYPE::DEX: return STAT_TYPE::DEX;
    case MAIN_STAT_TYPE::INT: return STAT_TYPE::INT;
    case MAIN_STAT_TYPE::CON: return STAT_TYPE::CON;
    case MAIN_STAT_TYPE::AGI: return STAT_TYPE::AGI;
    case MAIN_STAT_TYPE::WIS: return STAT_TYPE::WIS;
    default: return STAT_TYPE::NONE;
    }
}

const char* SpriteName(MAIN_STAT_TYPE stat) {
    constexpr const char* names[] = {"stat_str", "stat_dex", "stat_int", "stat_con", "stat_agi", "stat_wis"};
    const auto i = static_cast<size_t>(stat);
    // The bounds check also catches a negative value, which the cast to size_t turns into a very
    // large one.
    return i < std::size(names) ? names[i] : "";
}

// Gives saved points only. FindStatPoint adds the unsaved ones on top.
int32_t RecordPoints(const NetPlayerData& p, MAIN_STAT_TYPE stat) {
    switch (stat) {
    case MAIN_STAT_TYPE::STR: return p.stat_str;
    case MAIN_STAT_TYPE::DEX: return p.stat_dex;
    case MAIN_STAT_TYPE::INT: return p.stat_int;
    case MAIN_STAT_TYPE::CON: return p.stat_con;
    case MAIN_STAT_TYPE::AGI: return p.stat_agi;
    case MAIN_STAT_TYPE::WIS: return p.stat_wis;
    default: return 0;
    }
}

// Links a list of nodes, then spreads it into the fixed array once the tree is built. Extra nodes
// are ignored and missing ones leave their array entries empty, which is why users of the arrays
// test each entry. The callback holds `field` and `list` by reference, so both must be members
// that outlive the build, not locals.
template <class T, size_t N>
void LinkSix(engine::Component& self, const engine::TemplateValue& p, std::string_view key,
             std::array<engine::Ref<T>, N>& field, engine::TemplateBuildContext& ctx, std::vector<engine::Ref<T>>& list) {
    WidgetTemplate::LinkList(self, p, key, list, ctx);
    ctx.AfterBuild([&field, &list] {
        for (size_t i = 0; i < N && i < list.size(); ++i) field[i] = list[i];
    });
}

} // namespace

void UiStatConsole::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    LinkSix(*this, p, "_textStat", _textStat, ctx, _linkedStats);
    LinkSix(*this, p, "_textRequireStatPoint", _textRequireStatPoint, ctx, _linkedRequires);
    LinkSix(*this, p, "_buttonStatAdd", _buttonStatAdd, ctx, _linkedAdds);
    LinkSix(*this, p, "_rectStats", _rectStats, ctx, _linkedRows);
    WidgetTemplate::Link(*this, p, "_textRemainStatPoint", _textRemainStatPoint, ctx);
    WidgetTemplate::Link(*this, p, "_rectRecommandSlot", _rectRecommandSlot, ctx);
    WidgetTemplate::Link(*this, p, "_imageRecommand", _imageRecommand, ctx);
    WidgetTemplate::Link(*this, p, "_textRecommand", _textRecommand, ctx);
    WidgetTemplate::Link(*this, p, "_buttonSave", _buttonSave, ctx);
    WidgetTemplate::Link(*this, p, "_buttonRevert", _buttonRevert, ctx);
    engine::Ref<UiStatConsole> self(this);
    // Registered after the links, because Bind reads the button references that the earlier
    // callbacks fill in.
    ctx.AfterBuild([self] { if (UiStatConsole* live = self.Get()) live->Bind(); });
}

void UiStatConsole::Bind() {
    // Listeners are added, not replaced, so binding twice would make one click buy two points.
    if (_bound) return;
    _bound = true;
    engine::Ref<UiStatConsole> self(this);
    for (MAIN_STAT_TYPE stat : kStats)
        if (engine::Button* add = _buttonStatAdd[static_cast<size_t>(stat)].Get())
            add->OnClick().AddListener([self, stat] { if (self) self->OnClickAddStat(stat); });
    if (engine::Button* save = _buttonSave.Get()) save->OnClick().AddListener([self] { if (self) self->OnClickSaveStat(); });
    if (engine::Button* revert = _buttonRevert.Get())
        revert->OnClick().AddListener([self] { if (self) self->OnClickRevertStat(); });
}

int32_t UiStatConsole::RemainStatPoint() const {
    const NetPlayerData* p = UserManager::Instance().PlayerData.get();
    // The record's points are untouched until saving, so the unsaved spending is subtracted here:
    // 10 points on the record with 3 used leave 7. Without a player record the base is 0.
    return (p ? p->stat_point : 0) - _usedStatPoint;
}

int32_t UiStatConsole::FindStatPoint(MAIN_STAT_TYPE stat) const {
    const NetPlayerData* p = UserManager::Instance().PlayerData.get();
    return (p ? RecordPoints(*p, stat) : 0) + AddedStat(stat);
}

std::optional<int32_t> UiStatConsole::FindRequireStatPoint(MAIN_STAT_TYPE stat) const {
    // The cost table is looked up by the point to be bought: 4 saved and 2 unsaved points ask for
    // row 7. Unsaved points count, so the price can change with each click.
    const auto* row = TableUtil::FindStatEnhanceCostData(FindStatPoint(stat) + 1);
    if (!row || row->cost_list.empty()) return std::nullopt;
    return row->cost_list.front().Amount;
}

// The preview leaves the sheet before RefreshStat reads it; otherwise the labels would still show
// the discarded additions.
void UiStatConsole::ResetConsole() {
    RefreshRecommandStat();
    RemovePlayerTempStat();
    Discard();
    RefreshStat();
    RefreshButtonEnable();
    if (_onChangeStat) _onChangeStat();
}

void UiStatConsole::RefreshRecommandStat() {
    const STAT_TYPE main = UserManager::Instance().PlayerMainStat;
    const MAIN_STAT_TYPE stat = Extensions::ToMAIN_STAT_TYPE(main);
    const auto i = static_cast<size_t>(stat);
    engine::RectTransform* marker = _rectRecommandSlot.Get();
    // A main stat outside the six, or a row that was not linked, leaves the marker where it is.
    if (!marker || i >= STAT_COUNT || !_rectStats[i]) return;
    // The marker becomes a child of the stat's row, and the zero anchored position then places it
    // relative to that row.
    marker->Owner().SetParent(&_rectStats[i]->Owner(), false);
    marker->SetAnchoredPosition({0, 0});
    if (engine::Image* image = _imageRecommand.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(SPRITE_ATLAS_TYPE::CommonIcon, SpriteName(stat));
        image->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* text = _textRecommand.Get()) text->SetText(Extensions::ToText(main));
}

// Shows values from the sheet, which include the preview, but takes costs from the record plus
// `_addedStat`. Both must be up to date before this is called.
void UiStatConsole::RefreshStat() {
    const int32_t remain = RemainStatPoint();
    if (engine::Label* label = _textRemainStatPoint.Get()) label->SetText(engine::Format("잔여포인트 : {0}", remain));
    ActorStats& sheet = UserManager::Instance().PlayerStats;
    for (MAIN_STAT_TYPE stat : kStats) {
        const auto i = static_cast<size_t>(stat);
        if (engine::Label* value = _textStat[i].Get()) value->SetText(std::to_string(sheet.FindStat(ToStat(stat)).Value()));
        const std::optional<int32_t> required = FindRequireStatPoint(stat);
        // A point without a cost row cannot be bought: its cost shows a dash and its button stays off.
        if (engine::Label* cost = _textRequireStatPoint[i].Get())
            cost->SetText(required ? engine::Format("{0} 포인트", *required) : std::string("-"));
        // The price is tested first, so it is read only when a cost row exists. All six buttons
        // are set each time, since a purchase on one stat lowers the points left for the others.
        if (engine::Button* add = _buttonStatAdd[i].Get()) add->SetInteractable(required && remain >= *required);
    }
}

void UiStatConsole::RefreshButtonEnable() {
    if (engine::Button* save = _buttonSave.Get()) save->SetInteractable(_usedStatPoint > 0);
    if (engine::Button* revert = _buttonRevert.Get()) revert->SetInteractable(_usedStatPoint > 0);
}

void UiStatConsole::OnClickAddStat(MAIN_STAT_TYPE stat) {
    const auto i = static_cast<size_t>(stat);
    if (i >= STAT_COUNT) return;
    const std::optional<int32_t> required = FindRequireStatPoint(stat);
    // Checked again here and not left to the button's state, because the method is public and can
    // be called without a click.
    if (!required || RemainStatPoint() < *required) return;
    _addedStat[i] += 1;
    // Uses the price read before the point was added; reading it now would give the price of the
    // point after. Costs are summed as they are paid: points at 2 and 3 make 5.
    _usedStatPoint += *required;
    ApplyPlayerTempStat();
    RefreshStat();
    RefreshButtonEnable();
    if (_onChangeStat) _onChangeStat();
}

void UiStatConsole::ApplyPlayerTempStat() {
    ActorStats& sheet = UserManager::Instance().PlayerStats;
    for (MAIN_STAT_TYPE stat : {MAIN_STAT_TYPE::STR, MAIN_STAT_TYPE::CON, MAIN_STAT_TYPE::DEX, MAIN_STAT_TYPE::AGI,
                                MAIN_STAT_TYPE::INT, MAIN_STAT_TYPE::WIS}) {
        // The old modifier goes before the new one is added. AddedStat is the running total, so
        // going from 1 to 2 without the removal would show 3.
        sheet.RemoveStat(ToStat(stat), this);
        sheet.AddStat(ToStat(stat), AddedStat(stat), STAT_MODE_TYPE::ADD, this);
    }
}

void UiStatConsole::RemovePlayerTempStat() {
    // OnDestroy also comes through here and may run when UserManager is already gone; asking for
    // its instance then has to be avoided.
    if (UserManager::IsNull()) return;
    UserManager::Instance().PlayerStats.RemoveStats(this);
}

void UiStatConsole::Discard() {
    _addedStat.fill(0);
    _usedStatPoint = 0;
}

// The order matters: the preview is removed before the points are added for good, so they do not
// count twice, and the counters are cleared only after the player and the record have read them.
void UiStatConsole::OnClickSaveStat() {
    // Nothing spent means nothing to save, and the quit callback does not run either.
    if (_usedStatPoint <= 0) return;
    RemovePlayerTempStat();
    UserManager& user = UserManager::Instance();
    for (MAIN_STAT_TYPE stat : kStats)
        if (AddedStat(stat) > 0) user.AddStat(stat, AddedStat(stat));
    user.UseStatPoint(_usedStatPoint);
    RecordUtil::SetEnhanceStatRecord(_addedStat);
    Discard();
    RefreshStat();
    RefreshButtonEnable();
    // With a change callback set, reacting to the new stats is left to it; the battle point update
    // is called directly only when there is none.
    if (_onChangeStat) _onChangeStat();
    else user.OnChangeBattlePoint();
    // Runs last, because it may close the host window and with it this console.
    if (_onQuit) _onQuit();
}

void UiStatConsole::OnClickRevertStat() {
    RemovePlayerTempStat();
    Discard();
    RefreshStat();
    RefreshButtonEnable();
    if (_onChangeStat) _onChangeStat();
}

// The modifiers are keyed by this object's address, so unsaved ones must leave the sheet before
// the console goes away.
void UiStatConsole::OnDestroy() { RemovePlayerTempStat(); }
