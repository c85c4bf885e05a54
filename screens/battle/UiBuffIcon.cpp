// The buff icon's sprite.
#include "screens/battle/UiBuffIcon.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "engine/ui/Graphic.h"
#include "ui/widgets/WidgetTemplate.h"

void UiBuffIcon::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageIcon", _imageIcon, ctx);
}

void UiBuffIcon::SetBuffIcon(SPRITE_ATLAS_TYPE atlas, std::string_view iconName) {
    engine::Image* image = _imageIcon.Get();
    if (!image) return;
    const auto sprite = AtlasManager::Instance().GetSprite(atlas, iconName);
    // A missing sprite still reaches SetSprite, with an empty name, so a pool copy that is used
    // again does not keep the picture of its previous buff.
    image->SetSprite(sprite ? sprite->ImageName() : std::string());
}
