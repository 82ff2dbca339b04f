/*
 * Sends pointer input at small canvases and checks which object is hit and which handlers run, in
 * what order. TopAt asks the raycast alone, while ClickAt, ClickOn and the PointerDown,
 * PointerMove and PointerUp calls go on to the handlers. Recorder components append to one journal
 * in the fixture, so the order of events across objects can be compared; ClickOnly just counts.
 * Canvas units and screen points coincide, which is why the tests aim at 540, 960 for the centre
 * and add plain offsets to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask2D.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::ClickAt;
using Testing::ClickOn;
using Testing::UiTest;

// Writes every pointer event it gets as "<name> <event>".
class Recorder : public Behaviour,
                 public IPointerClickHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Has to be set before the first event, since Write uses it without a null check. Recorders on
    // different objects share one vector, which keeps the order of events between those objects.
    std::vector<std::string>* journal = nullptr;

    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }

private:
    void Write(const char* event) { journal->push_back(name() + " " + event); }
};

class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class PointerEventsTest : public UiTest {
protected:
    // An image centred at the screen point (in a 1080 x 1920 canvas).
    Image* MakeImage(std::string name, Transform* parent, Vector2 size, Vector2 centre = {540, 960}) {
        auto* rect = MakeRect(std::move(name), parent, size);
        // With both anchors on the parent's lower-left corner the anchored position counts from
        // there. Directly under a full-screen canvas that makes it the screen point; under a
        // smaller parent it would count from that parent's corner, so such callers must set other
        // anchors.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(centre);
        return rect->gameObject()->AddComponent<Image>();
    }
    // Leaves the anchors and position as MakeRect gives them, which puts the image at its parent's
    // centre.
    Image* MakeChildImage(std::string name, Transform* parent, Vector2 size) {
        return MakeRect(std::move(name), parent, size)->gameObject()->AddComponent<Image>();
    }
    Recorder* Record(Component* on) {
        // The journal is handed over in the setup callback, so the recorder never has to be wired
        // up separately by the test.
        return on->gameObject()->AddComponent<Recorder>([&](Recorder& r) { r.journal = &journal; });
    }
    // Hits come topmost first, so the front one is what the pointer would reach. An empty string
    // stands for no hit.
    std::string TopAt(Vector2 point) {
        const auto hits = EventSystem::RaycastAll(point);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }

    // Grows over a whole test; a test that checks in stages clears it between them.
    std::vector<std::string> journal;
};

TEST_F(PointerEventsTest, TheTopmostTargetIsHit) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    Canvas* late = MakeCanvas("Late", 0);
    Image* lowImage = MakeImage("LowImage", low->transform(), {400, 400});
    MakeImage("HighImage", high->transform(), {100, 100});
    Image* lateImage = MakeImage("LateImage", late->transform(), {200, 200});
    Image* lateChild = MakeChildImage("LateChild", lateImage->transform(), {50, 50});
    MakeImage("Sibling", late->transform(), {10, 10}, {100, 100});
    const Vector2 centre(540, 960);

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* top;
    };
    // The changes add up: each step starts from the state the one before it left, so the order of
    // the rows matters. Disabling High leaves two canvases of order 0, where Late wins as the
    // later one; switching Low off and on makes Low the later one, and only its order of -1 puts
    // it underneath again.
    const Step steps[] = {
        {"higher sort order wins", [] {}, "HighImage"},
        {"a disabled canvas is passed over", [&] { high->SetEnabled(false); }, "LateChild"},
        {"a child draws over its parent", [] {}, "LateChild"},
        {"not a raycast target", [&] { lateChild->SetRaycastTarget(false); }, "LateImage"},
        {"a disabled graphic", [&] { lateImage->SetEnabled(false); }, "LowImage"},
        {"an inactive object", [&] { lateImage->SetEnabled(true), lateImage->gameObject()->SetActive(false); },
         "LowImage"},
        {"equal orders: the one enabled later on top",
         [&] { lateImage->gameObject()->SetActive(true), low->SetEnabled(false), low->SetEnabled(true); }, "LowImage"},
        {"a lower order under the rest", [&] { low->SetSortingOrder(-1); }, "LateImage"},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(TopAt(centre), step.top) << step.name;
    }
    // LateImage reaches 100 from the centre and LowImage 200, so a point 150 to the right finds
    // only LowImage and one 250 to the right finds nothing.
    EXPECT_EQ(TopAt({540 + 150, 960}), "LowImage");
    EXPECT_EQ(TopAt({540 + 250, 960}), "");
    // The raycast returns all the hits, not just the top one. HighImage is absent because its
    // canvas is still disabled, LateChild because it is no raycast target any more.
    const auto all = EventSystem::RaycastAll(centre);
    std::vector<std::string> names;
    for (const auto& hit : all) names.push_back(hit.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"LateImage", "LowImage"}));
    EXPECT_EQ(all[1].graphic, lowImage);
}

TEST_F(PointerEventsTest, ScaledRotatedAndClippedTargetsHitWhereTheyAreDrawn) {
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect("Window", canvas->transform(), {1080, 1920});
    // Bar reaches 100 sideways and 20 up and down. The cases transform Window, its parent, so a
    // hit has to take the ancestors' scale and rotation into account.
    Image* bar = MakeChildImage("Bar", window, {200, 40});
    struct Case {
        const char* name;
        Vector3 scale;
        float angle;
        Vector2 offset;
        bool hit;
    };
    // Offsets are from the screen centre. At scale 2 Bar reaches 200 by 40, so (190, 30) is
    // inside; at a half it reaches only 50 sideways, so 60 is outside. Turned by 90 degrees its
    // long side stands upright: (0, 90) hits and (90, 0) misses. At scale 0 there is no area left,
    // and even the centre misses.
    const Case cases[] = {
        {"plain inside", {1, 1, 1}, 0, {90, 0}, true},      {"plain outside", {1, 1, 1}, 0, {110, 0}, false},
        {"scaled up", {2, 2, 1}, 0, {190, 30}, true},       {"scaled down", {0.5f, 0.5f, 1}, 0, {60, 0}, false},
        {"rotated: along", {1, 1, 1}, 90, {0, 90}, true},   {"rotated: across", {1, 1, 1}, 90, {90, 0}, false},
        {"scaled to nothing", {0, 0, 1}, 0, {0, 0}, false},
    };
    for (const auto& c : cases) {
        window->SetLocalScale(c.scale);
        window->SetLocalEulerAngles({0, 0, c.angle});
        EXPECT_EQ(TopAt(Vector2(540, 960) + c.offset) == "Bar", c.hit) << c.name;
    }

    // Puts Bar back to its plain size and angle, which the mask checks below count on.
    window->SetLocalScale(Vector3::one());
    window->SetLocalEulerAngles({});
    RectTransform* viewport = MakeRect("Viewport", canvas->transform(), {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Row would reach 150 from the centre, but the mask cuts it to 50. So 40 hits Row, 60 falls
    // through to Bar, which reaches 100, and 120 hits nothing.
    MakeChildImage("Row", viewport, {300, 300});
    EXPECT_EQ(TopAt({540 + 40, 960}), "Row");
    EXPECT_EQ(TopAt({540 + 60, 960}), "Bar");
    EXPECT_EQ(TopAt({540 + 120, 960}), "");
    // With Bar out of the way, an empty result at 60 shows that the clipped part of Row takes no
    // hits itself.
    bar->SetRaycastTarget(false);
    EXPECT_EQ(TopAt({540 + 60, 960}), "");
}

TEST_F(PointerEventsTest, GroupsThatDoNotBlockAreSeenThrough) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas->transform(), {400, 400});
    RectTransform* outer = MakeRect("Outer", canvas->transform(), {1080, 1920});
    RectTransform* inner = MakeRect("Inner", outer, {1080, 1920});
    MakeChildImage("Front", inner, {100, 100});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    struct Case {
        bool outerBlocks, innerBlocks, innerEnabled;
        const char* top;
    };
    // One enabled group that does not block is enough to let the pointer through, whether it is
    // the outer or the inner one. In the last row the inner group is disabled, so its setting no
    // longer counts and Front is hit again.
    const Case cases[] = {
        {true, true, true, "Front"},
        {false, true, true, "Back"},
        {true, false, true, "Back"},
        {true, false, false, "Front"},
    };
    for (const auto& c : cases) {
        outerGroup->SetBlocksRaycasts(c.outerBlocks);
        innerGroup->SetBlocksRaycasts(c.innerBlocks);
        innerGroup->SetEnabled(c.innerEnabled);
        EXPECT_EQ(TopAt({540, 960}), c.top) << c.outerBlocks << c.innerBlocks << c.innerEnabled;
    }
    EXPECT_EQ(back->canvas(), canvas);
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandler) {
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage("Panel", canvas->transform(), {400, 400});
    Image* row = MakeChildImage("Row", panel->transform(), {300, 100});
    Image* icon = MakeChildImage("Icon", row->transform(), {50, 50});
    auto* panelClicks = panel->gameObject()->AddComponent<ClickOnly>();
    auto* rowClicks = row->gameObject()->AddComponent<ClickOnly>();

    // Icon is on top here but has no handler, so the click climbs to Row and stops there; Panel
    // hears nothing.
    ClickAt(540, 960);
    EXPECT_EQ(rowClicks->clicks, 1);
    EXPECT_EQ(panelClicks->clicks, 0);

    // A disabled handler is passed over, and the climb goes on to Panel.
    rowClicks->SetEnabled(false);
    EXPECT_TRUE(ClickOn(icon));
    EXPECT_EQ(panelClicks->clicks, 1);

    // 180 to the right is beyond Row, which reaches 150, but still on Panel, which reaches 200.
    ClickAt(540 + 180, 960);
    EXPECT_EQ(panelClicks->clicks, 2);
    // Cover is added last and so lies on top. Events climb to ancestors, not to siblings
    // underneath, so Panel's count stays at 2.
    MakeImage("Cover", canvas->transform(), {1000, 1000});
    EXPECT_FALSE(ClickOn(icon));
    EXPECT_EQ(panelClicks->clicks, 2);
}

TEST_F(PointerEventsTest, AClickIsADownAndAnUpOnTheSameObject) {
    Canvas* canvas = MakeCanvas();
    Record(MakeImage("A", canvas->transform(), {100, 100}, {200, 200}));
    Record(MakeImage("B", canvas->transform(), {100, 100}, {400, 200}));

    ClickAt(200, 200);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A down", "A up", "A click"}));
    journal.clear();

    // The pointer still rests on A after the first click, hence no second "A enter". The release
    // goes to A, where the press began, although the pointer is over B by then, and neither of
    // them gets a click.
    EventSystem::PointerDown({200, 200});
    EventSystem::PointerMove({400, 200});
    EventSystem::PointerUp({400, 200});
    EXPECT_EQ(journal, (std::vector<std::string>{"A down", "A exit", "B enter", "A up"}));
    journal.clear();

    EventSystem::PointerMove({800, 800});
    EXPECT_EQ(journal, (std::vector<std::string>{"B exit"}));
}

TEST_F(PointerEventsTest, EnterAndExitGoToEveryObjectComingOnOrLeaving) {
    Canvas* canvas = MakeCanvas();
    Image* parent = MakeImage("Parent", canvas->transform(), {400, 400});
    Image* left = MakeImage("Left", parent->transform(), {100, 100}, {-100, 0});
    Image* right = MakeImage("Right", parent->transform(), {100, 100}, {100, 0});
    // MakeImage anchors to the lower-left corner; moving the anchors to the centre makes -100 and
    // 100 count from Parent's middle. Left then spans x 390 to 490 and Right 590 to 690.
    left->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    right->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Record(parent);
    Record(left);
    Record(right);

    // Entering Left also enters Parent, the child first. Going over to Right, and then into the
    // gap at 540, stays within Parent, so Parent gets no event until the pointer leaves for the
    // corner.
    EventSystem::PointerMove({440, 960});
    EventSystem::PointerMove({640, 960});
    EventSystem::PointerMove({540, 960});
    EventSystem::PointerMove({0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"Left enter", "Parent enter", "Left exit", "Right enter", "Right exit",
                                                 "Parent exit"}));
}

TEST_F(PointerEventsTest, ButtonsClickOnlyWhileInteractable) {
    Canvas* canvas = MakeCanvas();
    Image* behind = MakeImage("Behind", canvas->transform(), {500, 500});
    auto* behindClicks = behind->gameObject()->AddComponent<ClickOnly>();
    Image* image = MakeImage("Ok", canvas->transform(), {200, 100});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();

    struct Case {
        bool interactable, groupInteractable;
        int clicks;
        Selectable::SelectionState state;
    };
    // The click count is a running total: it stays at 1 through the two rows where the button or
    // its group is not interactable, and reaches 2 once both are again.
    const Case cases[] = {
        {true, true, 1, Selectable::SelectionState::Selected},
        {false, true, 1, Selectable::SelectionState::Disabled},
        {true, false, 1, Selectable::SelectionState::Disabled},
        {true, true, 2, Selectable::SelectionState::Selected},
    };
    for (const auto& c : cases) {
        button->SetInteractable(c.interactable);
        group->SetInteractable(c.groupInteractable);
        EXPECT_TRUE(ClickOn(button));
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->currentSelectionState(), c.state);
    }
    // An inert button still takes the pointer: nothing behind it is clicked.
    EXPECT_EQ(behindClicks->clicks, 0);
    // The test never assigns a target graphic; the button takes the image on its own object.
    EXPECT_EQ(button->targetGraphic(), image);
    button->SetInteractable(false);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f);
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    class Throws : public Behaviour, public IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override { throw InvalidOperationException("broken handler"); }
    };
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Image", canvas->transform(), {100, 100});
    // Throws goes on before ClickOnly, so a dispatch that follows the order of the components
    // meets the exception first and still has to reach the counter.
    image->gameObject()->AddComponent<Throws>();
    auto* after = image->gameObject()->AddComponent<ClickOnly>();
    ClickOn(image);
    EXPECT_EQ(after->clicks, 1);
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: broken handler"));
}

}  // namespace
}  // namespace Platform
