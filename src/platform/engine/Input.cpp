/*
 * Turns queued input events into the state that one frame sees. The Feed functions append keys,
 * buttons, positions and scrolls to one queue in the engine core's input state, and text to a
 * separate pending string. BeginFrame replays that queue in arrival order, and the query functions
 * only read the result, so fed input stays invisible to them until BeginFrame has run.
 */
#include "platform/engine/Input.h"

#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace {

using State = detail::InputState;

State& Current() { return detail::Core().input; }

// A code outside 0 to kKeys - 1 reads as false instead of indexing past the vector.
bool KeyIn(const std::vector<bool>& keys, KeyCode key) {
    const int code = static_cast<int>(key);
    return code >= 0 && code < State::kKeys && keys[static_cast<std::size_t>(code)];
}

bool ButtonIn(const bool (&buttons)[State::kButtons], int button) {
    return button >= 0 && button < State::kButtons && buttons[button];
}

}  // namespace

void detail::InputState::BeginFrame() {
    // Pressed and released flags last one frame, so they are wiped before the replay. Held keys,
    // held buttons and the position carry over.
    std::fill(pressed.begin(), pressed.end(), false);
    std::fill(released.begin(), released.end(), false);
    for (int i = 0; i < kButtons; ++i) buttonPressed[i] = buttonReleased[i] = false;
    anyPressed = false;
    scroll = {};
    for (const Event& event : queue) {
        switch (event.kind) {
            case Event::Kind::Key: {
                if (event.code < 0 || event.code >= kKeys) break;
                const auto code = static_cast<std::size_t>(event.code);
                // Only a change of state counts: a repeated down on a held key sets no new flag. A
                // down followed by an up in one queue leaves held false, with pressed and released
                // both true.
                if (event.down && !held[code]) {
                    held[code] = pressed[code] = anyPressed = true;
                } else if (!event.down && held[code]) {
                    held[code] = false;
                    released[code] = true;
                }
                break;
            }
            case Event::Kind::Button:
                if (event.code < 0 || event.code >= kButtons) break;
                if (event.down && !buttonHeld[event.code]) {
                    buttonHeld[event.code] = buttonPressed[event.code] = anyPressed = true;
                } else if (!event.down && buttonHeld[event.code]) {
                    buttonHeld[event.code] = false;
                    buttonReleased[event.code] = true;
                }
                break;
            // The last position in the queue wins, while scroll deltas add up.
            case Event::Kind::Position: position = event.value; break;
            case Event::Kind::Scroll: scroll += event.value; break;
        }
    }
    queue.clear();
    text = std::move(pendingText);
    // A moved-from string has an unspecified value, so it is emptied before FeedText appends to it
    // again.
    pendingText.clear();
}

bool Input::GetKey(KeyCode key) { return KeyIn(Current().held, key); }
bool Input::GetKeyDown(KeyCode key) { return KeyIn(Current().pressed, key); }
bool Input::GetKeyUp(KeyCode key) { return KeyIn(Current().released, key); }
bool Input::anyKeyDown() { return Current().anyPressed; }
bool Input::GetMouseButton(int button) { return ButtonIn(Current().buttonHeld, button); }
bool Input::GetMouseButtonDown(int button) { return ButtonIn(Current().buttonPressed, button); }
bool Input::GetMouseButtonUp(int button) { return ButtonIn(Current().buttonReleased, button); }
Vector3 Input::mousePosition() { return Current().position; }
Vector2 Input::mouseScrollDelta() { return Current().scroll; }
const std::string& Input::inputString() { return Current().text; }

void Input::FeedKey(KeyCode key, bool down) {
    Current().queue.push_back({State::Event::Kind::Key, static_cast<int>(key), down, {}});
}
void Input::FeedMouseButton(int button, bool down) {
    Current().queue.push_back({State::Event::Kind::Button, button, down, {}});
}
void Input::FeedMousePosition(const Vector2& position) {
    Current().queue.push_back({State::Event::Kind::Position, 0, false, position});
}
void Input::FeedScroll(const Vector2& delta) {
    Current().queue.push_back({State::Event::Kind::Scroll, 0, false, delta});
}
void Input::FeedText(std::string_view utf8) { Current().pendingText += utf8; }

}  // namespace Platform
