/*
 * Checks the state a windows manager reaches when its application starts: the order of the hooks,
 * the placement of windows, and what happens when templates or hooks fail. The fixtures vary that
 * start by overriding virtual methods of the support fixture, which supply the window templates
 * and the manager's tree. Results are read from the shared journal, the recorded log and the
 * manager's lookups. The lookups need a started application, so a fixture that turns off the
 * automatic start must call Start in the test first.
 */
#include "WindowsTestSupport.h"

#include "platform/engine/ui/CanvasScaler.h"
#include "support/PromiseExpectations.h"

namespace WindowsTesting {
namespace {

using Platform::LogType;
using Platform::Vector2;

class RecordingTopBar : public TopBar {
protected:
    void OnInit() override { Journal::Get().lines.push_back("TopBar.OnInit"); }
};

class WindowsStartTest : public WindowsTest {
protected:
    // The bar is built as a child of the manager's template, so its OnInit runs within the start
    // and its line ends up in startJournal.
    void ConfigureManager(WindowsManager& manager) override {
        auto* bar = GameObject::Create("RecordingBar", manager.transform());
        bar->AddComponent<Platform::Canvas>();
        bar->AddComponent<RecordingTopBar>();
        manager.topBarObject = bar;
    }
    using GameObject = Platform::GameObject;
};

TEST_F(WindowsStartTest, EveryWindowIsInitialisedInPathOrderAndHearsOfTheReadyApplicationAfterTheTopBar) {
    // Template names equal class names here, so this is also the path order: PopAPlus falls
    // between PopA and PopB. RegisterTemplates adds them in another order, FullA first, so
    // initialising by registration order would fail the comparison.
    const Strings classes = {"ArgsPop", "AskBool", "AskText", "FullA",    "FullB", "FullC", "HudPop",
                             "KeptPop", "NoClose", "PopA",    "PopAPlus", "PopB",  "PopD"};
    Strings expected;
    // The whole list is compared, 13 Init lines, one for the bar and 13 AppInitialized lines, so
    // an extra hook call among these 27 entries fails as well.
    for (const auto& name : classes) expected.push_back(name + ".Init");
    expected.push_back("TopBar.OnInit");
    for (const auto& name : classes) expected.push_back(name + ".AppInitialized");
    EXPECT_EQ(startJournal, expected);
    EXPECT_EQ(log().Count(LogType::Error) + log().Count(LogType::Warning), 0u);
}

TEST_F(WindowsStartTest, WindowsArePlacedHiddenUnderTheirCanvasesAndFoundByTheirExactClass) {
    auto* hud = dynamic_cast<RootCanvas*>(manager().GetRootCanvas(CanvasType::HUD));
    EXPECT_EQ(Get<HudPop>().transform()->parent(), hud->RectTransform());
    EXPECT_EQ(Get<PopA>().transform()->parent(), WindowArea());
    EXPECT_EQ(WindowArea()->name(), "SafeArea");

    // A full-screen window fills the window area, a pop-up keeps its template's place.
    EXPECT_EQ(Get<FullA>().RectTransform()->sizeDelta(), Vector2());
    EXPECT_EQ(Get<FullA>().RectTransform()->anchoredPosition(), Vector2());
    // With anchors at opposite corners, a zero sizeDelta means the same size as the parent, so the
    // widths must agree.
    EXPECT_EQ(Get<FullA>().RectTransform()->rect().width, hud->RectTransform()->rect().width);
    EXPECT_EQ(Get<PopA>().RectTransform()->sizeDelta(), Vector2(600, 400));

    EXPECT_FALSE(Get<PopA>().gameObject()->activeSelf());
    EXPECT_FALSE(Get<PopA>().IsShown());
    EXPECT_EQ(Stack(), Strings{});

    // Each class has its own instance, whatever it derives from.
    EXPECT_EQ(Get<PopA>().ClassName(), "PopA");
    EXPECT_EQ(Get<PopAPlus>().ClassName(), "PopAPlus");
    // Both sides are compared as PopA pointers, which proves that looking up PopA does not answer
    // the derived PopAPlus instance.
    EXPECT_NE(static_cast<PopA*>(&Get<PopAPlus>()), &Get<PopA>());
    EXPECT_EQ(Get<PopA>().name(), "PopA");
}

TEST_F(WindowsStartTest, AKeptAliveWindowOnlyHasItsCanvasDisabledWhileHidden) {
    KeptPop& kept = Get<KeptPop>();
    EXPECT_TRUE(kept.gameObject()->activeSelf());
    EXPECT_FALSE(kept.GetCanvas()->enabled());
    manager().Show<KeptPop>();
    // The canvas must be enabled as soon as Show returns, before a frame has run; the game object
    // stays active throughout.
    EXPECT_TRUE(kept.GetCanvas()->enabled());
    Step(kAnimationFrames + 1);
    kept.Hide();
    Step(kAnimationFrames + 1);
    EXPECT_FALSE(kept.IsShown());
    EXPECT_TRUE(kept.gameObject()->activeSelf());
    EXPECT_FALSE(kept.GetCanvas()->enabled());
}

class FaultyStartTest : public WindowsTest {
protected:
    // The base templates come first, then a second PopA template whose 300 x 300 size differs from
    // the usual 600 x 400, so the size of the surviving window tells which template was used.
    // SetUp clears the journal before calling this, so the throwing hooks named here are still in
    // place when the start runs.
    void RegisterTemplates() override {
        WindowsTest::RegisterTemplates();
        RegisterWith<PopA>("PopA2", [](PopA& window) {
            LayOut(window, {});
            window.RectTransform()->SetSizeDelta({300, 300});
        });
        Journal::Get().throwing = {"PopB.Init", "FullA.AppInitialized"};
    }
    // The test starts the application itself, which lets it wait for ModulesInitialized before the
    // start and check the ready promise.
    bool StartAtSetUp() override { return false; }
};

TEST_F(FaultyStartTest, BadTemplatesAndFailingHooksDoNotStopTheStartOrTheReadyChain) {
    bool modulesInitialized = false;
    App<>::WaitForState(AppState::ModulesInitialized, [&] { modulesInitialized = true; });
    EXPECT_RESOLVED(Start());
    EXPECT_TRUE(modulesInitialized);

    // The first template of a class wins.
    EXPECT_EQ(Get<PopA>().RectTransform()->sizeDelta(), Vector2(600, 400));
    EXPECT_TRUE(log().Contains(LogType::Error,
                               "Ignoring window PopA2 of type PopA. Already added! Remove the "
                               "duplicate from Resources/WindowsTest"));
    // A window whose start throws is left out, deactivated.
    const auto entries = log().Entries();
    // The exception and the manager's message must be neighbouring entries, so the first is
    // searched for and the next compared. The two assertions keep the iterators inside the list
    // before they are dereferenced.
    const auto failed = std::find_if(entries.begin(), entries.end(), [](const Platform::LogEntry& entry) {
        return entry.type == LogType::Exception && entry.message.find("PopB.Init failed") != std::string::npos;
    });
    ASSERT_NE(failed, entries.end());
    ASSERT_NE(failed + 1, entries.end());
    EXPECT_EQ((failed + 1)->message, "Window <b>PopB</b> not initialized! Exception was thrown. Ignoring...");
    // GetWindow is called directly because Get would dereference the null answer. This lookup also
    // writes the error that the next check expects, so it has to come first.
    EXPECT_EQ(manager().GetWindow<PopB>(), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error,
                               "Error trying to get window of type PopB. Not found! Put window prefab "
                               "with script PopB attached to it inside Resources/WindowsTest"));
    // The argument makes the search include inactive objects; the failed window still exists,
    // although the manager does not know it.
    const auto popBs = Platform::Object::FindObjectsOfType<PopB>(true);
    ASSERT_EQ(popBs.size(), 1u);
    EXPECT_FALSE(popBs.front()->gameObject()->activeSelf());

