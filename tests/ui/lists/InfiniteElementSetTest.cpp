/*
 * Checks a scrolling list that shows a long run of values with a few recycled rows. SetUp sizes
 * the content to all the values and binds the first rows; UpdateElements then reads the content's
 * offset and moves rows from one end to the other, rebinding a moved row to its new value. The
 * tests change the offset, mostly through ScrollTo, and compare the values shown from top to
 * bottom, the places of the rows and the number of bindings.
 */
#include "ListTestSupport.h"

#include <algorithm>
#include <limits>

#include "platform/engine/ui/ScrollRect.h"
#include "ui/lists/InfiniteElementSet.h"

namespace ListTesting {
namespace {

using Platform::LogType;

// A scroll view 450 high whose content is anchored at its top, rows 90 high with a spacing of 10: a pitch of 100
// and six rows.
class InfiniteElementSetTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RowJournal::Get() = {};
        auto* canvas = MakeCanvas();
        viewport = MakeRect("Scroll", canvas->transform(), {500, 450});
        scroll = viewport->gameObject()->AddComponent<Platform::ScrollRect>();
        content = MakeRect("Content", viewport, {0, 0});
        // Anchored and pivoted at the top edge, the content has offset 0 at rest and a positive y
        // once scrolled down, and row places count down from its top.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({});
        scroll->SetContent(content);
        list = viewport->gameObject()->AddComponent<InfiniteElementSet>();
        list->spacing = 10;
        list->scrollRect = scroll;
        rowTemplate = MakeRowTemplate(content);
        // An x other than zero shows whether rows keep the template's horizontal place when they
        // are moved vertically.
        rowTemplate->RectTransform()->SetAnchoredPosition({30, 0});
        list->element = rowTemplate;
    }
    void TearDown() override {
        RowJournal::Get() = {};
        UiTest::TearDown();
    }

    void ScrollTo(float offset) {
        content->SetAnchoredPosition({0, offset});
        list->UpdateElements();
    }
    // The shown rows, top first.
    std::vector<Row*> Rows() const {
        auto rows = list->GetActiveElements<Row>();
        // Recycling can leave the pool's order different from the order on screen; y falls further
        // down, so the greatest comes first.
        std::sort(rows.begin(), rows.end(), [](Row* a, Row* b) {
            return a->RectTransform()->anchoredPosition().y > b->RectTransform()->anchoredPosition().y;
        });
        return rows;
    }
    std::vector<int> Values() const {
        std::vector<int> values;
        for (Row* row : Rows()) values.push_back(row->Value());
        return values;
    }
    // Every row sits at its value's place.
    void ExpectRowsInPlace() const {
        for (Row* row : Rows()) {
            EXPECT_FLOAT_EQ(row->RectTransform()->anchoredPosition().y, -100.0f * static_cast<float>(row->Value()));
            EXPECT_FLOAT_EQ(row->RectTransform()->anchoredPosition().x, 30);
        }
    }
    int Bindings() const {
        int sum = 0;
        for (Row* row : list->GetActiveElements<Row>()) sum += row->bindings;
        return sum;
    }
    static std::vector<int> From(int first, int count) {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(first + i);
        return values;
    }

    Platform::RectTransform* viewport = nullptr;
    Platform::RectTransform* content = nullptr;
    Platform::ScrollRect* scroll = nullptr;
    InfiniteElementSet* list = nullptr;
    Row* rowTemplate = nullptr;
};

TEST_F(InfiniteElementSetTest, SixRowsFollowTheScrollOffsetOneRowPerStep) {
    list->SetUp<Row>(Range(20));
    list->UpdateElements();
    // Twenty pitches of 100; the spacing after the last row is counted too.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 2000);
    EXPECT_EQ(Values(), From(0, 6));
    ExpectRowsInPlace();
    EXPECT_FALSE(rowTemplate->gameObject()->activeSelf());

    struct Case {
        float offset;
        int top;
        int rebinds;
    };
    // The expected tops fit the offset over the pitch, rounded up, less one, held between 0 and
    // 14: 250 gives 3 - 1 = 2, 300 gives 2, 301 gives 3, and 1700 gives 16, cut to 14. The rebinds
    // equal the distance from the previous top, since a step moves one row: from 3 to 14 is 11.
    for (const Case c : {
             Case{250, 2, 2},     // target 2: two steps down
             Case{300, 2, 0},     // still 2
             Case{301, 3, 1},     // 3
             Case{1700, 14, 11},  // 16, clamped to 20 - 6
             Case{-40, 0, 14},    // pulled past the top: 0, fourteen steps up
             Case{-40, 0, 0},
         }) {
        SCOPED_TRACE(c.offset);
        const int before = Bindings();
        ScrollTo(c.offset);
        EXPECT_EQ(Values(), From(c.top, 6));
        EXPECT_EQ(Bindings() - before, c.rebinds);
        ExpectRowsInPlace();
    }
    EXPECT_EQ(list->ActiveElementsCount(), 6);
}

