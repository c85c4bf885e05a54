// GuildScreenUtil: what the guild screens share: the mark sprite of a guild mark id and the guild popups.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"

namespace GuildScreenUtil {
/// The image name of the mark's sprite; empty for a mark the table does not hold (logged).
std::string MarkImage(int32_t markId);
/// The guild popup T from the main UI root, which keeps it on its layer; T's own instance without a root.
template <class T>
T* Popup() {
    MainUiController* root = UiUtil::GetMainUiController();
    return root ? root->Window<T>(WindowLayer::FRONT) : T::Instance();
}
} // namespace GuildScreenUtil
