#pragma once

// UI tests: the headless engine with pointer helpers and builders of UI objects.
//
//     class MyWindowTest : public Platform::Testing::UiTest {};
//     TEST_F(MyWindowTest, Closes) {
//         ...
//         EXPECT_TRUE(ClickOn(window->closeButton));      // a press and a release at the button's centre
//         ClickAt(540, 960);                              // or anywhere on the screen, in pixels
//     }

#include <string>

#include "HeadlessEngine.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace Platform::Testing {

// Moves the pointer to the screen point, presses and releases it there.
void ClickAt(Vector2 point);
inline void ClickAt(float x, float y) { ClickAt(Vector2(x, y)); }
// Clicks at the centre of the object's rectangle on the screen. True when the topmost raycast target there is the
// object or one of its descendants, so that the click could reach it.
bool ClickOn(const GameObject* object);
bool ClickOn(const Component* component);
// The centre of the object's rectangle on the screen.
Vector2 ScreenCentreOf(const GameObject* object);

class UiTest : public EngineTest {
protected:
    // A root canvas at the engine's default screen (1080 x 1920, scale 1).
    static Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // A UI rectangle of the given size, centred in its parent unless moved.
    static RectTransform* MakeRect(std::string name, Transform* parent, Vector2 size = {100, 100},
                                   Vector2 anchoredPosition = {});
};

}  // namespace Platform::Testing
