#pragma once

// A row of stars: StarBar.SetUp({current, total}) shows `total` stars of which the first `current` are lit.

#include <utility>

#include "platform/engine/GameObject.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"

namespace OrvaneFramework {

class StarElement : public ElementFor<bool> {
public:
    StarElement() = default;
    StarElement(const StarElement&) = default;

    Platform::ObjectPtr<Platform::GameObject> activeStar;

protected:
    void OnClicked() override {}
    // Lit exactly when the value is true.
    void OnSetUp(const bool& value) override;
};

// The value is (current, total).
class StarBar : public ElementFor<std::pair<int, int>> {
public:
    StarBar() = default;
    StarBar(const StarBar&) = default;

    // Its template is a StarElement.
    Platform::ObjectPtr<ElementSet> starsSet;

protected:
    void OnClicked() override {}
    void OnSetUp(const std::pair<int, int>& value) override;
};

}  // namespace OrvaneFramework
