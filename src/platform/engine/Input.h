#pragma once

// Keys and the pointer, as they stand in the current frame. What the platform reports between frames is queued
// (Feed...) and applied when the next frame begins, so a key pressed and released between two frames still reads
// as down in one frame. Tests feed the queue the same way the desktop loop does.

#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace Platform {

// Key codes as the original engine numbers them (Escape, the back key, is 27).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

class Input {
public:
    static bool GetKey(KeyCode key);
    // Pressed, or released, in this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Button 0 is the primary pointer (the left mouse button or the first touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // In screen pixels from the lower left corner; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    // The text typed since the last frame (UTF-8), for the focused input field.
    static const std::string& inputString();

    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(const Vector2& position);
    static void FeedScroll(const Vector2& delta);
    static void FeedText(std::string_view utf8);
};

}  // namespace Platform
