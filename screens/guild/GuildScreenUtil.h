// GuildScreenUtil: what the guild screens share: the mark sprite of a guild mark id and the guild popups.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"

namespace GuildScreenUtil {
/// The image name of the mark's sprite; empty for a mark the table does not hold (logged).
std::string MarkImage(int32_t markId);
/// The guild popup T, made by the main UI root on its layer when there is a root, and held as T's instance so the
/// replies that look for it find it.
template <class T>
T* Popup() {
    if (MainUiController* root = UiUtil::GetMainUiController()) root->Window<T>(WindowLayer::FRONT);
    return T::Instance();
}
} // namespace GuildScreenUtil
