/*
 * Drives text fields, buttons, scroll views, sliders and layout groups the way a user or a frame
 * would, and checks the resulting text, offsets and rectangles. Pointer, wheel and text events go
 * straight to the EventSystem, except in the desktop test, where they are fed to Input and arrive
 * with the next frame. Controls sit on one canvas and by default at its centre, (540, 960), so the
 * pixel positions in the tests follow from the sizes given there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "support/UiTest.h"

namespace Platform {
namespace {

using Testing::ClickAt;
using Testing::ClickOn;
using Testing::UiTest;

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }

    // Builds a 400 x 80 field with an Image on the same object and a child Text that shows what is
    // typed.
    InputField* MakeField() {
        auto* rect = MakeRect("Field", canvas->transform(), {400, 80});
        rect->gameObject()->AddComponent<Image>();
        auto* field = rect->gameObject()->AddComponent<InputField>();
        field->SetTextComponent(MakeRect("Text", rect, {380, 60})->gameObject()->AddComponent<Text>());
        return field;
    }

    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, CharacterLimitCountsUtf16UnitsAndKeepsWholeCharacters) {
    struct Case {
        const char* text;
        int limit;
        const char* kept;
    };
    // "é" is one unit (two bytes), "€" one unit (three bytes), "😀" two units (four bytes).
    const Case cases[] = {
        {"hello", 0, "hello"}, {"hello", 3, "hel"}, {"héllo", 2, "hé"}, {"a😀b", 3, "a😀"},
        {"a😀b", 2, "a"},       {"😀😀", 3, "😀"},      {"€€€", 2, "€€"},   {"", 5, ""},
    };
    InputField* field = MakeField();
    // In "a😀b" a limit of 2 falls between the two units of the emoji, so just "a" is kept. In "😀😀"
    // a limit of 3 leaves room for one emoji and half of the next, and the half is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A limit of 0 means no limit. Lifting the last case's limit lets the full text in, so
        // that the new limit has something to cut.
        field->SetCharacterLimit(0);
        field->SetText(c.text);
        field->SetCharacterLimit(c.limit);
        EXPECT_EQ(field->text(), c.kept);
        // The limit must hold both ways: set after the text it cuts what is there, and set before
        // it cuts what comes in.
        field->SetText(c.text);
        EXPECT_EQ(field->text(), c.kept);
        // 99 stands for "no limit" and is longer than the texts in the table.
        EXPECT_LE(Utf16Length(field->text()), c.limit == 0 ? 99u : static_cast<std::size_t>(c.limit));
    }
}

TEST_F(ControlsTest, TypingGoesToTheFocusedFieldUpToTheLimit) {
    InputField* field = MakeField();
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->onValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

    // No field has the focus yet, so the text goes nowhere.
    EventSystem::SendText("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(ClickOn(field));
    EXPECT_TRUE(field->isFocused());
    EventSystem::SendText("ab");
    // Stray bytes, an encoded surrogate, a cut-off character and control characters are not typed.
    EventSystem::SendText("\xff\xed\xa0\x80\t\x1b\xc3");
    // "ab", "ç" and the emoji's two units make 5, the limit. The next send therefore adds nothing,
    // not even the "x".
    EventSystem::SendText("ç😀");
    EventSystem::SendText("😀x");
    EXPECT_EQ(field->text(), "abç😀");
    // Backspace removes the whole emoji, both units at once, which leaves 3 of 5.
    EventSystem::SendText("\b");
    EXPECT_EQ(field->text(), "abç");
    EXPECT_EQ(static_cast<TextBase*>(field->textComponent())->text(), "abç");
    // Two units are free, so "<b" goes in and ">" does not. The line break is not typed but ends
    // the editing.
    EventSystem::SendText("<b>\n");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "abç<b");
    // The label must show typed tags as plain characters and not read them as markup.
    EXPECT_EQ(field->textComponent()->runs().front().text, "abç<b");
    // One change is reported for each send that altered the text, with the cut text. The ignored,
    // unusable and overflowing sends report none.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abç😀", "abç", "abç<b"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"abç<b"}));

    ClickOn(field);
    // A press outside the field takes the focus away, and this ends the edit just as the line
    // break did.
    ClickAt(10, 10);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
    field->SetInteractable(false);
    ClickOn(field);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(ControlsTest, TheDesktopPointerArrivesThroughInput) {
    auto* button = MakeRect("Button", canvas->transform(), {200, 200})->gameObject()->AddComponent<Image>();
    int clicks = 0;
    button->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    Input::FeedMousePosition({540, 960});
    Input::FeedMouseButton(0, true);
    Frame();
    // The press has arrived, but a click is counted on release.
    EXPECT_TRUE(EventSystem::pointerPressed());
    EXPECT_EQ(clicks, 0);
    Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    // Press and release both fall between two frames. Reading just the final button state would
    // lose this click.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 2);
    // Idle frames must neither move the pointer nor repeat the click.
    Frames(3);
    EXPECT_EQ(EventSystem::pointerPosition(), Vector2(540, 960));

    // Let go and pressed again between two frames: still held.
    Input::FeedMouseButton(0, true);
    Frame();
    Input::FeedMouseButton(0, false);
    Input::FeedMouseButton(0, true);
    Frame();
    // The release finishes one click and the new press starts the next, so the count rises while
    // the pointer is still down.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(EventSystem::pointerPressed());
    Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 4);
}

// Adds a scroll view 450 high with content 2000 high, so the offset runs from 0 to 1550. The view
// covers y 735 to 1185 on the screen, and one clickable row lies at the top of the content.
class ScrollTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        auto* view = MakeRect("Scroll", canvas->transform(), {400, 450});
        // The background catches the wheel and drags between the rows.
        view->gameObject()->AddComponent<Image>()->SetColor(Color::clear());
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* viewport = MakeRect("Viewport", view, {});
        viewport->SetAnchors({0, 0}, {1, 1});
        content = MakeRect("Content", viewport, {0, 2000});
        // Anchored and pivoted at its top edge, the content starts flush with the top of the
        // viewport. Its anchored y is then the scroll offset itself, growing as the content moves
        // up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        row = MakeRect("Row", content, {0, 100});
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        row->gameObject()->AddComponent<Image>();
        rowButton = row->gameObject()->AddComponent<Button>();
        rowButton->onClick().AddListener([this] { ++rowClicks; });
    }

    float offset() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* row = nullptr;
    Button* rowButton = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollTest, TheWheelScrollsClampedToTheContent) {
    // Makes a notch worth 100 units, so that the steps are easy to add up.
    scroll->SetScrollSensitivity(100);
    EventSystem::PointerMove({540, 960});
    struct Step {
        float notches;
        float offset;
    };
    // The offset carries over from step to step. From 400, 20 notches down would give 2400 and
    // stop at 1550. From 1350, 50 notches up would go below 0 and stop there.
    const Step steps[] = {{-1, 100}, {-3, 400}, {-20, 1550}, {2, 1350}, {50, 0}};
    for (const auto& step : steps) {
        EventSystem::Scroll({0, step.notches});
        EXPECT_FLOAT_EQ(offset(), step.offset) << step.notches;
    }
    // This point is outside the view, so the wheel must not reach it.
    EventSystem::PointerMove({100, 100});
    EventSystem::Scroll({0, -1});
    EXPECT_FLOAT_EQ(offset(), 0);
    // Below the row but inside the view, where just the background can catch the wheel.
    EventSystem::PointerMove({540, 800});
    EventSystem::Scroll({0, -1});
    EXPECT_FLOAT_EQ(offset(), 100);
}

TEST_F(ScrollTest, DraggingScrollsAndTakesTheClickAway) {
    // The row fills the top 100 of the viewport (its top is at y 960 + 225).
    EventSystem::PointerDown({540, 1150});
    EventSystem::PointerMove({540, 1155});
    // The offset counts from the press and not from where the drag was recognised: 1450 - 1150 =
    // 300, the first 5 pixels included.
    EventSystem::PointerMove({545, 1450});
    EXPECT_FLOAT_EQ(offset(), 300);
    // A pull of 1850 is more than the content allows, so it stops at 1550.
    EventSystem::PointerMove({540, 3000});
    EXPECT_FLOAT_EQ(offset(), 1550);
    EventSystem::PointerUp({540, 3000});
    // The press began on the row's button, but the drag took it over.
    EXPECT_EQ(rowClicks, 0);
    // The pointer also moved 5 sideways. The content is as wide as the viewport, so it has nowhere
    // to go.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);

    // Brings the row back under y 1150. The click that follows shows that the drag left the button
    // usable.
    scroll->SetContentAnchoredPosition({0, 0});
    ClickAt(540, 1150);
    EXPECT_EQ(rowClicks, 1);
    // Scrolled off the top, the row is clipped by the viewport.
    scroll->SetContentAnchoredPosition({0, 150});
    ClickAt(540, 1190);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ScrollTest, FarAndNaNMovesStayInRange) {
    const float far = 1e30f, infinity = Mathf::Infinity, nan = std::nanf("");
    struct Step {
        float to;
        float offset;
    };
    // Infinite and huge targets stop at the nearer end. The NaN step comes right after 1550 and
    // must leave that value, since a NaN offset would spoil later sums.
    const Step steps[] = {{far, 1550}, {nan, 1550}, {-infinity, 0}, {infinity, 1550}, {-far, 0}};
    for (const auto& step : steps) {
        scroll->SetContentAnchoredPosition({0, step.to});
        EXPECT_FLOAT_EQ(offset(), step.offset) << step.to;
    }
    // Content of enormous height must not swallow a small step: from offset 0, one notch at the
    // default sensitivity gives exactly 40.
    content->SetSizeDelta({0, far});
    EventSystem::PointerMove({540, 960});
    EventSystem::Scroll({0, -1});
    EXPECT_FLOAT_EQ(offset(), 40);
}

TEST_F(ScrollTest, ShrinkingContentIsClampedOnTheNextFrame) {
    scroll->SetContentAnchoredPosition({0, 1200});
    EXPECT_FLOAT_EQ(offset(), 1200);
    // Content of 300 is shorter than the 450 of the view, so the range shrinks to 0. Changing the
    // size does not move the content by itself, the frame does.
    content->SetSizeDelta({0, 300});
    Frame();
    EXPECT_FLOAT_EQ(offset(), 0);
    // Setting a position is clamped at once, without waiting for a frame.
    scroll->SetContentAnchoredPosition({0, 50});
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ControlsTest, SliderClampsAndMovesItsFill) {
    auto* slider = MakeRect("Slider", canvas->transform(), {200, 20})->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", slider->transform(), {});
    slider->SetFillRect(fill);
    // The range is set before the listener is added, so changes made by these calls are not in the
    // list below.
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> changes;
    slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
    struct Case {
        float set, value, normalized;
    };
    // The normalized value is (value - 10) / 10, so 12.5 gives 0.25. The fill follows by moving
    // its right anchor to that fraction.
    const Case cases[] = {{15, 15, 0.5f}, {25, 20, 1}, {-5, 10, 0}, {12.5f, 12.5f, 0.25f}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fill->anchorMax().x, c.normalized);
    }
    // Switching to whole numbers changes the current 12.5 to 12 right away and reports it like any
    // other change.
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 12);
    EXPECT_EQ(changes, (std::vector<float>{15, 20, 10, 12.5f, 12}));
    // The value 12 is 0.2 of the range, and 0.2 of the slider's 200 is 40.
    EXPECT_FLOAT_EQ(fill->rect().width, 40);
}

// make adds and sets up the layout group. children holds the world rectangles of A, B and C, given
// by their lower-left corner because y points up.
struct LayoutCase {
    const char* name;
    std::function<void(GameObject&)> make;
    std::vector<Rect> children;
};

TEST_F(ControlsTest, LayoutGroupsPlaceTheActiveChildren) {
    // A 300 x 200 group centred at (540, 960): its top-left corner is (390, 1060).
    const LayoutCase cases[] = {
        {"vertical",
         [](GameObject& o) { o.AddComponent<VerticalLayoutGroup>()->SetSpacing(10); },
         {{390, 1010, 100, 50}, {390, 970, 60, 30}, {390, 930, 80, 30}}},
        {"vertical, padded, centred, full width",
         [](GameObject& o) {
             auto* g = o.AddComponent<VerticalLayoutGroup>();
             // Left and right padding leave 300 - 20 = 280 for the width. The top padding of 20
             // puts A's top at 1040 and its bottom at 990.
             g->SetPadding({10, 10, 20, 0});
             g->SetChildAlignment(TextAnchor::UpperCenter);
             g->SetChildControlWidth(true);
         },
         {{400, 990, 280, 50}, {400, 960, 280, 30}, {400, 930, 280, 30}}},
        {"horizontal, shared width, lower right",
         [](GameObject& o) {
             auto* g = o.AddComponent<HorizontalLayoutGroup>();
             g->SetSpacing(15);
             // Two gaps of 15 leave 270, so each child gets 90. Heights are kept, and the lower
             // alignment puts all three on the group's bottom edge at 860.
             g->SetChildControlWidth(true);
             g->SetChildAlignment(TextAnchor::LowerRight);
         },
         {{390, 860, 90, 50}, {495, 860, 90, 30}, {600, 860, 90, 30}}},
        {"grid, two columns",
         [](GameObject& o) {
             auto* g = o.AddComponent<GridLayoutGroup>();
             // Two columns need 120 + 10 + 120 = 250 of the 300, and a third would need 380. C
             // therefore wraps to the second row, at 980 - 5 - 80 = 895.
             g->SetCellSize({120, 80});
             g->SetSpacing({10, 5});
         },
         {{390, 980, 120, 80}, {520, 980, 120, 80}, {390, 895, 120, 80}}},
        {"grid, one fixed column, centred",
         [](GameObject& o) {
             auto* g = o.AddComponent<GridLayoutGroup>();
             g->SetCellSize({50, 50});
             g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
             // Three cells would fit side by side, so the constraint forces the column. Its 150 of
             // height, centred on 960, starts at 1035, which puts A at 985.
             g->SetConstraintCount(1);
             g->SetChildAlignment(TextAnchor::MiddleCenter);
         },
         {{515, 985, 50, 50}, {515, 935, 50, 50}, {515, 885, 50, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeRect("Group", canvas->transform(), {300, 200});
        MakeRect("A", group, {100, 50});
        // An inactive child between A and B must take neither room nor spacing. If it counted, B
        // in the first case would sit 20 lower.
        MakeRect("Hidden", group, {10, 10})->gameObject()->SetActive(false);
        MakeRect("B", group, {60, 30});
        MakeRect("C", group, {80, 30});
        c.make(*group->gameObject());
        // The layout is applied during a frame, so the positions are read after it.
        Frame();
        const std::vector<std::string> names{"A", "B", "C"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Rect r = static_cast<RectTransform*>(group->Find(names[i]))->GetWorldBounds();
            EXPECT_NEAR(r.x, c.children[i].x, 1e-3f) << names[i];
            EXPECT_NEAR(r.y, c.children[i].y, 1e-3f) << names[i];
            EXPECT_NEAR(r.width, c.children[i].width, 1e-3f) << names[i];
            EXPECT_NEAR(r.height, c.children[i].height, 1e-3f) << names[i];
        }
        // Removes this group before the next case builds another with the same names in the same
        // place.
        Object::Destroy(group->gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace Platform
