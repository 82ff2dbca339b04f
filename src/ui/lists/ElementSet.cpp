/*
 * Fills a list view from a pool of template copies. A set-up checks the template, hides
 * everything, then shows and binds one pool entry per value. The binding carries the values and
 * the element class, so this code needs neither type.
 */
#include "ui/lists/ElementSet.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace OrvaneFramework {

void ElementSet::Clear() {
    if (element) element->gameObject()->SetActive(false);
    for (const Platform::ObjectPtr<Element>& entry : elements) {
        if (!entry) continue;
        // Deactivated directly as well, so the object is switched off even if an overridden Hide()
        // does not do it.
        entry->gameObject()->SetActive(false);
        entry->Hide();
    }
}

int ElementSet::ActiveElementsCount() const {
    return static_cast<int>(std::count_if(elements.begin(), elements.end(), [](const Platform::ObjectPtr<Element>& entry) {
        return entry && entry->gameObject()->activeSelf();
    }));
}

void ElementSet::ForgetDestroyed() {
    std::erase_if(elements, [](const Platform::ObjectPtr<Element>& entry) { return !entry; });
}

bool ElementSet::CheckElementType(const Element* found, const std::string& typeName) const {
    if (!element) {
        Platform::Debug::LogError("Cannot init ElementSet <b>" + name() + "</b>, element source is null!");
        return false;
    }
    if (!found) {
        Platform::Debug::LogError("Cannot init ElementSet <b>" + name() + "</b> for type <b>" + typeName +
                                  "</b>!  <b>" + element->name() + "</b> does not have this component attached!");
        return false;
    }
    return true;
}

Element* ElementSet::MakeCopy(const detail::ElementBinding& binding, Platform::Transform* parent) {
    Platform::GameObject* copy = Platform::Object::Instantiate(element->gameObject(), parent);
    return copy ? binding.Find(*copy) : nullptr;
}

void ElementSet::SetUpElements(std::shared_ptr<const detail::ElementBinding> binding) {
    // A missing template passes null here; the check looks at the template first and so reports
    // the right cause.
    if (!CheckElementType(element ? binding->Find(*element->gameObject()) : nullptr, binding->ElementTypeName())) {
        return;
    }
    element->gameObject()->SetActive(false);
    // Must precede the loop, which uses pool entries without a null test.
    ForgetDestroyed();
    Clear();
    // With 3 entries and 5 values, entries 0 to 2 are reused and 2 copies made; 2 values next time
    // leave entries 2 to 4 hidden.
    for (std::size_t i = 0; i < binding->Count(); ++i) {
        Element* item = nullptr;
        if (i < elements.size()) {
            item = elements[i].get();
        } else {
            item = MakeCopy(*binding, transform());
            if (!item) return;
            item->Init();
            elements.push_back(item);
        }
        item->Show();
        binding->Bind(i, *item);
    }
}

}  // namespace OrvaneFramework
