/*
 * Exercises a toggle, a star bar, a toolbar and a window cover on a canvas, with attention to the
 * order in which they notify and redraw. The star bar and the toolbar both fill an ElementSet from
 * an inactive template, and the tests read back its active elements. Listeners record the visible
 * state at the moment they are called, which is how the order becomes checkable. SetUp is called
 * repeatedly on the same widget, so elements left from an earlier call are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "core/services/IWindow.h"
#include "platform/base/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/ElementSet.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/widgets/StarBar.h"
#include "ui/widgets/Toolbar.h"
#include "ui/widgets/WindowCover.h"

namespace WidgetTesting {
namespace {

using Platform::GameObject;
using Platform::Testing::ClickOn;

class ListWidgetsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = MakeCanvas();
    }
    // A child of `parent`, hidden or shown.
    GameObject* MakeChild(const std::string& name, Platform::Transform* parent, bool active) {
        auto* child = MakeRect(name, parent, {10, 10})->gameObject();
        child->SetActive(active);
        return child;
    }

    Platform::Canvas* canvas = nullptr;
};

TEST_F(ListWidgetsTest, AToggleTellsItsListenersBeforeItShowsTheNewState) {
    auto* rect = MakeRect("Consent", canvas->transform());
    rect->gameObject()->AddComponent<Platform::Image>();
    // The two state objects start the wrong way round for a toggle that is off, so the
    // expectations below hold only if the component corrects them itself while being added.
    GameObject* on = MakeChild("On", rect, true);
    GameObject* off = MakeChild("Off", rect, false);
    auto* toggle = rect->gameObject()->AddComponent<SimpleToggle>([&](SimpleToggle& t) {
        t.enabledStateObject = on;
        t.disabledStateObject = off;
    });
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    std::vector<std::pair<bool, bool>> heard;
    // Stores the new value together with whether the "on" object was showing at that moment. The
    // pair {true, false} therefore means the listener ran before the display switched.
    toggle->OnValueChanged().AddListener([&](bool value) { heard.emplace_back(value, on->activeSelf()); });
    EXPECT_TRUE(ClickOn(toggle));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    // SetValue changes the display silently: the listener count stays at one. Toggle, further
    // down, does notify.
    toggle->SetValue(false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    toggle->Toggle();
    EXPECT_EQ(heard.back(), (std::pair<bool, bool>{true, false}));
    EXPECT_TRUE(on->activeSelf());
}

TEST_F(ListWidgetsTest, AStarBarLightsTheFirstStarsOfItsTotal) {
    auto* row = MakeRect("Stars", canvas->transform());
    auto* set = row->gameObject()->AddComponent<ElementSet>();
    auto* templateRect = MakeRect("Star", row, {10, 10});
    GameObject* lit = MakeChild("Lit", templateRect, false);
    set->element = templateRect->gameObject()->AddComponent<StarElement>([&](StarElement& s) { s.activeStar = lit; });
    // The template is hidden so that it is not counted among the active elements, which are meant
    // to be the stars alone.
    templateRect->gameObject()->SetActive(false);
    auto* bar = row->gameObject()->AddComponent<StarBar>([&](StarBar& b) { b.starsSet = set; });

    // The lit count is limited to the total (7 of 5 lights five), and a zero or negative total
    // gives no stars. One bar runs through the cases in order, so 0 of 3 also proves that stars
    // lit by the 7 of 5 case are cleared when shown again.
    const struct {
        int current;
        int total;
        std::vector<bool> stars;
    } cases[] = {
        {2, 5, {true, true, false, false, false}},
        {7, 5, {true, true, true, true, true}},
        {0, 0, {}},
        {0, 3, {false, false, false}},
        {1, -2, {}},
    };
    for (const auto& c : cases) {
        bar->SetUp({c.current, c.total});
        std::vector<bool> stars;
        for (auto* star : set->GetActiveElements<StarElement>()) stars.push_back(star->activeStar->activeSelf());
        EXPECT_EQ(stars, c.stars) << c.current << " of " << c.total;
    }
}

// Minimal tab with a name and an optional icon. It does not own the sprite, and the toolbar tests
// keep the tabs as locals while they pass pointers to them.
struct TestTab : ITab {
    std::string name;
    Platform::Sprite* icon = nullptr;
    TestTab(std::string n, Platform::Sprite* i) : name(std::move(n)), icon(i) {}
    std::string Name() const override { return name; }
    Platform::Sprite* Icon() const override { return icon; }
};

// Builds a toolbar whose ElementSet clones a button template, and subscribes to the selected index
// before a test calls SetUp, so the first notification is caught too.
class ToolbarTest : public ListWidgetsTest {
protected:
    void SetUp() override {
        ListWidgetsTest::SetUp();
        auto* bar = MakeRect("Toolbar", canvas->transform(), {600, 100});
        bar->gameObject()->AddComponent<ElementSet>([&](ElementSet& set) {
            auto* button = MakeRect("Tab", bar, {100, 100});
            button->gameObject()->AddComponent<Platform::Image>();
            auto* label = MakeRect("Name", button)->gameObject()->AddComponent<Platform::Text>();
            auto* image = MakeRect("Icon", button)->gameObject()->AddComponent<Platform::Image>();
            // The icon lies on top of the button, so it must let raycasts through for the click to
            // reach the button's own image.
            image->SetRaycastTarget(false);
            GameObject* selected = MakeChild("Selected", button, false);
            GameObject* unselected = MakeChild("Unselected", button, true);
            set.element = button->gameObject()->AddComponent<ToolbarButton>([&](ToolbarButton& b) {
                b.nameText = label;
                b.icon = image;
                b.selectedState = selected;
                b.unSelectedState = unselected;
            });
            button->gameObject()->SetActive(false);
        });
        // Toolbar is added after the ElementSet on the same object, which is also where Buttons()
        // looks the set up.
        toolbar = bar->gameObject()->AddComponent<Toolbar>();
        toolbar->SelectedTab().AddOnValueChanged(
            [this](const int& index) { heard.emplace_back(index, static_cast<int>(Buttons().size())); });
        sprite = Platform::Sprite::Create(Platform::Texture2D::Create(4, 4), {0, 0, 4, 4});
    }
    std::vector<ToolbarButton*> Buttons() {
        return toolbar->GetComponent<ElementSet>()->GetActiveElements<ToolbarButton>();
    }
    // Besides returning the selection flags, checks for each active button that exactly one of its
    // two state objects is showing and that it agrees with Selected().
    std::vector<bool> Marks() {
        std::vector<bool> marks;
        for (auto* button : Buttons()) {
            EXPECT_EQ(button->selectedState->activeSelf(), button->Selected());
            EXPECT_NE(button->unSelectedState->activeSelf(), button->Selected());
            marks.push_back(button->Selected());
        }
        return marks;
    }
    // Puts the buttons side by side, so that each can be clicked.
    void Spread() {
        // Three buttons land at -200, -50 and 100. As they are 100 wide, the step of 150 leaves a
        // gap of 50 and no button covers another.
        float x = -200;
        for (auto* button : Buttons()) {
            button->RectTransform()->SetAnchoredPosition({x, 0});
            x += 150;
        }
    }

    Toolbar* toolbar = nullptr;
    Platform::Sprite* sprite = nullptr;
    // Each notification with the number of active buttons at that moment.
    std::vector<std::pair<int, int>> heard;
};

TEST_F(ToolbarTest, SetUpSelectsBeforeItFillsTheButtons) {
    // An index of -1 means that nothing has been selected yet.
    EXPECT_EQ(toolbar->SelectedTab().Value(), -1);
    TestTab friends("Friends", sprite), world("World", nullptr), local("Local", nullptr);
    toolbar->SetUp({&friends, &world, &local}, 1);
    // The index is announced while no button is active. The pair {1, 0} pins that order down, and
    // listeners cannot count on the buttons being there.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 0}}));
    ASSERT_EQ(Buttons().size(), 3u);
    EXPECT_EQ(Buttons()[0]->nameText->text(), "Friends");
    EXPECT_EQ(Buttons()[0]->icon->sprite(), sprite);
    EXPECT_EQ(Buttons()[2]->nameText->text(), "Local");
    // Follows from the order above: the selection was applied before any button existed to be
    // marked, so none is marked although the index is 1.
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));

    toolbar->SetSelected(1);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(heard.back(), (std::pair<int, int>{1, 3}));
    toolbar->SetSelected(1);
    // Selecting the same index again still notifies: one call from SetUp and two from SetSelected
    // make three.
    EXPECT_EQ(heard.size(), 3u);

    toolbar->SetUp({&world, &local}, 0);
    // The selection again comes first, so three buttons from the previous set are still active.
    // Index 0 gets marked on an old button, which is then reused for "World" and keeps its mark,
    // while the third button is dropped.
    EXPECT_EQ(heard.back(), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false}));
}

TEST_F(ToolbarTest, AClickSelectsTheButtonsPlaceAmongTheActiveOnes) {
    TestTab friends("Friends", nullptr), world("World", nullptr), local("Local", nullptr);
    toolbar->SetUp({&friends, &world, &local}, 0);
    // The second call finds the buttons of the first one active, so the first button is marked
    // before the clicks and the test can see that mark move away.
    toolbar->SetUp({&friends, &world, &local}, 0);
    Spread();
    ASSERT_TRUE(ClickOn(Buttons()[2]));
    EXPECT_EQ(toolbar->SelectedTab().Value(), 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    ASSERT_TRUE(ClickOn(Buttons()[0]));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(heard.back(), (std::pair<int, int>{0, 3}));
}

TEST_F(ToolbarTest, AMissingTabIsANullReference) {
    TestTab world("World", nullptr);
    // A null entry raises an exception instead of being skipped, so callers must filter their tabs
    // beforehand.
    EXPECT_THROW(toolbar->SetUp({&world, nullptr}, 0), Platform::NullReferenceException);
}

// A window that only counts what is asked of it.
class CountingWindow : public Platform::Behaviour, public IWindow {
public:
    CountingWindow() = default;
    CountingWindow(const CountingWindow&) = default;
    int hides = 0;
    void Show() override {}
    // The cover's effect is measured by this counter; the remaining members just satisfy the
    // interface.
    void Hide() override { ++hides; }
    bool IsFullScreen() const override { return false; }
    bool IsShown() const override { return true; }
    Platform::RectTransform* RectTransform() const override { return nullptr; }
    IPromise<> HidePromise() override { return Promise<>::Resolved(); }
};

TEST_F(ListWidgetsTest, ACoverHidesTheNearestWindowAboveIt) {
    auto* outer = MakeRect("Outer", canvas->transform(), {800, 800});
    auto* outerWindow = outer->gameObject()->AddComponent<CountingWindow>();
    auto* inner = MakeRect("Inner", outer, {600, 600});
    auto* innerWindow = inner->gameObject()->AddComponent<CountingWindow>();
    auto* cover = MakeRect("Cover", inner, {400, 400});
    cover->gameObject()->AddComponent<Platform::Image>();
    cover->gameObject()->AddComponent<WindowCover>();
    // Both windows are ancestors of the cover. The inner one is nearer and is the one hidden, and
    // the click must not travel on to the outer one.
    EXPECT_TRUE(ClickOn(cover->gameObject()));
    EXPECT_EQ(innerWindow->hides, 1);
    EXPECT_EQ(outerWindow->hides, 0);

    // This cover sits on a separate canvas with no window among its parents. It still takes the
    // click, but the sum of hides stays at one.
    auto* loose = MakeRect("Loose", MakeCanvas("Other", 5)->transform(), {100, 100});
    loose->gameObject()->AddComponent<Platform::Image>();
    loose->gameObject()->AddComponent<WindowCover>();
    EXPECT_TRUE(ClickOn(loose->gameObject()));
    EXPECT_EQ(innerWindow->hides + outerWindow->hides, 1);
}

}  // namespace
}  // namespace WidgetTesting
