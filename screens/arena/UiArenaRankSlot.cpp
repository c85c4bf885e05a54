// The arena rows: medals, the "-" of an unranked player, the job name and the battle price.
#include "screens/arena/UiArenaRankSlot.h"

#include "core/atlas/AtlasManager.h"
#include "data/enums/JobType.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Fills a ranking row from plain values and reads the shown texts back. ApplyTemplateSettings has
// to link the widgets first; after that the setters work in any order and skip a widget that is
// not there. SetRank drives two widgets, a medal image and a number, of which one is active at a
// time, and RankText and RankSprite report only an active one. The opponent's row inherits all of
// this and adds a button and a price.
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get()) l->SetText(text);
}
std::string TextOf(const engine::Ref<engine::Label>& label) {
    const engine::Label* l = label.Get();
    return l ? l->Text() : std::string();
}
} // namespace

void UiArenaRankSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbNickName", _lbNickName, ctx);
    WidgetTemplate::Link(*this, p, "lbLevel", _lbLevel, ctx);
    WidgetTemplate::Link(*this, p, "lbRank", _lbRank, ctx);
    WidgetTemplate::Link(*this, p, "imageRank", _imageRank, ctx);
    WidgetTemplate::Link(*this, p, "lbScore", _lbScore, ctx);
    WidgetTemplate::Link(*this, p, "lbJobType", _lbJobType, ctx);
    WidgetTemplate::Link(*this, p, "lbBattlePoint", _lbBattlePoint, ctx);
}

void UiArenaRankSlot::SetNickName(std::string_view name) {
    // Another player's name: no rich text tags of theirs reach the label.
    if (engine::Label* label = _lbNickName.Get()) {
        // Switched off before the text is set, so the label does not handle the new name with
        // markup still on.
        label->SetSupportRichText(false);
        label->SetText(std::string(name));
    }
}

void UiArenaRankSlot::SetLevel(int level) { SetText(_lbLevel, "Lv. " + std::to_string(level)); }

// Sets the active state of both widgets on each call, so a reused row does not keep the last
// player's medal. Rank 2 shows the medal and hides the label, rank 25 does the reverse, and rank 0
// shows "-".
void UiArenaRankSlot::SetRank(int rank) {
    static constexpr const char* kMedals[] = {"img_pvp_1st", "img_pvp_2st", "img_pvp_3st"};
    // This range also guards the index below: ranks 1 to 3 become 0 to 2. Widening it needs more
    // names in kMedals.
    const bool medal = rank >= 1 && rank <= 3;
    if (engine::Image* image = _imageRank.Get()) {
        image->Owner().SetActive(medal);
        if (medal) {
            const auto sprite = AtlasManager::Instance().GetSprite(SPRITE_ATLAS_TYPE::Lobby, kMedals[rank - 1]);
            // A sprite that is not found gives an empty name, so the medal of an earlier rank is
            // not left in place.
            image->SetSprite(sprite ? sprite->ImageName() : std::string());
        }
    }
    if (engine::Label* label = _lbRank.Get()) {
        label->Owner().SetActive(!medal);
        label->SetText(rank == 0 ? std::string("-") : std::to_string(rank));
    }
}

// A score of 0 and a missing entry look the same here.
void UiArenaRankSlot::SetScore(int score) { SetText(_lbScore, score == 0 ? std::string("-") : std::to_string(score)); }

void UiArenaRankSlot::SetBattlePoint(int64_t battlePoint) { SetText(_lbBattlePoint, std::to_string(battlePoint)); }

void UiArenaRankSlot::SetJob(JOB_TYPE job) { SetText(_lbJobType, Extensions::ToText(job)); }

std::string UiArenaRankSlot::NickName() const { return TextOf(_lbNickName); }
std::string UiArenaRankSlot::ScoreText() const { return TextOf(_lbScore); }
std::string UiArenaRankSlot::LevelText() const { return TextOf(_lbLevel); }
std::string UiArenaRankSlot::BattlePointText() const { return TextOf(_lbBattlePoint); }

// The label still receives its number while a medal hides it, so the active state is checked: at
// rank 1 this returns an empty string although the label holds "1".
std::string UiArenaRankSlot::RankText() const {
    const engine::Label* label = _lbRank.Get();
    return label && label->Owner().ActiveSelf() ? label->Text() : std::string();
}

// A hidden image keeps the sprite of its last medal, which must not be reported for a rank above
// 3.
std::string UiArenaRankSlot::RankSprite() const {
    const engine::Image* image = _imageRank.Get();
    return image && image->Owner().ActiveSelf() ? image->Sprite() : std::string();
}

void UiArenaTrySlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Links the widgets shared with the ranking row; without this call the inherited setters would
    // have no labels to write to.
    UiArenaRankSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "buttonTry", _buttonTry, ctx);
    WidgetTemplate::Link(*this, p, "costSlot", _costSlot, ctx);
}

void UiArenaTrySlot::SetCost(const Cost& cost) {
    if (UiCostSlot* slot = _costSlot.Get()) slot->SetCost(cost, false);
}
