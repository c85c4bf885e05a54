// UiBuffIcon: one running buff's or debuff's icon in the battle window's rows.
#pragma once

#include <string_view>

#include "data/tables/SharedTableEnums.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Image;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Template "UiBuffIcon"; a spawned copy of the battle window's pool.
class UiBuffIcon : public engine::UiBehaviour {
public:
    /// The image shows that sprite of the atlas (none when the atlas lacks it).
    void SetBuffIcon(SPRITE_ATLAS_TYPE atlas, std::string_view iconName);
    engine::Image* Icon() const { return _imageIcon.Get(); }

    /// Template setting: "imageIcon" (node name).
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

private:
    engine::Ref<engine::Image> _imageIcon;
};
