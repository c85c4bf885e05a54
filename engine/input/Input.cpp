// Input state storage.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "engine/loop/Application.h"

namespace engine {

namespace {
/// The input of one run, kept by the Application.
struct State {
    Vector2 mouse;
    std::array<bool, 3> buttons{};
    std::array<bool, 3> pressed{};  // since BeginFrame
    std::array<bool, 3> released{};
    Vector2 scroll;
    std::vector<Touch> touches;
    std::set<KeyCode> keys;
    std::set<KeyCode> pressedKeys;  // since BeginFrame
    std::set<KeyCode> releasedKeys;
    std::string text;
    // Unlike the per-frame fields above, the three ui queues survive BeginFrame and are emptied by
    // their Take call or by Reset.
    std::string uiText;
    std::vector<KeyCode> uiKeys;
    std::vector<MouseEdge> uiMouseEdges;
};

// Once this many edges wait, SetMouseButton drops further ones until TakeUiMouseEdges empties the
// queue.
constexpr size_t kMaxUiMouseEdges = 64;

State& S() { return ApplicationStore<State>(); }

// Checked before the arrays are indexed, so an out-of-range button reads as false and is ignored
// when set.
bool ValidButton(int b) { return b >= 0 && b < 3; }
} // namespace

Vector2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().released[b]; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    if (i < 0 || i >= TouchCount()) return {};
    return S().touches[static_cast<size_t>(i)];
}
bool Input::GetKey(KeyCode k) { return S().keys.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().pressedKeys.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().releasedKeys.count(k) > 0; }
// Refers to the live string, which AddText extends and BeginFrame clears; copy it to keep it
// longer.
const std::string& Input::InputString() { return S().text; }

void Input::BeginFrame() {
    State& s = S();
    s.pressed = {};
    s.released = {};
    s.pressedKeys.clear();
    s.releasedKeys.clear();
    s.scroll = {};
    s.text.clear();
    // Must run before the loop below, which overwrites the phases that tell which touches are
    // over.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::STATIONARY;
        t.deltaPosition = {};
    }
}

void Input::SetMousePosition(Vector2 p) { S().mouse = p; }
void Input::SetMouseButton(int b, bool down) {
    State& s = S();
    // Setting the state a button already has is not an edge, so repeated reports add nothing.
    if (!ValidButton(b) || s.buttons[b] == down) return;
    s.buttons[b] = down;
    (down ? s.pressed : s.released)[b] = true;
    // The edge takes the last position set, so SetMousePosition has to come before the button
    // change it belongs to.
    if (s.uiMouseEdges.size() < kMaxUiMouseEdges) s.uiMouseEdges.push_back({b, down, s.mouse});
}
void Input::AddScroll(Vector2 d) { S().scroll += d; }
void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }
void Input::SetKey(KeyCode k, bool down) {
    State& s = S();
    if (down) {
        // The insert succeeds only if the key was up, so repeats of a held key count as one press.
        if (s.keys.insert(k).second) {
            s.pressedKeys.insert(k);
            s.uiKeys.push_back(k);
        }
    } else if (s.keys.erase(k) > 0) {
        s.releasedKeys.insert(k);
    }
}
void Input::AddText(std::string_view utf8) {
    // The UI queue takes a chunk whole or not at all: with 4090 bytes waiting, 6 more fit but 7
    // are dropped, while InputString still gets them.
    S().text.append(utf8);
    // Bounded: a stuck key or a flood of platform events cannot grow the UI queue without end.
    if (S().uiText.size() + utf8.size() <= 4096) S().uiText.append(utf8);
}
void Input::Reset() { S() = State{}; }

// The exchange leaves the queue empty, so a second take before new input returns nothing.
std::string Input::TakeUiText() { return std::exchange(S().uiText, {}); }
std::vector<KeyCode> Input::TakeUiKeys() { return std::exchange(S().uiKeys, {}); }
std::vector<MouseEdge> Input::TakeUiMouseEdges() { return std::exchange(S().uiMouseEdges, {}); }

} // namespace engine