TEST_F(InfiniteElementSetTest, MovedRowsAreReboundWithTheirOwnSetUp) {
    list->SetUp<Row>(Range(20), [](const int& value, Row& row) { row.SetUp(value + 1000); });
    EXPECT_EQ(Values(), (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005}));
    content->SetAnchoredPosition({0, 150});
    list->UpdateElements();
    // An offset of 150 moves the list by one row. The five rows that stay keep what the set-up's
    // own operation gave them, while the moved one is bound by the row's own SetUp and shows a
    // plain 6.
    EXPECT_EQ(Values(), (std::vector<int>{1001, 1002, 1003, 1004, 1005, 6}));
}

TEST_F(InfiniteElementSetTest, FewerValuesThanRowsNeverMoveAndNoValuesShowNothing) {
    list->SetUp<Row>(Range(4));
    EXPECT_EQ(Values(), From(0, 4));
    // With four values there are four rows, so the last possible top is 0 at any offset.
    for (const float offset : {250.0f, 1700.0f, -40.0f, 0.0f}) {
        ScrollTo(offset);
        EXPECT_EQ(Values(), From(0, 4));
        ExpectRowsInPlace();
    }

    list->SetUp<Row>(std::vector<int>{});
    ScrollTo(300);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 0);
    EXPECT_TRUE(Values().empty());
}

TEST_F(InfiniteElementSetTest, ANewSetUpStartsAtTheTopAndTheNextUpdateWalksToTheNewClampedTarget) {
    list->SetUp<Row>(Range(20));
    ScrollTo(1700);
    ASSERT_EQ(Values(), From(14, 6));
    list->SetUp<Row>(Range(10));
    EXPECT_EQ(Values(), From(0, 6));
    ExpectRowsInPlace();
    // The set-up leaves the scroll offset alone, so the next update aims at 16 again and is held
    // to 10 - 6 = 4.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1700);
    list->UpdateElements();
    EXPECT_EQ(Values(), From(4, 6));
    ExpectRowsInPlace();
}

TEST_F(InfiniteElementSetTest, ASmallerViewportUsesFewerRowsAndLeavesTheSurplusCopiesHidden) {
    list->SetUp<Row>(Range(20));
    viewport->SetSizeDelta({500, 250});
    list->SetUp<Row>(Range(20));
    EXPECT_EQ(Values(), From(0, 4));
    // The template and the six copies of the first set-up; a height of 250 needs only four of
    // them.
    EXPECT_EQ(content->childCount(), 1 + 6);
    ScrollTo(1000);
    EXPECT_EQ(Values(), From(9, 4));

    // Collapsed past nothing, it shows one row, as an empty viewport does.
    viewport->SetSizeDelta({500, -450});
    list->SetUp<Row>(Range(20));
    list->UpdateElements();
    // The offset is still 1000, so the top stays 9 even with a single row.
    EXPECT_EQ(Values(), From(9, 1));
}

TEST_F(InfiniteElementSetTest, ASetUpWithoutScrollViewUsableTemplateOrPitchWritesALineAndChangesNothing) {
    list->SetUp<Row>(Range(3));
    auto* label = MakeRowTemplate<Label>(content);
    label->SetName("Caption");
    // A height of -10 and the spacing of 10 cancel to a pitch of 0, which cannot divide an offset.
    auto* flat = MakeRowTemplate(content, -10);
    flat->SetName("Flat");

    const auto tryWith = [&](Element* element, Platform::ScrollRect* scrollRect) {
        list->element = element;
        list->scrollRect = scrollRect;
        list->SetUp<Row>(Range(12));
    };
    tryWith(rowTemplate, nullptr);
    tryWith(label, scroll);
    tryWith(flat, scroll);
    EXPECT_EQ(log().Messages(LogType::Error),
              (Strings{"Cannot init ElementSet <b>Scroll</b>, scroll rect is null!",
                       "Cannot init ElementSet <b>Scroll</b> for type <b>Row</b>!  <b>Caption</b> does not have this "
                       "component attached!",
                       "Cannot init ElementSet <b>Scroll</b>, element height is not positive!"}));
    EXPECT_EQ(Values(), From(0, 3));
    // Three values of 100 each; a set-up that resized the content before failing would leave 1200.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 300);

    // Without a scroll view an update does nothing.
    list->scrollRect = nullptr;
    content->SetAnchoredPosition({0, 500});
    list->UpdateElements();
    EXPECT_EQ(Values(), From(0, 3));
}

