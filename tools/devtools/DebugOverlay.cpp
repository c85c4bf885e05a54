// The overlays' frame counting, lines and drawing.
#include "tools/devtools/DebugOverlay.h"

#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "world/driver/GM.h"
#include "world/ecs/Entities.h"

namespace {

// Counts frames, turns the rate, memory and entity figures into text and draws them as labels.
// Both components follow the same path: OnUpdate feeds the frame's duration to the counter, then
// OnAfterUpdate builds the lines and hands them to OverlayText::Show, which creates labels as
// needed and reuses them.
constexpr int OverlaySortingOrder = 32000;

// For example, 3145728 bytes print as "3145728(3MB)" after the caption.
std::string MemoryLine(const char* caption, uint64_t bytes) {
    return std::string(caption) + std::to_string(bytes) + "(" + std::to_string(WholeMegabytes(bytes)) + "MB)";
}

// No value means no world, which drops the line; a world without an entity store counts as 0 and
// keeps it.
std::optional<size_t> WorldEntityCount() {
    if (GM::IsNull() || !GM::GetWorld()) return std::nullopt;
    const Entities* entities = GM::GetEntities();
    return entities ? std::optional<size_t>(entities->GetEntityCount()) : std::optional<size_t>(0);
}

} // namespace

void FrameRateCounter::Count(float deltaSeconds) {
    _time += deltaSeconds;
    _frame += 1;
    // The frame count itself becomes the rate: frames of 0.4 s reach 1.2 s on the third, giving 3.
    // Until the first second is full the rate reads 0.
    if (_time >= 1.0f) {
        _fps = _frame;
        _frame = 0;
        _time = 0;
    }
}

std::vector<std::string> OverlayLines(int32_t fps, const MemoryFigures& memory, std::optional<size_t> entityCount) {
    std::vector<std::string> lines{"FPS : " + std::to_string(fps), MemoryLine("Alloc Memory : ", memory.allocated),
                                   MemoryLine("Reserverd Memory : ", memory.reserved)};
    if (entityCount) lines.push_back("Entity Count : " + std::to_string(*entityCount));
    return lines;
}

void OverlayText::Show(engine::SceneObject& owner, const std::vector<std::string>& lines) {
    if (!_canvas) {
        engine::SceneObject* canvas = engine::SceneObject::Create("DebugOverlay", &owner);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->SetSortingOrder(OverlaySortingOrder);
        _canvas = canvas;
    }
    // Labels are only ever added, up to the longest list shown so far.
    while (_labels.size() < lines.size()) {
        engine::SceneObject* line = engine::SceneObject::Create("Line" + std::to_string(_labels.size()), _canvas.Get());
        auto* rect = line->AddComponent<engine::RectTransform>();
        const float lineHeight = static_cast<float>(_fontSize) * 1.25f;
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({0, lineHeight});
        // The label count is the new line's index, so the label must be stored last. With the
        // defaults a line is 62.5 high and the tops sit at -8, -70.5 and -133.
        rect->SetAnchoredPosition({8, -_top - lineHeight * static_cast<float>(_labels.size())});
        auto* label = line->AddComponent<engine::Label>();
        label->SetFontSize(_fontSize);
        label->SetColor(_color);
        label->SetHorizontalOverflow(engine::Label::HorizontalWrapMode::OVERFLOW);
        _labels.emplace_back(label);
    }
    for (size_t i = 0; i < _labels.size(); ++i) {
        engine::Label* label = _labels[i].Get();
        if (!label) continue;
        label->Owner().SetActive(i < lines.size());
        // The text is set only when it differs, which spares unchanged labels an update.
        if (i < lines.size() && label->Text() != lines[i]) label->SetLiteralText(lines[i]);
    }
}

std::vector<std::string> OverlayText::Shown() const {
    std::vector<std::string> shown;
    for (const auto& label : _labels)
        if (label && label->Owner().ActiveSelf()) shown.push_back(label->Text());
    return shown;
}

std::vector<std::string> DebugGui::Lines() const { return OverlayLines(Fps(), _memory(), WorldEntityCount()); }

// Unscaled time keeps the rate true when game time is slowed or paused.
void DebugGui::OnUpdate() { CountFrame(engine::Time::UnscaledDeltaTime()); }

void DebugGui::OnAfterUpdate() { _overlay.Show(Owner(), Lines()); }

std::vector<std::string> PerformanceTest::Lines() const {
    // An empty list makes Show hide every label, while OnUpdate goes on counting, so the rate is
    // current when switched back on.
    if (!_isVisibleFps) return {};
    return OverlayLines(Fps(), _memory(), std::nullopt);
}

void PerformanceTest::OnUpdate() { CountFrame(engine::Time::UnscaledDeltaTime()); }

void PerformanceTest::OnAfterUpdate() { _overlay.Show(Owner(), Lines()); }
