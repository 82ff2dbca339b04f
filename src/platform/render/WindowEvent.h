#pragma once

// What the window reports: the pointer, keys, typed text, focus and the user's wish to close it. Positions
// are in screen coordinates (pixels from the bottom-left, y up); touches arrive as the pointer.

#include "platform/base/Math.h"
#include "platform/render/Image.h"

#include <string>

namespace Platform::Render {

struct WindowEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        // `position` holds the wheel's turn: y up, x to the right.
        Scroll,
        KeyDown,
        KeyUp,
        // `text` holds the UTF-8 typed.
        TextInput,
        FocusGained,
        FocusLost,
        // `size` holds the new size of the screen.
        Resized,
        CloseRequested,
    };

    Type type = Type::PointerMove;
    Vector2 position{};
    // 0 is the primary button (or the touch), 1 the secondary, 2 the middle.
    int button = 0;
    // The engine's key codes: printable keys by their lower-case ASCII code, Escape (the back key) 27,
    // Return 13, Backspace 8, Tab 9, Delete 127, arrows up 273, down 274, right 275, left 276.
    int key = 0;
    std::string text{};
    PixelSize size{};
};

// Key codes that have no ASCII form.
namespace KeyCodes {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
}  // namespace KeyCodes

}  // namespace Platform::Render
