// UiServicePopupWindow: the terms popup; both toggles on stores the consent and closes it.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class Toggle;
}

class UiServicePopupWindow : public UiStaticPopupWindow<UiServicePopupWindow> {
public:
    /// Opens with both toggles off.
    void Open() override;
    void OnClickTogglePrivacy();
    void OnClickToggleTermsOfUse();

    bool IsPrivacyOn() const { return _togglePrivacy; }
    bool IsTermsOfUseOn() const { return _toggleTermsOfUse; }

protected:
    void OnCreate() override;

private:
    void ResetToggle();
    void SetCheckToggle();
    /// Stores the consent ("agree" 1) and closes the popup.
    void SetNextStep();

    bool _togglePrivacy = false;
    bool _toggleTermsOfUse = false;
    /// The two toggles of the template (nodes "_togglePrivacy" and "_toggleTermsOfUse").
    engine::Ref<engine::Toggle> _togglePrivacyWidget;
    engine::Ref<engine::Toggle> _toggleTermsOfUseWidget;
};
