// UiArenaRankSlot and UiArenaTrySlot: a player's row of the arena ranking, and an opponent's row with the price of
// the battle and its try button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiCostSlot;
enum class JOB_TYPE : int32_t;

/// Its template names "lbNickName", "lbLevel", "lbRank", "imageRank", "lbScore", "lbJobType" and "lbBattlePoint".
/// Names are other players' text and are shown literally.
class UiArenaRankSlot : public engine::UiBehaviour {
public:
    void SetNickName(std::string_view name);
    void SetLevel(int level);
    /// 0 shows "-"; 1 to 3 show their medal ("img_pvp_1st", "img_pvp_2st", "img_pvp_3st" of the Lobby atlas)
    /// instead of the number; above 3 the number.
    void SetRank(int rank);
    /// "-" for 0, else the number.
    void SetScore(int score);
    void SetBattlePoint(int64_t battlePoint);
    void SetJob(JOB_TYPE job);

    std::string NickName() const;
    std::string RankText() const;
    /// The medal's sprite while it shows, else empty.
    std::string RankSprite() const;
    std::string ScoreText() const;
    std::string LevelText() const;
    std::string BattlePointText() const;

    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    engine::Ref<engine::Label> _lbNickName;
    engine::Ref<engine::Label> _lbLevel;
    engine::Ref<engine::Label> _lbRank;
    engine::Ref<engine::Image> _imageRank;
    engine::Ref<engine::Label> _lbScore;
    engine::Ref<engine::Label> _lbJobType;
    engine::Ref<engine::Label> _lbBattlePoint;
};

/// An opponent row: the rank row with "buttonTry" and the price "costSlot".
class UiArenaTrySlot : public UiArenaRankSlot {
public:
    engine::Button* GetTryButton() const { return _buttonTry.Get(); }
    /// The price of the battle, without what the player holds.
    void SetCost(const Cost& cost);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Button> _buttonTry;
    engine::Ref<UiCostSlot> _costSlot;
};
