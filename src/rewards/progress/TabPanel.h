#pragma once

// A tab of the progress window: its list view (found among the tab's children), its button, and the canvas group
// on its own object that shows the tab (alpha 1, taking input) or hides it (alpha 0, no input). The button's image
// takes the selected colour while the tab is shown and the unselected one otherwise.

#include <functional>

#include "platform/base/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui/lists/ElementSet.h"

namespace KlemborSDK {

class TabPanel : public Platform::Behaviour {
public:
    // Whether the outside offer wall's button may show with this tab.
    bool showExternalOfferWallButton = true;
    Platform::ObjectPtr<Platform::Button> openButton;
    Platform::Color selectedColor{1, 1, 1, 1};
    Platform::Color unselectedColor{0.5f, 0.5f, 0.5f, 1};

    TabPanel() = default;
    // Copies the editor data; the copy has found nothing yet.
    TabPanel(const TabPanel& other)
        : Behaviour(other),
          showExternalOfferWallButton(other.showExternalOfferWallButton),
          openButton(other.openButton),
          selectedColor(other.selectedColor),
          unselectedColor(other.unselectedColor) {}

    // Takes the colours, shows its button only when `enable`, finds its canvas group and list view, makes the button
    // call `onClick` with this tab, and hides the tab.
    void Init(std::function<void(TabPanel*)> onClick, bool enable, Platform::Color selected,
              Platform::Color unselected);
    void Show();
    void Hide();
    // Null before Init, or without a list view among its children.
    OrvaneFramework::ElementSet* ElementSet() const { return elementSet_.get(); }

private:
    void Paint(Platform::Color color, float alpha, bool input);

    Platform::ObjectPtr<OrvaneFramework::ElementSet> elementSet_;
    Platform::ObjectPtr<Platform::CanvasGroup> canvasGroup_;
    Platform::EventToken click_;
};

}  // namespace KlemborSDK
