// The guild mark selection popup with its mark toggles, and the guild introduction popup that changes a guild's
// mark, greeting and join type.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/enums/GuildType.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Image;
class InputField;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
class ToggleGroup;
} // namespace engine
class NetUpdateGuildInfo;
struct NetGuildData;

/// One mark toggle (template "UiGuildMarkSlot": "_imageGuild", "_toggle").
class UiGuildMarkSlot : public engine::UiBehaviour {
public:
    void SetMarkImage(std::string_view imageName);
    void SetToggleGrorup(engine::ToggleGroup* group);
    void SetToggleState(bool on);
    void SetMarkIndex(int index) { _markIndex = index; }
    /// Replaces the callback.
    void AddSelectGuildMark(std::function<void(int)> callback) { SelectMark = std::move(callback); }
    /// Drops the callback and the image, and leaves the group.
    void Clear();
    /// Switches the toggle on.
    void OnClickMark();
    /// The toggle's change listener: on calls back with the mark id.
    void OnSelectMark(bool isOn);

    int MarkIndex() const { return _markIndex; }
    engine::Toggle* Toggle() const { return _toggle.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    /// Wires the toggle's change listener (once).
    void OnStart() override;

private:
    engine::Ref<engine::Image> _imageGuild;
    engine::Ref<engine::Toggle> _toggle;
    int _markIndex = 0;
    std::function<void(int)> SelectMark;
    bool _wired = false;
};

/// Its template carries "_scrollRect" (the toggles' parent is its content), "_togglegroup" and the buttons
/// "buttonSelect" and "buttonClose". The opener sets the selection, opens it and reads the selection in its quit
/// callback; 0 means the popup was closed without a choice.
class UiGuildMarkSelectPopupWindow : public UiPopupWindow<UiGuildMarkSelectPopupWindow> {
public:
    static constexpr std::string_view SLOT_NAME = "UiGuildMarkSlot";

    /// Base open and a toggle for every mark of the table, the selected one on.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit (the opener's callback runs), then the toggles go back to the pool.
    void Quit() override;
    /// The selection becomes 0, then the popup closes.
    void OnClickX() override;
    void OnClickSelect() { Quit(); }
    void InitilzieGuildMarkList();
    void AddGuildMark(int idx, std::string_view imageName);
    void ClearSlot();
    void SetGuildMarkIndex(int idx) { _selectedGuildIdx = idx; }
    void OnSelectGuildMark(int idx) { _selectedGuildIdx = idx; }
    int SelectedGuildMarkId() const { return _selectedGuildIdx; }
    const std::vector<engine::Ref<UiGuildMarkSlot>>& Slots() const { return _slotInstances; }

protected:
    void OnCreate() override;

private:
    int _selectedGuildIdx = 0;
    std::vector<engine::Ref<UiGuildMarkSlot>> _slotInstances;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::ToggleGroup> _togglegroup;
};

/// Its template carries "_imageGuildMark", "_inputField" (the greeting), the three join-type toggles "_toggle0"
/// (FREE), "_toggle1" (PERMISSION), "_toggle2" (DENIAL) in one group that keeps one on, and the buttons
/// "buttonMark", "buttonUpdate" and "buttonClose".
class UiGuildModifyPopupWindow : public UiPopupWindow<UiGuildModifyPopupWindow> {
public:
    enum class GUILD_PERMISSION_TYPE : int32_t { ALL = 0, INVITE = 1, DENIAL = 2 };
    static constexpr int DEFAULT_GUILD_MARK_ID = 1;

    /// Base open; what SetGuildData loaded shows.
    void Open() override;
    using UiPopupWindow::Open;
    /// Loads the guild's mark, join type and greeting.
    void SetGuildData(const NetGuildData& data);
    /// Switches the toggle of `type` (nothing for a value outside the three).
    void SetToggleActive(bool isOn, GUILD_JOIN_TYPE type);
    void SetGuildMark(int id);
    void OnClickGuildMark();
    void OnChangeGuildMark();
    /// Sends the mark, the greeting as typed and the join type that is on (the loaded one when none is).
    void OnClickUpdateGuildData();
    /// OK closes the popup; a refusal keeps it open with the edits.
    void OnReceiveUpdateGuildInfo(NetUpdateGuildInfo& reply);
    /// The join type the toggles say, else the loaded one.
    GUILD_JOIN_TYPE SelectedJoinType() const;

    int SelectedMark() const { return _selectGuildMarkId; }
    engine::InputField* GreetingInput() const { return _inputField.Get(); }
    engine::Toggle* JoinToggle(int index) const { return index >= 0 && index < 3 ? _toggle[index].Get() : nullptr; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Image> _imageGuildMark;
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::Toggle> _toggle[3];
    int _selectGuildMarkId = DEFAULT_GUILD_MARK_ID;
    GUILD_JOIN_TYPE _loadedJoinType = GUILD_JOIN_TYPE::FREE;
};
