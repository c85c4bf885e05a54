// The guild creation popup: mark choice, price, the request and its reply.
#include "screens/guild/UiGuildCreatePopupWindow.h"

#include <string>

#include "core/util/StringUtil.h"
#include "data/enums/ResultCode.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEngineKinds.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGuildRequests.h"
#include "player/UserManager.h"
#include "screens/guild/GuildScreenUtil.h"
#include "screens/guild/UiGuildMarkPopups.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"

// Runs the creation of a guild from the form to the server's reply. The template supplies the join
// type, OnCreate binds the nodes, and each Open redraws the chosen mark and the price. The mark
// popup hands its choice back through a quit callback, and the create button checks the name
// before sending it with the mark and join type. A successful reply updates the player's stored
// data and closes the popup; other results leave it open for another try.
void UiGuildCreatePopupWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiBaseWindow::ApplyTemplateSettings(p, ctx);
    _guildJoinType = engine::ReadTemplateEnum(p, "_guildJoinType", _guildJoinType,
                                              {{"FREE", GUILD_JOIN_TYPE::FREE},
                                               {"PERMISSION", GUILD_JOIN_TYPE::PERMISSION},
                                               {"DENIAL", GUILD_JOIN_TYPE::DENIAL}},
                                              ctx);
}

void UiGuildCreatePopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _inputField = BindNode<engine::InputField>("_inputField");
    _inputJoinMessage = BindNode<engine::InputField>("_inputJoinMessage", true);
    _guildMarkImage = BindNode<engine::Image>("_guildMarkImage");
    _costSlot = BindNode<UiCostSlot>("_costSlot");
    // The handlers hold this Ref and test it on each click, so a click does nothing once it no
    // longer resolves to the window.
    engine::Ref<UiGuildCreatePopupWindow> self(this);
    const auto bind = [&](std::string_view node, void (UiGuildCreatePopupWindow::*handler)()) {
        // A template that lacks one of these buttons simply gets no listener for it.
        if (auto* button = BindNode<engine::Button>(node, true))
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind("buttonMark", &UiGuildCreatePopupWindow::OnClickGuildMark);
    bind("buttonCreate", &UiGuildCreatePopupWindow::OnClickGuildCreate);
    bind("buttonClose", &UiGuildCreatePopupWindow::OnClickX);
}

void UiGuildCreatePopupWindow::Open() {
    UiBaseWindow::Open();
    // Despite its name, this field holds a mark id, not a guild id. Zero means no mark, so it
    // falls back to the default, while a mark picked earlier is kept when the popup opens again.
    if (_selectGuildId == 0) _selectGuildId = DEFAULT_GUILD_MARK_ID;
    SetGuildMark(_selectGuildId);
    const TicketCostTable::TicketCostData* price = TableUtil::FindTicketCostData(TICKET_TYPE::CREATE_GUILD);
    UiCostSlot* slot = _costSlot.Get();
    if (price && !price->cost_list.empty()) {
        // Only the first entry of the cost list is shown as the price.
        if (slot) slot->SetCost(price->cost_list.front(), false);
    } else {
        engine::Log::Warning("guild creation: no CREATE_GUILD row with a cost in the TicketCost table");
        if (slot) slot->Owner().SetActive(false);
    }
}

void UiGuildCreatePopupWindow::SetGuildMark(int id) {
    if (engine::Image* image = _guildMarkImage.Get()) image->SetSprite(GuildScreenUtil::MarkImage(id));
}

void UiGuildCreatePopupWindow::OnClickGuildMark() {
    UiGuildMarkSelectPopupWindow* marks = GuildScreenUtil::Popup<UiGuildMarkSelectPopupWindow>();
    if (!marks) return;
    // The current mark and the callback are both set before Open, so the mark popup starts on the
    // right mark and its closing is reported here.
    marks->SetGuildMarkIndex(_selectGuildId);
    engine::Ref<UiGuildCreatePopupWindow> self(this);
    marks->SetQuitCallBack([self] { if (self) self->OnChangeGuildMark(); });
    marks->Open();
}

void UiGuildCreatePopupWindow::OnChangeGuildMark() {
    // Popup returns the shared instance that OnClickGuildMark opened, so the choice can still be
    // read after that window has quit.
    UiGuildMarkSelectPopupWindow* marks = GuildScreenUtil::Popup<UiGuildMarkSelectPopupWindow>();
    const int chosen = marks ? marks->SelectedGuildMarkId() : 0;
    // With mark 3 current, choosing 5 stores and draws 5, while a result of 0 returns here and
    // leaves 3 in place.
    if (chosen == 0) return;
    _selectGuildId = chosen;
    SetGuildMark(_selectGuildId);
}

void UiGuildCreatePopupWindow::OnClickGuildCreate() {
    engine::InputField* input = _inputField.Get();
    // A missing input field is treated like a blank name: the message shows and no request is
    // sent.
    if (!input || StringUtil::IsEmptyOrWhiteSpace(input->Text())) {
        UiUtil::SetSimpleMessage(INVALID_NAME_TEXT);
        return;
    }
    SendGuildCreate();
}

void UiGuildCreatePopupWindow::SendGuildCreate() {
    engine::InputField* input = _inputField.Get();
    // The name is copied here because the field is emptied at the end of this method, without
    // waiting for the reply.
    const std::string name = input ? input->Text() : std::string();
    engine::Ref<UiGuildCreatePopupWindow> self(this);
    NetCreateGuild::Take()->Send(name, _selectGuildId, static_cast<int32_t>(_guildJoinType), [self](NetCreateGuild& reply) {
        // The reply arrives later, so the window is looked up again through the Ref and the reply
        // is dropped if it is gone.
        if (UiGuildCreatePopupWindow* popup = self.Get()) popup->OnReceiveCreateGuild(reply);
    });
    if (input) input->SetText({});
}

void UiGuildCreatePopupWindow::OnReceiveCreateGuild(NetCreateGuild& reply) {
    switch (static_cast<RESULT_CODE>(reply.resultCode)) {
    case RESULT_CODE::ERR_NO_DIAMOND: UiUtil::SetSimpleMessage(NO_DIAMOND_TEXT); break;
    case RESULT_CODE::ERR_DUPLICATE: UiUtil::SetSimpleMessage(DUPLICATE_TEXT); break;
    case RESULT_CODE::OK: {
        UiUtil::SetSimpleMessage(CREATED_TEXT);
        UserManager& store = UserManager::Instance();
        // The stored guild and player properties are updated before the diamond display is
        // refreshed, so that it can show the balance after payment.
        store.SetGuildData(reply.guildId, reply.guildName, reply.guildMark);
        store.UpdatePlayerProperties(reply.updatedPlayerProperties);
        UiUtil::UpdateDiamond();
        Quit();
        break;
    }
    // Other result codes are only logged; the player sees no message and the popup stays open.
    default: engine::Log::Warning("createGuild: result " + std::to_string(reply.resultCode)); break;
    }
}
