// UiStaticPopupWindow<T>: a popup created on the static overlay canvas, kept across scene loads, never current.
#pragma once

#include "ui/framework/UiPopupWindow.h"
#include "ui/framework/UiUtilCore.h"

template <class T>
class UiStaticPopupWindow : public UiPopupWindow<T> {
public:
    /// As UiPopupWindow<T>::Instance, but a new window is created under the static overlay canvas.
    static T* Instance() {
        return UiPopupWindow<T>::InstanceUnder([] { return UiUtil::GetUiStaticCanvas(); });
    }
    UiBaseWindow::WINDOW_TYPE GetWindow() const override { return UiBaseWindow::WINDOW_TYPE::STATIC_WINDOW; }
};
