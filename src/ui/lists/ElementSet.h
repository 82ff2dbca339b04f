#pragma once

// A list view: a template element (normally a child of the set's object, kept hidden) and a pool of copies made
// from it. Every set-up binds the values in order to pool entries 0, 1, ..., makes a copy only when the pool is
// too short (as the set's last child, with Init() once) and hides the entries left over; copies are never
// destroyed. The set positions nothing: a layout group on its object arranges the copies.
//
//     ElementSet* list = ...;                          // its template: a LanguageButton
//     list->SetUp<LanguageButton>(views);              // each element's SetUp(value)
//     list->SetUp<LanguageButton>(views, this, &LanguageSelectorWindow::OnLanguageClicked);
//     for (LanguageButton* button : list->GetActiveElements<LanguageButton>()) ...
//
// E is the element class (an ElementFor<T>) and T its value type, E's ValueType unless given; the values are any
// range of what converts to T. The form with a click handler attaches the owner's method once to every pool
// entry however often it is set up. A set-up whose template is missing or lacks E writes an error line to the
// engine log and changes nothing. The pool holds its copies by weak handles: a copy destroyed by someone else is
// skipped, and the next set-up leaves it out of the pool.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "ui/lists/Element.h"

namespace OrvaneFramework {

namespace detail {

// One set-up's values and what binds them, without their types.
class ElementBinding {
public:
    virtual ~ElementBinding() = default;
    virtual std::size_t Count() const = 0;
    // The element class's component on the object, or null.
    virtual Element* Find(const Platform::GameObject& object) const = 0;
    virtual const std::string& ElementTypeName() const = 0;
    // The set-up's bind operation with value `index`.
    virtual void Bind(std::size_t index, Element& element) const = 0;
    // The element's own SetUp with value `index`.
    virtual void Rebind(std::size_t index, Element& element) const = 0;
};

template <class E, class T>
class TypedElementBinding final : public ElementBinding {
public:
    TypedElementBinding(std::vector<T> values, std::function<void(const T&, E&)> bind)
        : values_(std::move(values)), bind_(std::move(bind)) {}

    std::size_t Count() const override { return values_.size(); }
    Element* Find(const Platform::GameObject& object) const override { return object.GetComponent<E>(); }
    const std::string& ElementTypeName() const override { return Platform::TypeName<E>(); }
    void Bind(std::size_t index, Element& element) const override {
        if (auto* typed = dynamic_cast<E*>(&element)) bind_(values_[index], *typed);
    }
    void Rebind(std::size_t index, Element& element) const override {
        if (auto* typed = dynamic_cast<E*>(&element)) typed->SetUp(values_[index]);
    }

private:
    std::vector<T> values_;
    std::function<void(const T&, E&)> bind_;
};

}  // namespace detail

class ElementSet : public Platform::Behaviour {
public:
    // The template.
    Platform::ObjectPtr<Element> element;

    ElementSet() = default;
    // A copy has its own, empty pool.
    ElementSet(const ElementSet& other) : Behaviour(other), element(other.element) {}

    // Binds the values with `initMethod(value, element)`, after each element's Show().
    template <class E, class T = typename E::ValueType, class Values>
    void SetUp(const Values& values, std::type_identity_t<std::function<void(const T&, E&)>> initMethod) {
        std::vector<T> copied;
        for (const auto& value : values) copied.push_back(value);
        SetUpElements(
            std::make_shared<const detail::TypedElementBinding<E, T>>(std::move(copied), std::move(initMethod)));
    }
    // Binds each value with the element's own SetUp.
    template <class E, class T = typename E::ValueType, class Values>
    void SetUp(const Values& values) {
        SetUp<E, T>(values, [](const T& value, E& item) { item.SetUp(value); });
    }
    // The same, then every pool entry carries owner->onClick once.
    template <class E, class T = typename E::ValueType, class Values, class Owner>
    void SetUp(const Values& values, std::type_identity_t<Owner>* owner, void (Owner::*onClick)(ElementFor<T>*)) {
        SetUp<E, T>(values);
        for (const Platform::ObjectPtr<Element>& entry : elements) {
            if (auto* typed = dynamic_cast<ElementFor<T>*>(entry.get())) {
                typed->OnClick.Remove(owner, onClick);
                typed->OnClick.Add(owner, onClick);
            }
        }
    }

    // Hides the template and every pool entry (each through its Hide()); the pool keeps them.
    void Clear();
    // The T of every pool entry whose own active flag is set (null for one without a T), in pool order.
    template <class T>
    std::vector<T*> GetActiveElements() const {
        std::vector<T*> found;
        for (const Platform::ObjectPtr<Element>& entry : elements) {
            if (entry && entry->gameObject()->activeSelf()) found.push_back(entry->GetComponent<T>());
        }
        return found;
    }
    // The pool entry as a T, or null (also once destroyed); hidden entries count. ArgumentOutOfRangeException outside
    // the pool.
    template <class T>
    T* GetElementAt(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
            throw Platform::ArgumentOutOfRangeException("index " + std::to_string(index) + " is outside the pool of " +
                                                        std::to_string(elements.size()));
        }
        return dynamic_cast<T*>(elements[static_cast<std::size_t>(index)].get());
    }
    int ActiveElementsCount() const;
    // True when the template carries an E; otherwise the error line and false.
    template <class E>
    bool IsElementOfType() const {
        return CheckElementType(element ? element->GetComponent<E>() : nullptr, Platform::TypeName<E>());
    }

protected:
    // The set-up that every form reaches; a subclass replaces how values are bound.
    virtual void SetUpElements(std::shared_ptr<const detail::ElementBinding> binding);
    // The error line when the template is missing or `found` (its E) is null.
    bool CheckElementType(const Element* found, const std::string& typeName) const;
    // The E of a new copy of the template, the last child of `parent`; null when it cannot be copied.
    Element* MakeCopy(const detail::ElementBinding& binding, Platform::Transform* parent);

    // Leaves the destroyed copies out of the pool.
    void ForgetDestroyed();

    // The pool: entry i is the i-th copy made, as its E. It only grows, but for copies destroyed by others.
    std::vector<Platform::ObjectPtr<Element>> elements;
};

}  // namespace OrvaneFramework
