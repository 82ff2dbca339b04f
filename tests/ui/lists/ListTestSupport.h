#pragma once

// Rows of ints for the list views: each row writes what happens to it ("init 3", "show", "bind 7") to the
// journal of its list, by its object's sibling index.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/UiTest.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"

namespace ListTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

struct RowJournal {
    Strings lines;
    static RowJournal& Get() {
        static RowJournal journal;
        return journal;
    }
};

class Row : public ElementFor<int> {
public:
    int clicked = 0;
    int bindings = 0;

    void Init() override { Note("init"); }
    void Show() override {
        Note("show");
        ElementFor::Show();
    }

protected:
    void OnClicked() override { ++clicked; }
    void OnSetUp(const int& value) override {
        ++bindings;
        Note("bind " + std::to_string(value));
    }

private:
    void Note(const std::string& what) {
        RowJournal::Get().lines.push_back(std::to_string(transform()->GetSiblingIndex()) + " " + what);
    }
};

// Another element class, for templates that lack a Row.
class Label : public ElementFor<int> {
protected:
    void OnClicked() override {}
    void OnSetUp(const int&) override {}
};

// A row template: a 200 x 90 image under `parent`, anchored and pivoted at its top centre.
template <class E = Row>
E* MakeRowTemplate(Platform::Transform* parent, float height = 90) {
    auto* rect = Platform::GameObject::Create("Row", parent)->AddComponent<Platform::RectTransform>();
    rect->SetSizeDelta({200, height});
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->gameObject()->AddComponent<Platform::Image>();
    return rect->gameObject()->AddComponent<E>();
}

inline std::vector<int> Range(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(i);
    return values;
}

}  // namespace ListTesting
