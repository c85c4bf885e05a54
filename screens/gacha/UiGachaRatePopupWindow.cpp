// The rates popup and its grade lines.
#include "screens/gacha/UiGachaRatePopupWindow.h"

#include <array>
#include <string>
#include <utility>

#include "core/atlas/AtlasManager.h"
#include "data/enums/ItemGradeType.h"
#include "data/tables/Tables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// Lists the draw chances of one rate group, a line for each grade. SetRewardGroup reads the
// group's table row and appends pooled UiGachaRateSlot lines, each of which formats its own shares
// as text. It is meant to run before Open, which moves the list to its top, while Quit hands the
// lines back so that the next group starts with an empty list.
void UiGachaRateSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageGrade", _imageGrade, ctx);
    WidgetTemplate::Link(*this, p, "textGrade", _textGrade, ctx);
    WidgetTemplate::Link(*this, p, "textPercent", _textPercent, ctx);
    WidgetTemplate::Link(*this, p, "textPickUpPercent", _textPickUpPercent, ctx);
}

// Grade 6 looks for the sprite "grade_6". When the atlas has none, the image gets an empty name
// and so does not keep the picture of the line's previous use.
void UiGachaRateSlot::SetGrade(int32_t grade) {
    if (engine::Label* label = _textGrade.Get()) label->SetText(Extensions::ToGradeText(static_cast<ITEM_GRADE_TYPE>(grade)));
    if (engine::Image* image = _imageGrade.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(SPRITE_ATLAS_TYPE::GradeImage, "grade_" + std::to_string(grade));
        image->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
}

// 10000 units make one percent: 12345 splits into 1 and 2345 and reads "1.2345 %", while 250
// splits into 0 and 250, padded to "0.0250 %".
std::string UiGachaRateSlot::ToRateText(int32_t share) {
    return engine::Format("{0}.{1:D4} %", share / 10000, share % 10000);
}

// The two shares are stored apart and the first label shows their sum: 20000 with a pick-up of
// 5000 reads "2.5000 %" above and "0.5000 %" for the pick-up. Without a pick-up the second label
// is emptied, since a pooled line may still hold old text.
void UiGachaRateSlot::SetPercent(int32_t percent, int32_t pickupPercent) {
    if (engine::Label* label = _textPercent.Get()) label->SetText("확률\n" + ToRateText(percent + pickupPercent));
    if (engine::Label* label = _textPickUpPercent.Get())
        label->SetText(pickupPercent != 0 ? "픽업확률\n" + ToRateText(pickupPercent) : std::string());
}

void UiGachaRatePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    engine::Ref<UiGachaRatePopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Appends to the lines already there and does not clear them itself; Quit or ClearSlot does that
// between groups. An unknown group adds nothing.
void UiGachaRatePopupWindow::SetRewardGroup(int32_t groupId) {
    const auto* row = TableManager::Instance().GachaPercentTableData()->TryFindData(groupId);
    if (!row) {
        engine::Log::Error("gacha rates: no rate group " + std::to_string(groupId));
        return;
    }
    // Pairs of base and pick-up share, with grade g at index g - 1.
    const std::array<std::pair<int32_t, int32_t>, 6> shares{{{row->grade_1, row->pickup_grade_1},
                                                             {row->grade_2, row->pickup_grade_2},
                                                             {row->grade_3, row->pickup_grade_3},
                                                             {row->grade_4, row->pickup_grade_4},
                                                             {row->grade_5, row->pickup_grade_5},
                                                             {row->grade_6, row->pickup_grade_6}}};
    // Lines appear in the order they are added, so counting down puts grade 6, read from index 5,
    // at the top.
    for (int32_t grade = 6; grade >= 1; --grade) {
        const auto& [base, pickup] = shares[static_cast<size_t>(grade - 1)];
        AddGachaRateSlot(grade, base, pickup);
    }
}

void UiGachaRatePopupWindow::AddGachaRateSlot(int32_t grade, int32_t gachaRate, int32_t pickupRate) {
    // Only the base share decides; a grade with 0 there gets no line.
    if (gachaRate == 0) return;
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    // The spawn call takes the content by reference, so it must exist at this point.
    if (!content) return;
    auto* slot = UiUtil::SpawnUiSlot<UiGachaRateSlot>(std::string(UiGachaRateSlot::TEMPLATE_NAME), *content);
    if (!slot) return;
    slot->SetGrade(grade);
    slot->SetPercent(gachaRate, pickupRate);
    // Kept so that ClearSlot can find the line again and return it to the pool.
    _slotInstances.emplace_back(slot);
}

void UiGachaRatePopupWindow::Open() {
    UiPopupWindow::Open();
    UiUtil::ResetScrollPosition(_scrollRect.Get());
}

// The base window quits first and the lines are returned after it.
void UiGachaRatePopupWindow::Quit() {
    UiPopupWindow::Quit();
    ClearSlot();
}

void UiGachaRatePopupWindow::ClearSlot() { UiUtil::DespawnUiSlots(_slotInstances); }
