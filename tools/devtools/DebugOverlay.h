// DebugGui and PerformanceTest: overlay components printing the frame rate, the memory and the world's entities.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Behaviour.h"
#include "tools/devtools/ProcessMemory.h"

namespace engine {
class Label;
class SceneObject;
}

/// Frames of the current second and of the last full one.
struct FrameRateCounter {
    int32_t _frame = 0;
    int32_t _fps = 0;
    float _time = 0;
    /// Adds one frame of `deltaSeconds`; once a second is full its count becomes the rate and the next second
    /// starts at 0 s (the time beyond the second is dropped).
    void Count(float deltaSeconds);
};

/// The overlay's lines: "FPS : ", the allocated and reserved memory, and "Entity Count : " when a count is given.
std::vector<std::string> OverlayLines(int32_t fps, const MemoryFigures& memory, std::optional<size_t> entityCount);

/// Text lines drawn at the left edge over every other canvas, one under the other: by default from the top,
/// font size 50, green.
class OverlayText {
public:
    static constexpr int FontSize = 50;
    OverlayText() = default;
    /// Lines starting `top` pixels under the top edge, in that size and colour.
    OverlayText(float top, int fontSize, engine::Color color) : _top(top), _fontSize(fontSize), _color(color) {}
    /// Builds the canvas under `owner` on first use, then shows `lines` (hidden lines beyond their count).
    void Show(engine::SceneObject& owner, const std::vector<std::string>& lines);
    /// What is drawn now, one entry per visible line.
    std::vector<std::string> Shown() const;

private:
    float _top = 8;
    int _fontSize = FontSize;
    engine::Color _color{0, 1, 0, 1};
    engine::Ref<engine::SceneObject> _canvas;
    std::vector<engine::Ref<engine::Label>> _labels;
};

/// Place in any scene: counts frames and draws the rate, the memory and, while a world runs, its entities.
class DebugGui : public engine::Behaviour {
public:
    /// Where the memory figures come from (the process by default; tests hand in fixed figures).
    void SetMemorySource(std::function<MemoryFigures()> source) { _memory = std::move(source); }
    /// Counts one frame of `deltaSeconds` (the frame hook passes the frame's real duration).
    void CountFrame(float deltaSeconds) { _counter.Count(deltaSeconds); }
    int32_t Fps() const { return _counter._fps; }
    /// The lines of the next draw.
    std::vector<std::string> Lines() const;
    const OverlayText& Overlay() const { return _overlay; }

protected:
    void OnUpdate() override;
    void OnAfterUpdate() override;

private:
    FrameRateCounter _counter;
    std::function<MemoryFigures()> _memory = ReadProcessMemory;
    OverlayText _overlay;
};

/// The rate and memory lines alone, switchable; it counts frames like DebugGui (a rate that never moved off 0
/// would be a wrong figure).
class PerformanceTest : public engine::Behaviour {
public:
    bool _isVisibleFps = true;
    void SetMemorySource(std::function<MemoryFigures()> source) { _memory = std::move(source); }
    void CountFrame(float deltaSeconds) { _counter.Count(deltaSeconds); }
    int32_t Fps() const { return _counter._fps; }
    /// The lines of the next draw; none while switched off.
    std::vector<std::string> Lines() const;
    const OverlayText& Overlay() const { return _overlay; }

protected:
    void OnUpdate() override;
    void OnAfterUpdate() override;

private:
    FrameRateCounter _counter;
    std::function<MemoryFigures()> _memory = ReadProcessMemory;
    OverlayText _overlay;
};
