/*
 * Finds and keeps the element's RectTransform, and shows or hides the element through its object's
 * active flag.
 */
#include "ui/lists/Element.h"

#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

Platform::RectTransform* Element::RectTransform() {
    if (!rectTransform_) rectTransform_ = GetComponent<Platform::RectTransform>();
    return rectTransform_.get();
}

void Element::Show() { gameObject()->SetActive(true); }

void Element::Hide() { gameObject()->SetActive(false); }

}  // namespace OrvaneFramework
