/*
 * Turns a pair of counts into one bool per star and lets the element set build the row: (2, 3)
 * becomes true, true, false.
 */
#include "ui/widgets/StarBar.h"

#include <vector>

namespace OrvaneFramework {

void StarElement::OnSetUp(const bool& value) {
    if (activeStar) activeStar->SetActive(value);
}

void StarBar::OnSetUp(const std::pair<int, int>& value) {
    const auto [current, total] = value;
    std::vector<bool> stars;
    // A current above total lights every star; a total of zero or less gives an empty list.
    for (int i = 0; i < total; ++i) stars.push_back(i < current);
    starsSet->SetUp<StarElement>(stars);
}

}  // namespace OrvaneFramework
