#pragma once

// A tab bar: one ToolbarButton per tab in an element set, and the selected tab's index as a watched value (-1
// until the first selection). SetUp selects before it fills the set, so the selection marks the buttons that
// were active until then; to mark the new ones, call SetSelected after SetUp.
//
//     toolbar->SetUp(tabs, 0);
//     toolbar->SetSelected(0);
//     toolbar->SelectedTab().AddOnValueChanged([this](const int& index) { ShowBoard(index); });

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "promises/StatefulEvent.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"

namespace OrvaneFramework {

// One tab of a toolbar.
class ITab {
public:
    virtual ~ITab() = default;
    virtual std::string Name() const = 0;
    virtual Platform::Sprite* Icon() const = 0;
};

// The tabs are the caller's: they live while the toolbar shows them.
class ToolbarButton : public ElementFor<ITab*> {
public:
    ToolbarButton() = default;
    ToolbarButton(const ToolbarButton&) = default;

    Platform::ObjectPtr<Platform::TextBase> nameText;
    // Optional.
    Platform::ObjectPtr<Platform::Image> icon;
    Platform::ObjectPtr<Platform::GameObject> selectedState;
    Platform::ObjectPtr<Platform::GameObject> unSelectedState;

    bool Selected() const noexcept { return selected; }
    void SetSelected(bool value);

protected:
    void OnClicked() override {}
    void OnSetUp(ITab* const& tab) override;

private:
    bool selected = false;
};

class Toolbar : public Platform::Behaviour {
public:
    Toolbar() = default;
    // A copy has its own selection.
    Toolbar(const Toolbar& other) : Behaviour(other), tabsSet(other.tabsSet) {}

    // Its template is a ToolbarButton; unset, the one on the same object.
    Platform::ObjectPtr<ElementSet> tabsSet;

    IStatefulEvent<int>& SelectedTab() noexcept { return selectedTab; }
    // NullReferenceException without an element set, and for a null tab.
    void SetUp(const std::vector<ITab*>& tabs, int selectedIndex);
    // Marks the i-th active button selected exactly when i is `index`, then sets SelectedTab, which notifies also
    // with an unchanged index.
    void SetSelected(int index);

private:
    ElementSet* TabsSet();
    void OnTabClicked(ElementFor<ITab*>* button);

    StatefulEvent<int> selectedTab{-1};
};

}  // namespace OrvaneFramework
