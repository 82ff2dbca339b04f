/*
 * Drives the windows manager through failures: callbacks that throw, windows that are missing,
 * null, foreign or destroyed, one that outlives its manager, and safe areas with unusable numbers.
 * The tests make requests, step frames and then compare the stack, the shown windows and the log.
 * A show that starts within its call ends in the fifth step, while a request that waits for the
 * queue needs a step more, hence the waits of kAnimationFrames + 1.
 */
#include "WindowsTestSupport.h"

#include <cmath>
#include <limits>

#include "platform/engine/ui/Screen.h"
#include "support/PromiseExpectations.h"

namespace WindowsTesting {
namespace {

using Platform::LogType;
using Platform::Rect;
using Platform::Vector2;

class WindowsFaultTest : public WindowsTest {};

TEST_F(WindowsFaultTest, AHookThatThrowsDuringAnAnimationIsLoggedAndTheQueueGoesOn) {
    for (const char* hook : {"PopA.StartShowing", "PopA.Shown", "PopA.StartHiding", "PopA.Hidden", "hide promise"}) {
        SCOPED_TRACE(hook);
        log().Clear();
        Journal::Get().throwing = {hook};
        // Read anew in each pass, since a hide uses up its promise and the next read makes
        // another. This handler throws only in the last pass; the journal raises the other four
        // failures.
        Get<PopA>().HidePromise().Done([hook] {
            if (std::string(hook) == "hide promise") throw Platform::InvalidOperationException("hide promise failed");
        });
        manager().Show<PopA>();
        Step(kAnimationFrames + 1);
        EXPECT_TRUE(Get<PopA>().IsShown());
        Get<PopA>().Hide();
        Step(kAnimationFrames + 1);
        EXPECT_FALSE(Get<PopA>().IsShown());
        EXPECT_FALSE(manager().IsShowingAnimation());
        EXPECT_EQ(log().Messages(LogType::Exception),
                  Strings{"InvalidOperationException: " + std::string(hook) + " failed"});
        TakeJournal();
        // PopB starting within the call shows that the queue is free again after the failure.
        manager().Show<PopB>();
        EXPECT_EQ(TakeJournal(), Strings{"PopB.StartShowing"});
        Step(kAnimationFrames + 1);
        Get<PopB>().Hide();
        Step(kAnimationFrames + 1);
    }
}

TEST_F(WindowsFaultTest, AHideOfAFullScreenWindowDoesNothingWhenAnotherHasComeOnTopBeforeItRuns) {
    manager().Show<FullA>();
    Step(kAnimationFrames + 1);
    manager().Show<PopA>();
    manager().Show<FullB>();
    // FullA is the topmost full-screen window when the hide is asked for, no longer when it runs.
    Get<FullA>().Hide();
    // PopA ends in step 5, FullB starts in step 6 and ends in step 11, and the hide runs in step
    // 12, where it finds FullB on top. PopA has left the stack because a full-screen window takes
    // away the pop-ups below it.
    Step(3 * kAnimationFrames);
    EXPECT_EQ(Stack(), (Strings{"FullB", "FullA"}));
    EXPECT_EQ(Shown(), Strings{"FullB"});
    EXPECT_FALSE(manager().IsShowingAnimation());
}

TEST_F(WindowsFaultTest, RequestsForWindowsThatAreMissingOrForeignOnlyWriteALine) {
    log().Clear();
    EXPECT_EQ(manager().Hide<Unknown>(), nullptr);
    EXPECT_EQ(manager().Show<Unknown>(), nullptr);
    // Returns the window in spite of the error line about its null argument; a window that is not
    // found gives null instead.
    EXPECT_NE(manager().Show<ArgsPop>(), nullptr);
    const std::string missing =
        "Error trying to get window of type Unknown. Not found! Put window prefab with script "
        "Unknown attached to it inside Resources/WindowsTest";
    EXPECT_EQ(log().Messages(LogType::Error), (Strings{missing, missing, "Cannot show window! Argument is null"}));
    Step(kAnimationFrames + 1);

    log().Clear();
    auto* stray = Platform::GameObject::Create("Stray")->AddComponent<PopD>();
    // Given from bottom to top, while Stack() lists the top first. The null and the foreign entry
    // are left out with a line each, and the others still go on the stack.
    manager().SetStack({&Get<PopA>(), nullptr, stray, &Get<PopB>()});
    EXPECT_EQ(log().Messages(LogType::Error),
              (Strings{"Cannot put window on the stack! Argument is null",
                       "Cannot put window <b>Stray</b> on the stack! It was not made by this windows manager"}));
    EXPECT_EQ(Stack(), (Strings{"PopB", "PopA"}));
    // A window made elsewhere has no manager: its own requests do nothing.
    stray->Show();
    Step(kAnimationFrames + 1);
    EXPECT_FALSE(stray->IsShown());
}

// Destroyed by someone else, shown or animating: it leaves the stack, and the manager goes on with the others.
TEST_F(WindowsFaultTest, AWindowDestroyedByOthersIsLeftOutAndTheQueueGoesOn) {
    manager().Show<PopA>();
    Step(kAnimationFrames + 1);
    manager().Show<PopB>();
    // One step leaves PopB part-way through its show, so it is destroyed while it animates.
    Step();
    Platform::Object::Destroy(Get<PopB>().gameObject());
    Step(kAnimationFrames + 1);
    EXPECT_FALSE(manager().IsShowingAnimation());
    EXPECT_EQ(Stack(), Strings{"PopA"});
    EXPECT_EQ(manager().GetTopWindow(), &Get<PopA>());

    Platform::Object::Destroy(Get<PopA>().gameObject());
    Step();
    EXPECT_EQ(manager().GetTopWindow(), nullptr);
    // With no window left, neither the back key nor HideAll may hold up the next show.
    headless().PressKey(Platform::KeyCode::Escape);
    Step();
    manager().HideAll();
    manager().Show<FullA>();
    Step(kAnimationFrames + 1);
    EXPECT_EQ(Stack(), Strings{"FullA"});
    EXPECT_EQ(manager().GetWindow<PopA>(), nullptr);
}

// A window moved out of the manager's tree outlives it; its requests then do nothing.
TEST_F(WindowsFaultTest, AWindowThatOutlivesItsManagerAsksNothingOfIt) {
    const Platform::ObjectPtr<PopA> popUp = &Get<PopA>();
    // Detached first, so that it does not go down with the manager's tree, and then kept across
    // the unload.
    popUp->transform()->SetParent(nullptr);
    Platform::Object::DontDestroyOnLoad(popUp->gameObject());
    WindowsTestApp::Unload();
    Step();
    ASSERT_TRUE(popUp);
    popUp->Show();
    popUp->Hide();
    popUp->closeButton->onClick().Invoke();
    Step();
    EXPECT_FALSE(popUp->IsShown());
}

class SafeAreaTest : public WindowsTest {
protected:
    RootCanvas& WindowCanvas() { return *dynamic_cast<RootCanvas*>(manager().GetRootCanvas(CanvasType::Window)); }
    Platform::RectTransform& SafeArea() { return *WindowCanvas().safeAreaRect; }
    // Leaves the start to the test, which has to set a safe area before it.
    bool StartAtSetUp() override { return false; }
};

TEST_F(SafeAreaTest, TheSafeAreaSetsTheWindowAreasAnchorsOnlyFromFiniteValuesAndAPixelSize) {
    // Applied at the start.
    Platform::Screen::SetSafeArea(Rect(0, 96, 1080, 1728));
    Start();
    // Each anchor is the area's edge over the screen size: 96 / 1920 = 0.05 and (96 + 1728) / 1920
    // = 0.95.
    EXPECT_EQ(SafeArea().anchorMin(), Vector2(0, 0.05f));
    EXPECT_EQ(SafeArea().anchorMax(), Vector2(1, 0.95f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector2 screen;
        Rect area;
        Vector2 min, max;
    };
    const Case kept{"", {}, {}, {0, 0.05f}, {1, 0.95f}};
    for (const Case& c : {
             // 100 / 1000 and 200 / 2000 give 0.1; (100 + 800) / 1000 and (200 + 1600) / 2000 give
             // 0.9.
             Case{"finite", {1000, 2000}, Rect(100, 200, 800, 1600), {0.1f, 0.1f}, {0.9f, 0.9f}},
             Case{"NaN", {1000, 2000}, Rect(nan, 0, 800, 1600), kept.min, kept.max},
             Case{"infinite", {1000, 2000}, Rect(0, 0, inf, 1600), kept.min, kept.max},
             Case{"no pixel width", {0, 2000}, Rect(0, 0, 800, 1600), kept.min, kept.max},
             Case{"no pixel size", {0, 0}, Rect(0, 0, 0, 0), kept.min, kept.max},
         }) {
        SCOPED_TRACE(c.what);
        // Puts back the anchors to keep, so that a case that must change nothing does not start
        // from the result of the one before.
        SafeArea().SetAnchors(kept.min, kept.max);
        Platform::Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Platform::Screen::SetSafeArea(c.area);
        // Each time the root canvas becomes active.
        WindowCanvas().gameObject()->SetActive(false);
        WindowCanvas().gameObject()->SetActive(true);
        EXPECT_TRUE(std::isfinite(SafeArea().anchorMin().x) && std::isfinite(SafeArea().anchorMax().y));
        EXPECT_EQ(SafeArea().anchorMin(), c.min);
        EXPECT_EQ(SafeArea().anchorMax(), c.max);
    }
}

}  // namespace
}  // namespace WindowsTesting
