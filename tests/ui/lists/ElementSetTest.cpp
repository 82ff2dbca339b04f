/*
 * Checks how ElementSet fills a list from one template: rows are copied from it, kept as a pool
 * among the list's children and shown or hidden as the number of values changes. The fixture
 * builds a canvas, a vertical list and a Row template afresh for each test. Results are read
 * mainly from the values of the active rows, the child count, and the journal in which the rows
 * record their init, show and bind steps.
 */
#include "ListTestSupport.h"

#include "platform/engine/ui/LayoutGroup.h"

namespace ListTesting {
namespace {

using Platform::LogType;

class ElementSetTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The journal is reached through a static call, so lines from one test would otherwise
        // show up in the next.
        RowJournal::Get() = {};
        auto* canvas = MakeCanvas();
        auto* list = MakeRect("List", canvas->transform(), {400, 1600});
        list->gameObject()->AddComponent<Platform::VerticalLayoutGroup>();
        set = list->gameObject()->AddComponent<ElementSet>();
        rowTemplate = MakeRowTemplate(list);
        set->element = rowTemplate;
    }
    void TearDown() override {
        RowJournal::Get() = {};
        UiTest::TearDown();
    }

    // The pool's size: the set's children less the template.
    int PoolSize() const { return set->transform()->childCount() - 1; }
    std::vector<int> ActiveValues() const {
        std::vector<int> values;
        for (Row* row : set->GetActiveElements<Row>()) values.push_back(row->Value());
        return values;
    }
    Strings TakeJournal() { return std::exchange(RowJournal::Get().lines, {}); }

public:
    // Public because the test bodies live in derived classes, which may not form a pointer such as
    // &ElementSetTest::OnRowClicked to a protected member.
    void OnRowClicked(ElementFor<int>* row) { clicks.push_back(row->Value()); }
    void OnRowClickedToo(ElementFor<int>* row) { otherClicks.push_back(row->Value()); }

protected:
    ElementSet* set = nullptr;
    Row* rowTemplate = nullptr;
    std::vector<int> clicks, otherClicks;
};

TEST_F(ElementSetTest, SetUpsReuseThePoolFromItsStartAndMakeCopiesOnlyWhenItIsTooShort) {
    struct Case {
        int values;
        int pool;
    };
    // The pool grows to the largest count so far and keeps its copies: 8 makes eight, 5 hides
    // three, 10 adds two, and 0 and 3 leave all ten in place.
    for (const Case c : {Case{8, 8}, Case{5, 8}, Case{10, 10}, Case{0, 10}, Case{3, 10}}) {
        SCOPED_TRACE(c.values);
        set->SetUp<Row>(Range(c.values));
        EXPECT_EQ(PoolSize(), c.pool);
        EXPECT_EQ(ActiveValues(), Range(c.values));
        EXPECT_EQ(set->ActiveElementsCount(), c.values);
        EXPECT_FALSE(rowTemplate->gameObject()->activeSelf());
        // Hidden entries still count.
        EXPECT_NE(set->GetElementAt<Row>(c.pool - 1), nullptr);
        EXPECT_THROW(set->GetElementAt<Row>(c.pool), Platform::ArgumentOutOfRangeException);
    }
}

TEST_F(ElementSetTest, ANewCopyIsInitialisedOnceBeforeItsShowAndBindingAndAReusedOneIsShownAndBoundAgain) {
    set->SetUp<Row>(Range(1));
    // Drops the lines of the first copy's creation, so the next journal holds the second set-up
    // alone.
    TakeJournal();
    set->SetUp<Row>(std::vector<int>{7, 8});
    // Sibling 0 is the template; the old copy is 1, the new one 2.
    EXPECT_EQ(TakeJournal(), (Strings{"1 show", "1 bind 7", "2 init", "2 show", "2 bind 8"}));
    set->SetUp<Row>(std::vector<int>{9, 10});
    EXPECT_EQ(TakeJournal(), (Strings{"1 show", "1 bind 9", "2 show", "2 bind 10"}));
}

TEST_F(ElementSetTest, TheBindOperationOfASetUpIsItsOwn) {
    set->SetUp<Row>(std::vector<int>{1, 2}, [](const int& value, Row& row) { row.SetUp(value * 10); });
    EXPECT_EQ(ActiveValues(), (std::vector<int>{10, 20}));
}

TEST_F(ElementSetTest, AClickHandlerGivenAgainIsAttachedOnceAndAnotherOneStays) {
    set->SetUp<Row>(Range(3), this, &ElementSetTest::OnRowClicked);
    set->SetUp<Row>(Range(3), this, &ElementSetTest::OnRowClickedToo);
    // The first handler is given twice with the same target and method; a second attachment would
    // put 1 into clicks twice.
    set->SetUp<Row>(Range(3), this, &ElementSetTest::OnRowClicked);
    Row* second = set->GetElementAt<Row>(1);
    // The layout group places the rows.
    Platform::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(Platform::Testing::ClickOn(second));
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(otherClicks, std::vector<int>{1});
    EXPECT_EQ(second->clicked, 1);

    second->SetInteractable(false);
    Platform::Testing::ClickOn(second);
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(second->clicked, 1);
}

TEST_F(ElementSetTest, ASetUpWithoutAUsableTemplateWritesItsLineAndLeavesTheListAsItWas) {
    set->SetUp<Row>(Range(3));
    auto* label = MakeRowTemplate<Label>(set->transform());
    label->SetName("Caption");

    set->element = label;
    set->SetUp<Row>(Range(5));
    set->element = nullptr;
    set->SetUp<Row>(Range(5));
    EXPECT_EQ(log().Messages(LogType::Error),
              (Strings{"Cannot init ElementSet <b>List</b> for type <b>Row</b>!  <b>Caption</b> does not have this "
                       "component attached!",
                       "Cannot init ElementSet <b>List</b>, element source is null!"}));
    // Both failed calls asked for five values; the three rows of the earlier set-up must still be
    // there.
    EXPECT_EQ(ActiveValues(), Range(3));
    EXPECT_FALSE(set->IsElementOfType<Row>());
    set->element = rowTemplate;
    EXPECT_TRUE(set->IsElementOfType<Row>());
}

TEST_F(ElementSetTest, ClearHidesEveryEntryAndTheTemplateAndKeepsThePool) {
    set->SetUp<Row>(Range(4));
    set->Clear();
    EXPECT_EQ(set->ActiveElementsCount(), 0);
    EXPECT_EQ(PoolSize(), 4);
    EXPECT_TRUE(set->GetActiveElements<Row>().empty());
}

// A copy destroyed by someone else is skipped until the next set-up, which leaves it out and makes a new one.
TEST_F(ElementSetTest, ACopyDestroyedByOthersLeavesThePool) {
    set->SetUp<Row>(Range(3));
    Platform::Object::Destroy(set->GetElementAt<Row>(1)->gameObject());
    // Lets the requested destruction take effect before the list is read.
    Frame();
    EXPECT_EQ(ActiveValues(), (std::vector<int>{0, 2}));
    EXPECT_EQ(set->ActiveElementsCount(), 2);
    // The destroyed copy keeps its index until the next set-up, so index 1 gives null and does not
    // move on to the row with value 2.
    EXPECT_EQ(set->GetElementAt<Row>(1), nullptr);
    set->Clear();

    set->SetUp<Row>(Range(3));
    // The two surviving copies are reused and one is added to reach three children besides the
    // template.
    EXPECT_EQ(PoolSize(), 3);
    EXPECT_EQ(ActiveValues(), Range(3));
}

}  // namespace
}  // namespace ListTesting