    // One window's failing ready hook is logged and the next windows still hear of it.
    EXPECT_TRUE(log().Contains(LogType::Exception, "InvalidOperationException: FullA.AppInitialized failed"));
    // FullB follows the failing FullA in path order and PopD is the last of all, so these two
    // entries show that the chain ran on to its end.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "FullB.AppInitialized"), journal().end());
    EXPECT_NE(std::find(journal().begin(), journal().end(), "PopD.AppInitialized"), journal().end());
}

class BareManagerTest : public WindowsTest {
protected:
    // Adds only the manager component, without the canvas tree that BuildWindowsManager would
    // make, so the root canvases are missing at the start.
    WindowsManager& BuildManager(Platform::GameObject& root) override { return *root.AddComponent<WindowsManager>(); }
};

TEST_F(BareManagerTest, AMissingRootCanvasIsMadeOnceWithOneWarning) {
    // The exact list allows one warning per canvas type, although a dozen windows share the Window
    // canvas and only HudPop uses HUD.
    EXPECT_EQ(log().Messages(LogType::Warning), (Strings{"Canvas root of type Window not found. Creating default one",
                                                         "Canvas root of type HUD not found. Creating default one"}));
    auto* window = dynamic_cast<RootCanvas*>(manager().GetRootCanvas(CanvasType::Window));
    EXPECT_EQ(window->gameObject()->name(), "Window");
    EXPECT_EQ(window->gameObject()->transform()->parent(), manager().transform());
    EXPECT_NE(window->GetComponent<Platform::CanvasScaler>(), nullptr);
    EXPECT_EQ(Get<PopA>().transform()->parent(), window->RectTransform());
    manager().Show<PopA>();
    Step(kAnimationFrames + 1);
    // Still the two warnings from the start: showing a window reuses the canvas already made.
    EXPECT_EQ(log().Count(LogType::Warning), 2u);
}

// A made canvas and its windows go with the manager, as the canvases of its template do.
TEST_F(BareManagerTest, TheMadeCanvasesAndTheirWindowsGoWithTheManager) {
    // Both pointers are taken before the unload, because Get and manager() go through the manager
    // that is about to disappear.
    const Platform::ObjectPtr<Window> popUp = &Get<PopA>();
    const Platform::ObjectPtr<RootCanvas> canvas =
        dynamic_cast<RootCanvas*>(manager().GetRootCanvas(CanvasType::Window));
    WindowsTestApp::Unload();
    Step();
    EXPECT_FALSE(popUp);
    EXPECT_FALSE(canvas);
}

}  // namespace
}  // namespace WindowsTesting
