/*
 * Checks the consent window: the accept button follows the toggle, both buttons answer the promise
 * and close the window, Escape does neither, and a link in the text opens its address. Open()
 * shows the window, waits for the animation and hands back the promise that carries the answer. To
 * prove that the window itself stores nothing, the bench keeps its settings on disk, and Stored()
 * reads them straight from the database before and after an answer.
 */
#include "ui/stock/PrivacyPolicyWindow.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "StockTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/PromiseExpectations.h"

namespace StockTesting {
namespace {

const std::string kBody =
    "We keep your progress on our servers. Read the <link=\"https://example.org/privacy\">privacy policy</link>.";

class PrivacyPolicyWindowTest : public StockTest {
protected:
    // Stored settings on disk, so that a test can read everything stored.
    Platform::Testing::HeadlessOptions Options() override {
        Platform::Testing::HeadlessOptions options = StockTest::Options();
        options.engine.persistentSettings = true;
        return options;
    }
    // The promise stays pending until a button is pressed; the flag sets the state in which the
    // toggle starts.
    IPromise<bool> Open(bool acceptedByDefault) {
        const IPromise<bool> result =
            windows().Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>({acceptedByDefault, kBody});
        Settle();
        return result;
    }
    PrivacyPolicyWindow& window() { return Get<PrivacyPolicyWindow>(); }
    bool CanAccept() { return window().acceptButton->IsInteractable(); }
    // Every stored setting as "key=value", saved first.
    Strings Stored() {
        // Writes out values that are still in memory, which the query below could not see.
        Platform::PlayerPrefs::Save();
        Strings rows;
        sqlite3* db = nullptr;
        const std::string file = (headless().dataFolder() / "settings.db").string();
        // Read-only, so that looking never creates the database; when it cannot be opened the list
        // stays empty.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            // Sorted by key, so that two lists of the same settings compare equal whatever the
            // order of the rows.
            sqlite3_prepare_v2(db, "SELECT key || '=' || value FROM settings ORDER BY key", -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW) {
                // SQLite's text is valid only until the next step or the finalize, so it is copied
                // into a string here.
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            }
            sqlite3_finalize(select);
        }
        // Outside the condition, because SQLite usually hands out a handle even when opening
        // fails, and closing null does nothing.
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(PrivacyPolicyWindowTest, AcceptCanBePressedExactlyWhileTheToggleIsOn) {
    int changes = 0;
    const IPromise<bool> result = Open(false);
    window().agreementToggle->OnValueChanged().AddListener([&](bool) { ++changes; });
    EXPECT_EQ(window().privacyText->Text()->text(), kBody);
    EXPECT_FALSE(window().agreementToggle->IsOn());
    EXPECT_FALSE(CanAccept());
    // The result of the click does not matter here; what counts is that the promise is still
    // pending a frame later.
    Click(window().acceptButton);
    Step();
    EXPECT_PENDING(result);

    EXPECT_TRUE(Click(window().agreementToggle));
    EXPECT_TRUE(CanAccept());
    EXPECT_TRUE(Click(window().agreementToggle));
    EXPECT_FALSE(CanAccept());
    // One change for switching on and one for switching off.
    EXPECT_EQ(changes, 2);

    // The next show starts from its own default, without telling the toggle's listeners.
    windows().HideAll();
    Settle();
    Open(true);
    EXPECT_TRUE(window().agreementToggle->IsOn());
    EXPECT_TRUE(CanAccept());
    // Still 2 although the toggle went from off to on: the window sets its default without raising
    // the event.
    EXPECT_EQ(changes, 2);
}

TEST_F(PrivacyPolicyWindowTest, AcceptAndRefuseAnswerAndCloseAndTheWindowStoresNothing) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "refuse");
        // Read before the window opens, so that a write made by showing it would be noticed as
        // well as one made by answering.
        const Strings before = Stored();
        const IPromise<bool> result = Open(true);
        EXPECT_TRUE(Click(accept ? window().acceptButton : window().denyButton));
        Settle();
        // Stays empty if the promise was never resolved, so a missing answer cannot pass for a
        // refusal.
        std::optional<bool> answer;
        result.Done([&](bool accepted) { answer = accepted; });
        EXPECT_EQ(answer, accept);
        EXPECT_FALSE(window().IsShown());
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(PrivacyPolicyWindowTest, TheBackKeyLeavesItUpAndALinkOfThePolicyOpensItsAddress) {
    const IPromise<bool> result = Open(false);
    headless().PressKey(Platform::KeyCode::Escape);
    Settle();
    EXPECT_TRUE(window().IsShown());
    EXPECT_PENDING(result);

    Platform::RichText* text = window().privacyText->Text();
    const auto& runs = text->runs();
    // A run of text outside any link has a negative link index, so this finds the first run that
    // can be clicked.
    const auto link = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.link >= 0; });
    ASSERT_NE(link, runs.end());
    // The box is in the text's own coordinates; TransformPoint below carries its centre to where
    // the text lies on the screen.
    const Platform::Vector2 centre = link->box.center();
    Platform::Testing::ClickAt(
        Platform::Vector2(text->rectTransform()->TransformPoint(Platform::Vector3(centre.x, centre.y, 0))));
    EXPECT_EQ(openedUrls(), Strings{"https://example.org/privacy"});
}

}  // namespace
}  // namespace StockTesting
