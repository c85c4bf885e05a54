// Input: the raw per-frame pointer, touch and key state that the platform pumps in and the game reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// Keys the UI and the game read; values are stable (they are not the platform's codes).
enum class KeyCode : int32_t {
    NONE = 0,
    BACKSPACE = 8,
    TAB = 9,
    RETURN = 13,
    ESCAPE = 27,
    SPACE = 32,
    DELETE = 127,
    LEFT_ARROW = 276,
    RIGHT_ARROW = 275,
    UP_ARROW = 273,
    DOWN_ARROW = 274,
    HOME = 278,
    END = 279,
    A = 97, C = 99, V = 118, X = 120, Z = 122,
    LEFT_SHIFT = 304,
    LEFT_CONTROL = 306,
};

enum class TouchPhase : uint8_t { BEGAN = 0, MOVED = 1, STATIONARY = 2, ENDED = 3, CANCELED = 4 };

/// One finger on the screen. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::BEGAN;
};

/// A mouse button's press or release, where the pointer was then.
struct MouseEdge {
    int button = 0;
    bool down = false;
    Vector2 position;
};

/// Static, main-thread state. The platform calls BeginFrame, then the setters, at the start of each frame;
/// tests call the same setters. Positions are screen pixels with the origin at the bottom-left, y up.
class Input {
public:
    // Reading.
    static Vector2 MousePosition();
    /// Button 0 left, 1 right, 2 middle: held now.
    static bool GetMouseButton(int button);
    /// Pressed since the previous BeginFrame (also when it was released again before this frame).
    static bool GetMouseButtonDown(int button);
    /// Released since the previous BeginFrame (also when it was pressed again before this frame).
    static bool GetMouseButtonUp(int button);
    static Vector2 MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    /// Pressed since the previous BeginFrame, like the mouse buttons.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// UTF-8 text typed this frame.
    static const std::string& InputString();

    // Feeding.
    /// Starts a frame: the current state becomes the previous one; per-frame text, scroll and touch phases reset.
    static void BeginFrame();
    static void SetMousePosition(Vector2 position);
    static void SetMouseButton(int button, bool down);
    static void AddScroll(Vector2 delta);
    /// Sets the touches of this frame (replacing the last frame's).
    static void SetTouches(std::vector<Touch> touches);
    static void SetKey(KeyCode key, bool down);
    static void AddText(std::string_view utf8);
    /// Forgets everything (tests start clean).
    static void Reset();

    // The UI's own queue of typed text and key presses, consumed once by the focused input field.
    static std::string TakeUiText();
    static std::vector<KeyCode> TakeUiKeys();
    /// Every press and release of the mouse buttons since the last take, in order, so the UI sees a click that
    /// began and ended between two frames. Bounded: a flood keeps the first edges.
    static std::vector<MouseEdge> TakeUiMouseEdges();
};

} // namespace engine
