// The nickname change popup: price caption, validation, the request and its reply.
#include "screens/lobby/UiNickNameChangePopupWindow.h"

#include <string>

#include "core/time/TimeManager.h"
#include "core/util/StringUtil.h"
#include "data/enums/ResultCode.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetChangePlayerName.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/filter/StringFilter.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/util/UiUtil.h"

namespace {
/// A change date before this year means the name was never changed (the server's empty date).
constexpr int kFirstChangeYear = 2020;
} // namespace

void UiNickNameChangePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    inputNickname = BindNode<engine::InputField>("inputNickname");
    lableButton = BindNode<engine::Label>("lableButton");
    imageDiamond = BindNode<engine::Image>("imageDiamond");
    // Both handlers, and the reply callback in OnClickChangeName, capture this Ref and test it
    // before use, so a call that comes after the popup is gone does nothing.
    engine::Ref<UiNickNameChangePopupWindow> self(this);
    if (auto* change = BindNode<engine::Button>("buttonChange", true))
        change->OnClick().AddListener([self] { if (self) self->OnClickChangeName(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiNickNameChangePopupWindow::Open() {
    UiPopupWindow::Open();
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    // A missing player record counts as never changed. A last change in 2020 or later gives true,
    // one in 2019 gives false.
    const bool changedBefore = player && player->last_name_change_date.Year() >= kFirstChangeYear;
    if (engine::Image* diamond = imageDiamond.Get()) diamond->Owner().SetActive(changedBefore);
    // The caption is written only for a priced change, where it shows 250 in place of {0};
    // otherwise the label keeps the text it has.
    if (engine::Label* caption = lableButton.Get(); caption && changedBefore)
        caption->SetText(engine::Format(PRICE_CAPTION_FORMAT, CHANGE_PRICE));
}

bool UiNickNameChangePopupWindow::IsValidNickName(std::string_view name) {
    return StringUtil::Filter().IsAcceptableNickname(name);
}

void UiNickNameChangePopupWindow::OnClickChangeName() {
    engine::InputField* input = inputNickname.Get();
    // The name is copied out of the field, so emptying the field below cannot affect it. A missing
    // field gives an empty name, which is refused as blank.
    const std::string name = input ? input->Text() : std::string();
    if (!IsValidNickName(name)) {
        UiUtil::SetSimpleMessage(INVALID_NAME_TEXT);
        // The typed text stays in the field and the popup stays open, so the player can correct
        // the name.
        return;
    }
    engine::Ref<UiNickNameChangePopupWindow> self(this);
    OnlineManager::Instance().SendChangePlayerName(name, [self](NetChangePlayerName& reply) {
        if (UiNickNameChangePopupWindow* popup = self.Get()) popup->OnChangePlayerName(reply);
    });
    // Emptied without notifying, so the field's change listeners do not run for a clear the player
    // did not make.
    if (input) input->SetTextWithoutNotify({});
}

void UiNickNameChangePopupWindow::OnChangePlayerName(NetChangePlayerName& reply) {
    // Any other result leaves the name, diamonds and date as they were, and the popup still
    // closes.
    if (IsOk(reply.resultCode)) {
        if (NetPlayerData* player = UserManager::Instance().PlayerData.get()) {
            player->name = reply.name;
            UiUtil::SetSimpleMessage(CHANGED_TEXT);
            // The balance is the one sent in the reply, not CHANGE_PRICE subtracted here, so an
            // unpriced first change and a priced one take the same path.
            player->diamond = reply.updatedDiamond;
            // Every other date of the record is UTC; the device's local time would shift the next price check.
            player->last_name_change_date = TimeManager::Instance().UTCNow();
            UiUtil::UpdateDiamond();
        }
    }
    // The facade returns the request to its pool after this call.
    Quit();
}
