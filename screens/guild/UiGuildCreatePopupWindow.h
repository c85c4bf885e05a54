// UiGuildCreatePopupWindow: a new guild's name, mark and price, and the creation request.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/enums/GuildType.h"
#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Image;
class InputField;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class NetCreateGuild;
class UiCostSlot;

/// Its template carries "_inputField", "_inputJoinMessage", "_guildMarkImage", "_costSlot", the buttons
/// "buttonMark", "buttonCreate" and "buttonClose", and the preset "_guildJoinType" (a GUILD_JOIN_TYPE name).
class UiGuildCreatePopupWindow : public UiBaseWindow {
public:
    static constexpr int DEFAULT_GUILD_MARK_ID = 1;
    static constexpr std::string_view INVALID_NAME_TEXT = "길드명이 적합하지 않습니다.";
    static constexpr std::string_view NO_DIAMOND_TEXT = "비용이 부족합니다.";
    static constexpr std::string_view DUPLICATE_TEXT = "중복된 길드 이름입니다.";
    static constexpr std::string_view CREATED_TEXT = "길드를 생성했습니다.";

    /// Base open; a mark is always chosen; the price of a guild in red when the player cannot pay it.
    void Open() override;
    using UiBaseWindow::Open;
    void SetGuildMark(int id);
    /// Opens the mark popup on the current mark; its choice comes back in OnChangeGuildMark.
    void OnClickGuildMark();
    /// The mark popup's choice; 0 (its close button) keeps the current mark.
    void OnChangeGuildMark();
    /// A blank name is refused; otherwise the request goes and the name input empties.
    void OnClickGuildCreate();
    void SendGuildCreate();
    void OnReceiveCreateGuild(NetCreateGuild& reply);

    int SelectedMark() const { return _selectGuildId; }
    GUILD_JOIN_TYPE JoinType() const { return _guildJoinType; }
    engine::InputField* NameInput() const { return _inputField.Get(); }
    UiCostSlot* CostSlot() const { return _costSlot.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::InputField> _inputJoinMessage;
    engine::Ref<engine::Image> _guildMarkImage;
    engine::Ref<UiCostSlot> _costSlot;
    GUILD_JOIN_TYPE _guildJoinType = GUILD_JOIN_TYPE::FREE;
    int _selectGuildId = DEFAULT_GUILD_MARK_ID;
};
