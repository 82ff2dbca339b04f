/*
 * Shows or hides a tab by tinting its button and setting its canvas group, while its objects stay
 * active. Init comes first, because Show and Hide leave the panel alone until the group has been
 * found.
 */
#include "rewards/progress/TabPanel.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace KlemborSDK {

void TabPanel::Init(std::function<void(TabPanel*)> onClick, bool enable, Platform::Color selected,
                    Platform::Color unselected) {
    selectedColor = selected;
    unselectedColor = unselected;
    if (openButton) {
        openButton->gameObject()->SetActive(enable);
        // A repeated Init replaces the old listener, so one click never calls back twice.
        if (click_) openButton->onClick().RemoveListener(click_);
        click_ = openButton->onClick().AddListener([this, onClick = std::move(onClick)] {
            if (onClick) onClick(this);
        });
    }
    canvasGroup_ = GetComponent<Platform::CanvasGroup>();
    elementSet_ = GetComponentInChildren<OrvaneFramework::ElementSet>(true);
    // Comes last, as it needs the colours and the group set above.
    Hide();
}

void TabPanel::Show() { Paint(selectedColor, 1, true); }

void TabPanel::Hide() { Paint(unselectedColor, 0, false); }

void TabPanel::Paint(Platform::Color color, float alpha, bool input) {
    if (openButton) {
        if (auto* image = openButton->GetComponent<Platform::Image>()) image->SetColor(color);
    }
    if (canvasGroup_) {
        canvasGroup_->SetAlpha(alpha);
        canvasGroup_->SetInteractable(input);
        canvasGroup_->SetBlocksRaycasts(input);
    }
}

}  // namespace KlemborSDK
