// UiStatConsole: the panel on which the player spends stat points on the six main stats, embedded in other windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/enums/StatType.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Additions are previewed on the player's stats (modifiers whose source is the console) until saved in one step
/// (record fields, points spent, one EnhanceStat record) or reverted. A component of a window template; main
/// thread only.
class UiStatConsole : public engine::UiBehaviour {
public:
    static constexpr size_t STAT_COUNT = 6;

    /// The recommend marker, the preview and the additions gone, the rows and buttons refreshed; the change
    /// callback runs.
    void ResetConsole();
    /// What a change of the shown stats runs (one callback; a later one replaces it).
    void SetOnChangeStat(std::function<void()> onChange) { _onChangeStat = std::move(onChange); }
    /// What saving runs at its end (its host's Quit).
    void SetOnQuit(std::function<void()> onQuit) { _onQuit = std::move(onQuit); }
    /// One point more on `stat` when the remaining points pay its next point.
    void OnClickAddStat(MAIN_STAT_TYPE stat);
    void OnClickSaveStat();
    void OnClickRevertStat();

    int32_t RemainStatPoint() const;
    /// The record's invested points of `stat` plus the unsaved ones.
    int32_t FindStatPoint(MAIN_STAT_TYPE stat) const;
    /// The stat points the next point of `stat` costs; none without a cost row.
    std::optional<int32_t> FindRequireStatPoint(MAIN_STAT_TYPE stat) const;
    int32_t AddedStat(MAIN_STAT_TYPE stat) const { return _addedStat[static_cast<size_t>(stat)]; }
    int32_t UsedStatPoint() const { return _usedStatPoint; }
    engine::Button* AddButton(MAIN_STAT_TYPE stat) const { return _buttonStatAdd[static_cast<size_t>(stat)].Get(); }
    engine::Label* StatLabel(MAIN_STAT_TYPE stat) const { return _textStat[static_cast<size_t>(stat)].Get(); }
    engine::Button* SaveButton() const { return _buttonSave.Get(); }
    engine::Button* RevertButton() const { return _buttonRevert.Get(); }

    /// Reads the node names "_textStat", "_textRequireStatPoint", "_buttonStatAdd", "_rectStats" (six each, in
    /// STR, DEX, INT, CON, AGI, WIS order), "_textRemainStatPoint", "_rectRecommandSlot", "_imageRecommand",
    /// "_textRecommand", "_buttonSave", "_buttonRevert".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnDestroy() override;

private:
    void Bind();
    void RefreshRecommandStat();
    void RefreshStat();
    void RefreshButtonEnable();
    void ApplyPlayerTempStat();
    void RemovePlayerTempStat();
    void Discard();

    std::array<engine::Ref<engine::Label>, STAT_COUNT> _textStat;
    std::array<engine::Ref<engine::Label>, STAT_COUNT> _textRequireStatPoint;
    std::array<engine::Ref<engine::Button>, STAT_COUNT> _buttonStatAdd;
    std::array<engine::Ref<engine::RectTransform>, STAT_COUNT> _rectStats;
    std::array<int32_t, STAT_COUNT> _addedStat{};
    int32_t _usedStatPoint = 0;
    engine::Ref<engine::Label> _textRemainStatPoint;
    engine::Ref<engine::RectTransform> _rectRecommandSlot;
    engine::Ref<engine::Image> _imageRecommand;
    engine::Ref<engine::Label> _textRecommand;
    engine::Ref<engine::Button> _buttonSave;
    engine::Ref<engine::Button> _buttonRevert;
    std::function<void()> _onChangeStat;
    std::function<void()> _onQuit;
    bool _bound = false;
    /// The node lists as the template names them, spread into the per-stat arrays once the tree exists.
    std::vector<engine::Ref<engine::Label>> _linkedStats, _linkedRequires;
    std::vector<engine::Ref<engine::Button>> _linkedAdds;
    std::vector<engine::Ref<engine::RectTransform>> _linkedRows;
};
