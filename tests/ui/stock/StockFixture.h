#pragma once

// What the stock windows' and the account screens' benches share: the headless UI engine in English, frames of
// 0.125 s of real and game time (a show or hide animation ends within Settle()), the modules every window needs
// (the real timer, local cache, localization with the built-in table, resources and windows manager with the game's
// own template, so that every window template is instantiated, over a scripted network), helpers on the window stack
// and the controls, and screenshots drawn over a stand-in for the game.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "support/ListModuleFactory.h"
#include "support/UiTest.h"
#include "ui/windows/WindowsManager.h"

namespace StockTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

inline constexpr float kStep = 0.125f;

// The modules of every bench; a link with a template copies it, as the manifest does.
class WindowModules : public TestSupport::ListModuleFactory {
public:
    WindowModules();
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
};

class StockFixture : public Platform::Testing::UiTest {
protected:
    // The game under the windows of a screenshot.
    static constexpr Platform::Color kSky{0.42f, 0.68f, 0.95f, 1};
    static constexpr Platform::Color kGround{0.36f, 0.7f, 0.38f, 1};

    Platform::Testing::HeadlessOptions Options() override;

    void Step(int frames = 1) { Frames(frames, kStep); }
    // Long enough for any show or hide animation, and the request queued behind it, to end.
    void Settle() { Step(12); }
    // Class names of the manager's shown windows, top first.
    static Strings StackOf(WindowsManager& windows);
    // Active in the scene.
    template <class T>
    static bool Active(const Platform::ObjectPtr<T>& thing) {
        if constexpr (std::is_same_v<T, Platform::GameObject>) {
            return thing && thing->activeInHierarchy();
        } else {
            return thing && thing->gameObject()->activeInHierarchy();
        }
    }
    // A press and a release at the centre of the control; true when the control is the topmost target there.
    template <class T>
    static bool Click(const Platform::ObjectPtr<T>& control) {
        return Platform::Testing::ClickOn(control.get());
    }

    // A sky above the ground, on a canvas under the windows'.
    static void MakeStandInGame();
    // Writes the screen to <build>/<folder>/<name>.png at 720 x 1280 and answers the path.
    static std::string ScreenshotIn(const std::string& folder, const std::string& name);
    // The picture shows the sky dimmed by the backdrop in its top-left corner and a white panel at the pixel (row 0
    // is the top row).
    static void ExpectPanelOverDimmedSky(const std::string& path, int panelX, int panelY);
};

}  // namespace StockTesting