TEST_F(InfiniteElementSetTest, AnUpdateBeforeTheFirstSetUpDoesNothing) {
    ScrollTo(500);
    EXPECT_TRUE(Values().empty());
    EXPECT_EQ(content->childCount(), 1);
}

TEST_F(InfiniteElementSetTest, OffsetsThatAreNoNumberOrFarBeyondTheListEndAtItsEdgesOrLeaveTheRows) {
    list->SetUp<Row>(Range(20));
    ScrollTo(250);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float offset;
        int top;
    };
    // Converting a float outside the range of int is undefined in C++, so such offsets must be
    // bounded before they become an index. NaN has no place in the list and leaves the rows where
    // 250 put them.
    for (const Case c : {
             Case{"NaN", std::numeric_limits<float>::quiet_NaN(), 2},
             Case{"huge", 1e30f, 14},
             Case{"infinite", inf, 14},
             Case{"far above", -1e30f, 0},
             Case{"infinitely above", -inf, 0},
         }) {
        SCOPED_TRACE(c.what);
        ScrollTo(c.offset);
        EXPECT_EQ(Values(), From(c.top, 6));
        ExpectRowsInPlace();
        ScrollTo(250);
    }
}

TEST_F(InfiniteElementSetTest, ATemplateAFractionOfAPixelHighMakesNoMoreRowsThanValues) {
    list->spacing = 0;
    // A viewport of 450 would fit far more of these rows than an int can count; the number is
    // capped by the 20 values.
    list->element = MakeRowTemplate(content, 1e-9f);
    list->SetUp<Row>(Range(20));
    EXPECT_EQ(list->ActiveElementsCount(), 20);
    ScrollTo(1000);
    EXPECT_EQ(Values(), From(0, 20));
}

// Rows placed by adding pitches drift on a long list: 300,000 rows of 87.3 ended 11,402 px off.
TEST_F(InfiniteElementSetTest, RowsFarDownALongListSitAtTheirValuesPlace) {
    list->spacing = 10;
    auto* row = MakeRowTemplate<Label>(content, 77.3f);
    list->element = row;
    constexpr int kCount = 300000;
    list->SetUp<Label>(Range(kCount));
    const double pitch = 77.3f + 10.0f;
    content->SetAnchoredPosition({0, static_cast<float>(pitch * kCount)});
    list->UpdateElements();
    const std::vector<Label*> rows = list->GetActiveElements<Label>();
    // An offset past the end is held to the last seven values, 299,993 to 299,999. Near 26,190,000
    // neighbouring floats are 2 apart, hence the tolerance below.
    ASSERT_EQ(rows.size(), 7u);
    for (Label* shown : rows) {
        ASSERT_GE(shown->Value(), kCount - 7);
        // Within the rounding of a float this far from the top.
        EXPECT_NEAR(shown->RectTransform()->anchoredPosition().y, -pitch * shown->Value(), 2) << shown->Value();
    }
}

// A row destroyed by someone else is skipped: the others go on moving and the next set-up replaces it.
TEST_F(InfiniteElementSetTest, ARowDestroyedByOthersIsSkipped) {
    list->SetUp<Row>(Range(20));
    Platform::Object::Destroy(Rows()[1]->gameObject());
    Frame();
    ScrollTo(1700);
    // One of six copies is gone and no replacement is made while scrolling.
    EXPECT_EQ(Values().size(), 5u);
    ExpectRowsInPlace();
    ScrollTo(0);
    ExpectRowsInPlace();

    list->SetUp<Row>(Range(20));
    EXPECT_EQ(Values(), From(0, 6));
    ExpectRowsInPlace();
}

}  // namespace
}  // namespace ListTesting
