/*
 * Connects a row of tab buttons to one selected index. A click on a button is turned into its
 * position among the active buttons, and SetSelected then marks the buttons and publishes the
 * index. Tabs are identified by position only, so the order of the active elements matters.
 */
#include "ui/widgets/Toolbar.h"

#include <algorithm>

#include "platform/base/Exception.h"

namespace OrvaneFramework {

void ToolbarButton::SetSelected(bool value) {
    selected = value;
    if (selectedState) selectedState->SetActive(value);
    if (unSelectedState) unSelectedState->SetActive(!value);
}

void ToolbarButton::OnSetUp(ITab* const& tab) {
    if (!tab) throw Platform::NullReferenceException("ToolbarButton " + name() + " was given no tab");
    if (nameText) nameText->SetText(tab->Name());
    if (icon) icon->SetSprite(tab->Icon());
}

ElementSet* Toolbar::TabsSet() {
    if (!tabsSet) tabsSet = GetComponent<ElementSet>();
    return tabsSet.get();
}

void Toolbar::SetUp(const std::vector<ITab*>& tabs, int selectedIndex) {
    ElementSet* set = TabsSet();
    // Thrown before anything changes, so a failed call leaves the selection as it was.
    if (!set) throw Platform::NullReferenceException("Toolbar " + name() + " has no element set of tabs");
    SetSelected(selectedIndex);
    set->SetUp<ToolbarButton>(tabs, this, &Toolbar::OnTabClicked);
}

void Toolbar::SetSelected(int index) {
    if (ElementSet* set = TabsSet()) {
        const auto buttons = set->GetActiveElements<ToolbarButton>();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]) buttons[i]->SetSelected(static_cast<int>(i) == index);
        }
    }
    // Set last, so listeners find the buttons already marked. The index is stored as given: one
    // that matches no button leaves them all unselected, and it is published even without an
    // element set.
    selectedTab.SetValue(index);
}

void Toolbar::OnTabClicked(ElementFor<ITab*>* button) {
    const auto buttons = TabsSet()->GetActiveElements<ToolbarButton>();
    const auto found = std::find(buttons.begin(), buttons.end(), button);
    // A button that is no longer among the active ones gives -1, which clears the selection.
    SetSelected(found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin()));
}

}  // namespace OrvaneFramework
