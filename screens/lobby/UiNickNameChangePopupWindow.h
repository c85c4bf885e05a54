// UiNickNameChangePopupWindow: the nickname change popup: validation, the price after the first change, the reply.
#pragma once

#include <string_view>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Image;
class InputField;
class Label;
} // namespace engine
class NetChangePlayerName;

/// Its template carries "inputNickname", "lableButton" (the change button's caption), "imageDiamond" and the
/// change button "buttonChange" bound to OnClickChangeName; "buttonClose" closes it.
class UiNickNameChangePopupWindow : public UiPopupWindow<UiNickNameChangePopupWindow> {
public:
    static constexpr int32_t CHANGE_PRICE = 250;
    static constexpr std::string_view PRICE_CAPTION_FORMAT = "변경 (     {0})";
    static constexpr std::string_view INVALID_NAME_TEXT = "올바르지 않은 닉네임입니다.";
    static constexpr std::string_view CHANGED_TEXT = "닉네임이 변경되었습니다.";

    /// Base open; the price and the diamond icon show once the player has changed the name before.
    void Open() override;
    using UiPopupWindow::Open;
    /// Not blank, no Hangul jamo, no banned word, 2 to 8 UTF-16 units.
    static bool IsValidNickName(std::string_view name);
    /// Refuses an invalid name with a toast; otherwise sends it and empties the field.
    void OnClickChangeName();
    /// On OK stores the name, the diamonds and the change date (UTC); always closes.
    void OnChangePlayerName(NetChangePlayerName& reply);

    engine::InputField* Input() const { return inputNickname.Get(); }
    engine::Label* Caption() const { return lableButton.Get(); }
    engine::Image* Diamond() const { return imageDiamond.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::InputField> inputNickname;
    engine::Ref<engine::Label> lableButton;
    engine::Ref<engine::Image> imageDiamond;
};
