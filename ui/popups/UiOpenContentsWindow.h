// UiOpenContentsWindow and UiContentsInfo: the popup listing the contents a stage clear opened.
#pragma once

#include <string_view>
#include <vector>

#include "data/tables/Tables.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Label;
class RectTransform;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One row (template "UiContentsInfo", label "textInfo").
class UiContentsInfo : public engine::UiBehaviour {
public:
    void SetInfo(std::string_view text);
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> textInfo;
};

/// Its template carries "transformVertical" (the rows' parent) and "fitterBg" (the background that fits them).
class UiOpenContentsWindow : public UiPopupWindow<UiOpenContentsWindow> {
public:
    static constexpr std::string_view UI_CONTENTS_INFO = "UiContentsInfo";

    /// A row with the contents' name; a row without a name adds nothing.
    void AddOpenContents(const ContentsTable::ContentsData& data);
    /// Base open, then the background fits the rows.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit, then every row goes back to the pool.
    void Quit() override;

    const std::vector<engine::Ref<UiContentsInfo>>& Rows() const { return contentsInfos; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::SpawnPool> spawnPool;
    engine::Ref<engine::RectTransform> transformVertical;
    engine::Ref<engine::RectTransform> fitterBg;
    std::vector<engine::Ref<UiContentsInfo>> contentsInfos;
};
