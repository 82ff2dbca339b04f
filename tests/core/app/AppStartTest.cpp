/*
 * Creates applications from hand-made factories of scripted modules and checks in which order
 * modules are set up, started, initialized and unloaded. Script decides which step of which module
 * waits or fails, and the modules write each step to a journal that Journal reads back by prefix.
 * Create returns the ready promise, so a test either finds it settled at once or holds a start
 * open and resolves it later. Failures of single modules are expected in the log while the
 * application still becomes ready. Script settings have to be in place before Create, since
 * modules may start within that call.
 */
#include "AppTestSupport.h"

#include "support/PromiseExpectations.h"

#include <gtest/gtest.h>

namespace AppTesting {
namespace {

using Strings = std::vector<std::string>;

TEST_F(AppTest, ModulesStartAfterTheirDependenciesAndSharedOnesAreMadeOnce) {
    // The factory lists Base last, yet it starts first. Setup goes depth first from Top through
    // Left to Base and then to Right, while starts run the other way round, each module after what
    // it depends on.
    factory.Add<Top, ITop>().Add<Left, ILeft>().Add<Right, IRight>().Add<Base, IBase>();
    const auto ready = Create();
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    // Base appears once in each journal although its own slot comes up again after it was made as
    // a dependency.
    EXPECT_EQ(Journal("setup "), (Strings{"Top", "Left", "Base", "Right"}));
    EXPECT_EQ(Journal("start "), (Strings{"Base", "Left", "Right", "Top"}));
    EXPECT_EQ(Journal("init "), (Strings{"Base", "Left", "Right", "Top"}));
    EXPECT_EQ(TestApp::Main().Modules().size(), 4u);
    EXPECT_EQ(TestApp::Main().onInitCalls, 1);
    EXPECT_EQ(Lines(), Strings{});
}

TEST_F(AppTest, ASlotWhoseModuleWasMadeAsADependencyWaitsForItsStart) {
    // Holding Base's start open leaves Left waiting, so the state between setup and start can be
    // inspected.
    auto baseStart = Promise<>::Create();
    Script::Get().pendingStarts["Base"] = baseStart;
    factory.Add<Left, ILeft>().Add<Base, IBase>();
    const auto ready = Create();
    auto& app = TestApp::Main();
    ASSERT_EQ(app.Modules().size(), 2u);
    auto* base = app.GetModule<IBase>();
    EXPECT_EQ(app.GetModule<IBase>(*factory.GetModuleLinks()[1]), base);
    // Link 1 is Base, which was already made for Left. Asking for it again gives a promise that
    // follows the start in progress and sets up no second Base, as the setup journal shows.
    const auto again = app.CreateModule(factory.GetModuleLinks()[1]);
    EXPECT_PENDING(again);
    EXPECT_PENDING(ready);
    EXPECT_EQ(Journal("setup "), (Strings{"Left", "Base"}));

    baseStart.Resolve();
    EXPECT_RESOLVED(again);
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(app.Modules().size(), 2u);
    EXPECT_EQ(Journal("start "), (Strings{"Base", "Left"}));
}

TEST_F(AppTest, ATwoModuleCycleIsReportedOnceAndBothStart) {
    factory.Add<CycleA, ICycleA>().Add<CycleB, ICycleB>();
    EXPECT_RESOLVED(Create());
    EXPECT_EQ(Lines(), Strings{"Error: Circular dependency detected: CycleA and CycleB depend on each other"});
    // The cycle is cut where it closes. CycleA is taken up first and leads to CycleB, which cannot
    // wait for CycleA in turn, so CycleB starts first.
    EXPECT_EQ(Journal("start "), (Strings{"CycleB", "CycleA"}));
}

TEST_F(AppTest, AThreeModuleCycleIsReportedAndEveryModuleStarts) {
    factory.Add<RingA, IRingA>().Add<RingB, IRingB>().Add<RingC, IRingC>();
    EXPECT_RESOLVED(Create());
    // The line names the two ends of the closing link, RingA and RingC, and leaves RingB out. The
    // starts then unwind from RingC back to RingA.
    EXPECT_EQ(Lines(), Strings{"Error: Circular dependency detected: RingA and RingC depend on each other"});
    EXPECT_EQ(Journal("start "), (Strings{"RingC", "RingB", "RingA"}));
}

TEST_F(AppTest, ADependencyThatCannotBeMadeIsReportedAndTheDependentStarts) {
    factory.Add<NeedsUnbuildable, INeedsUnbuildable>().Add<Unbuildable, IUnbuildable>();
    EXPECT_RESOLVED(Create());
    const std::string made = "Cannot create module of type <b>Unbuildable</b> that implements <b>IUnbuildable</b>.";
    const std::string dependency = "Interface: IUnbuildable, Implementation: Unbuildable";
    const std::string dependent = "Interface: INeedsUnbuildable, Implementation: NeedsUnbuildable";
    // Unbuildable is tried twice, once as a dependency and once for its own slot. Each try logs
    // its own log line and exception, but the error between them differs: an unresolved dependency
    // in the first, a skipped module in the second.
    EXPECT_EQ(Lines(), (Strings{
                           "Log: Cannot create module of type < b >Unbuildable</ b > that implements < b >IUnbuildable"
                           "</ b >.",
                           "Exception: " + made,
                           "Error: Cannot resolve dependency " + dependency + " for module " + dependent,
                           "Log: Cannot create module of type < b >Unbuildable</ b > that implements < b >IUnbuildable"
                           "</ b >.",
                           "Error: Cannot initialize module " + dependency + ". Exception was thrown. Skipping...",
                           "Exception: " + made,
                       }));
    EXPECT_EQ(Journal("start "), Strings{"NeedsUnbuildable"});
    // The underlying cause is looked up in the engine log, whereas the lines above come from the
    // application's logger and carry only the general message.
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception,
                               "InvalidOperationException: No parameterless constructor defined for type Unbuildable"));
}

TEST_F(AppTest, ADependencyWithoutALinkIsReportedAndTheDependentStarts) {
    factory.Add<NeedsMissing, INeedsMissing>();
    EXPECT_RESOLVED(Create());
    // The missing interface is reported twice, as a warning about the link and as a log line
    // naming the module that asked for it. Neither stops that module.
    EXPECT_TRUE(logger.Has("Warning: Core Link of type IThird not found"));
    EXPECT_TRUE(
        logger.Has("Log: Cannot resolve dependency for module: Interface: INeedsMissing, Implementation: "
                   "NeedsMissing. Cannot find dependency!"));
    EXPECT_EQ(Journal("start "), Strings{"NeedsMissing"});
}

// Each way a start can fail: the module is listed, its creation is rejected with the lines of a failed start,
// and the application is ready all the same.
struct FailedStart {
    const char* name;
    // Points to one of the name sets in Script, so a single test body can switch on any kind of
    // failure by adding "First" to the chosen set.
    std::set<std::string> Script::*how;
    std::string error;
    // True only where the failure comes after the start, so that the module's init entry is
    // already in the journal.
    bool onInitRan;
};

// GoogleTest finds this function by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailedStart& failed, std::ostream* os) { *os << failed.name; }

class AppFailedStartTest : public AppTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(AppFailedStartTest, CountsAsAFailedStart) {
    const auto& param = GetParam();
    (Script::Get().*param.how).insert("First");
    factory.Add<First, IFirst>().Add<Second, ISecond>();
    const auto ready = Create();
    EXPECT_RESOLVED(ready);
    auto& app = TestApp::Main();
    // A failed start does not take the module off the list. It can still be looked up.
    EXPECT_NE(app.GetModule<IFirst>(), nullptr);
    // Asking again repeats the rejection. The log is compared only after this call, so an extra
    // line written by the second request would break the match.
    const auto created = app.CreateModule(factory.GetModuleLinks()[0]);
    EXPECT_REJECTED(created);
    const std::string text = "Interface: IFirst, Implementation: First";
    EXPECT_EQ(Lines(), (Strings{
                           "Exception: " + param.error,
                           "Error: Cannot resolve dependencies for module " + text,
                           "Error: Cannot initialize module " + text + ". Exception was thrown. Skipping...",
                           "Exception: " + param.error,
                       }));
    // Compares two truth values: the journal must read First, Second exactly when onInitRan is
    // set. In the other cases it only has to differ from that list.
    EXPECT_EQ(Journal("init ") == (Strings{"First", "Second"}), param.onInitRan);
    // Second comes after First in the factory, so its start shows that a failure does not stop the
    // modules that follow.
    EXPECT_EQ(Journal("start ").back(), "Second");
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, AppFailedStartTest,
                         ::testing::Values(FailedStart{"Rejected", &Script::failStart, "failed First", false},
                                           FailedStart{"ThrownByStart", &Script::throwInStart, "start of First", false},
                                           FailedStart{"ThrownBySetUp", &Script::throwInSetUp, "setup of First", false},
                                           FailedStart{"ThrownByGetDependencies", &Script::throwInGetDependencies,
                                                       "dependencies of First", false},
                                           FailedStart{"ThrownByOnInit", &Script::throwInOnInit, "init of First",
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, AnOnInitThatThrowsAfterALateStartIsLoggedAndTheModuleCountsAsStarted) {
    auto start = Promise<>::Create();
    Script::Get().pendingStarts["First"] = start;
    Script::Get().throwInOnInit.insert("First");
    factory.Add<First, IFirst>();
    const auto ready = Create();
    // OnInit throws from within this call, after Create has returned. Unlike the ThrownByOnInit
    // case above, where the start is over during Create, the failure no longer counts against the
    // module and appears only in the engine log.
    start.Resolve();
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(Lines(), Strings{});
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, "InvalidOperationException: init of First"));
}

TEST_F(AppTest, AModuleWhoseExistingDependencyFailedStillStartsAndHoldsNothingBack) {
    Script::Get().failStart.insert("First");
    // First is listed first, so it has already failed when NeedsFirst asks for it. The error is
    // logged for the direct dependent, and NeedsNeedsFirst follows as usual.
    factory.Add<First, IFirst>().Add<NeedsFirst, INeedsFirst>().Add<NeedsNeedsFirst, INeedsNeedsFirst>();
    EXPECT_RESOLVED(Create());
    EXPECT_EQ(Journal("init "), (Strings{"NeedsFirst", "NeedsNeedsFirst"}));
    EXPECT_TRUE(
        logger.Has("Error: Cannot resolve dependency Interface: IFirst, Implementation: First for module "
                   "Interface: INeedsFirst, Implementation: NeedsFirst"));
}

TEST_F(AppTest, ProgressIsTheMeanOfTheSettledStartsBeforeEachOne) {
    std::vector<Promise<>> starts;
    for (const char* name : {"First", "Second", "Third", "Fourth"}) {
        starts.push_back(Promise<>::Create());
        Script::Get().pendingStarts[name] = starts.back();
    }
    factory.Add<First, IFirst>().Add<Second, ISecond>().Add<Third, IThird>().Add<Fourth, IFourth>();
    std::vector<float> progress;
    App<>::InitPromise().Progress([&](float value) { progress.push_back(value); });
    const auto ready = Create();
    // The starts settle out of order, third, first, fourth and then second, and one of them is
    // rejected. The reported values are still 0, 1/4, 2/4 and 3/4, and completion is told by the
    // resolved promise, not by a value of 1.
    starts[2].Resolve();
    starts[0].Reject(Failure("late"));
    starts[3].Resolve();
    EXPECT_PENDING(ready);
    starts[1].Resolve();
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(progress, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
}

TEST_F(AppTest, ReadyHandlersRunInTheOrderTheyWereRegistered) {
    Strings order;
    App<>::InitPromise().Done([&] { order.push_back("before create"); });
    App<>::WaitForState(AppState::ModulesInitialized, [&] { order.push_back("waiting action"); });
    // The exception must not keep the next waiting action from running. It goes to the engine log
    // instead.
    App<>::WaitForState(AppState::ModulesInitialized, [] { throw Platform::InvalidOperationException("boom"); });
    App<>::WaitForState(AppState::ModulesInitialized, [&] { order.push_back("after the throwing one"); });
    // Called during Create while First is being set up, so this handler joins the ready promise
    // after "before create" but ahead of those added to the promise Create returns.
    Script::Get().onSetUp = [&](const std::string&) {
        App<>::InitPromise().Done([&] { order.push_back("window hook"); });
    };
    auto start = Promise<>::Create();
    Script::Get().pendingStarts["First"] = start;
    factory.Add<First, IFirst>();
    Create().Done([&] { order.push_back("boot event"); });
    App<>::InitPromise().Done([&] { order.push_back("after create"); });
    // With First's start still open the application rests one state short of ready, so none of the
    // handlers has run yet.
    EXPECT_EQ(App<>::State(), AppState::CoreModulesInitialized);
    start.Resolve();
    // The waiting actions were registered before Create, yet they run after the handler added
    // during setup. They keep their own order among themselves, and the boot event follows them.
    EXPECT_EQ(order, (Strings{"before create", "window hook", "waiting action", "after the throwing one", "boot event",
                              "after create"}));
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, "InvalidOperationException: boom"));
    // Once the application is ready, new handlers and waiting actions run at once. That includes a
    // wait for CoreModulesInitialized, a state already passed.
    App<>::InitPromise().Done([&] { order.push_back("late"); });
    App<>::WaitForState(AppState::CoreModulesInitialized, [&] { order.push_back("late action"); });
    EXPECT_EQ(order.back(), "late action");
}

// What becomes ready may be ended at once, from the ready promise's handlers or an action waiting for the state, while
// the start that made it ready is still being reported.
TEST_F(AppTest, TheApplicationMayBeUnloadedOrRestartedWhileItBecomesReady) {
    struct Case {
        const char* name;
        bool restart;
        bool fromWaitingAction;
    };
    for (const Case& c : {Case{"ready handler unloads", false, false}, Case{"ready handler restarts", true, false},
                          Case{"waiting action unloads", false, true}}) {
        SCOPED_TRACE(c.name);
        // All the cases share one fixture, so the application statics and the script have to be
        // cleared by hand before each pass.
        App<>::ResetStatics();
        Script::Get() = {};
        auto start = Promise<>::Create();
        Script::Get().pendingStarts["First"] = start;
        TestFactory modules;
        modules.Add<First, IFirst>();
        int ended = 0;
        // The restart choice is copied into the closure, while the factory and the counter are
        // captured by reference and have to outlive the calls below.
        auto end = [&, restart = c.restart] {
            TestApp::Unload();
            // The start promise is resolved by the time this runs, so the new application becomes
            // ready inside the handler. Its own ready promise does not carry the handler, which is
            // why ended stays at 1.
            if (restart) TestApp::Create(nullptr, logger, modules, true);
            ++ended;
        };
        if (c.fromWaitingAction) {
            App<>::WaitForState(AppState::ModulesInitialized, end);
        } else {
            App<>::InitPromise().Done(end);
        }
        TestApp::Create(nullptr, logger, modules, true);
        start.Resolve();
        EXPECT_EQ(ended, 1);
        // Only the restarting case leaves an application behind, so both checks compare with the
        // same flag.
        EXPECT_EQ(App<>::Core() != nullptr, c.restart);
        EXPECT_EQ(App<>::Initialized(), c.restart);
    }
}

TEST_F(AppTest, WithoutLinksTheApplicationIsReadyDuringCreate) {
    const auto ready = Create();
    EXPECT_RESOLVED(ready);
    EXPECT_TRUE(App<>::Initialized());
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    // Even an empty factory gets one warning for each of these four core services, in this order,
    // and none of them prevents readiness.
    EXPECT_EQ(logger.lines, (Strings{"Warning: Core Link of type ITimer not found",
                                     "Warning: Core Link of type ISerializator not found",
                                     "Warning: Core Link of type IServerTime not found",
                                     "Warning: Core Link of type ILocalizationManager not found"}));
}

TEST_F(AppTest, ASecondCreateAnswersTheSameReadyPromiseAndMakesNothing) {
    factory.Add<First, IFirst>();
    const auto ready = Create();
    RecordingLogger other;
    TestFactory otherFactory;
    otherFactory.Add<Second, ISecond>();
    const auto again = TestApp::Create(nullptr, other, otherFactory, false);
    // Equal ids show that both promises are the same one. The second logger and factory are
    // ignored, so Second never appears in the setup journal.
    EXPECT_EQ(again.Id(), ready.Id());
    EXPECT_EQ(TestApp::Main().Init(nullptr, other, otherFactory, false).Id(), ready.Id());
    EXPECT_EQ(Journal("setup "), Strings{"First"});
}

TEST_F(AppTest, DebugModeWritesTheTryingAndInitializedLines) {
    factory.Add<First, IFirst>();
    Create(true);
    // First's start settles within the call, and its "initialized" line is written ahead of the
    // "Trying" line.
    EXPECT_EQ(Lines(), (Strings{"Log: First initialized",
                                "Log: Trying to initialize Interface: IFirst, Implementation: First"}));
}

TEST_F(AppTest, CachedGettersReportAMissingModuleUntilOneIsCreated) {
    Create();
    auto& app = TestApp::Main();
    // Passed by reference: a failed lookup leaves it null and logs the error each time, a
    // successful one stores the module in it.
    IFirst* cache = nullptr;
    EXPECT_EQ(app.GetCachedModule(cache), nullptr);
    EXPECT_EQ(app.GetCachedModule(cache), nullptr);
    const std::string missing =
        "Error: Cannot get module <b>IFirst</b>! Not ready yet. Consider adding a dependency to calling module";
    EXPECT_EQ(Lines(), (Strings{missing, missing}));

    auto start = Promise<>::Create();
    Script::Get().pendingStarts["First"] = start;
    const ModuleLink link = ModuleLink::Create<IFirst>(ModuleRegistry::Class<First>());
    // The promise is not awaited and First's start stays open, yet the lookup below already finds
    // the module. Being listed is enough, being started is not required.
    app.CreateModule(&link);
    IFirst* found = app.GetCachedModule(cache);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(cache, found);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AppTest, ALinkFindsTheModuleOfTheCurrentRunOnly) {
    factory.Add<First, IFirst>();
    Create();
    const ModuleLink& link = *factory.GetModuleLinks()[0];
    IFirst* first = link.GetModule<IFirst>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, TestApp::Main().GetModule<IFirst>());
    TestApp::Unload();
    // The link itself outlives the application, but it must not hand out a module of the run that
    // ended.
    EXPECT_EQ(link.GetModule<IFirst>(), nullptr);
    Create();
    EXPECT_EQ(link.GetModule<IFirst>(), TestApp::Main().GetModule<IFirst>());
}

TEST_F(AppTest, CreatingFromAMissingLinkIsRejected) {
    Create();
    const auto created = TestApp::Main().CreateModule(nullptr);
    EXPECT_REJECTED(created);
    created.Catch([](const std::exception_ptr& e) { EXPECT_EQ(TestSupport::MessageOf(e), "Module not found!"); });
    // A link without an interface or implementation is refused just like a null pointer.
    const ModuleLink absent;
    EXPECT_REJECTED(TestApp::Main().CreateModule(&absent));
}

TEST_F(AppTest, UnloadUnloadsEveryModuleInOrderAndLeavesAPendingReadyPromise) {
    factory.Add<Top, ITop>().Add<Left, ILeft>().Add<Right, IRight>().Add<Base, IBase>();
    Create();
    EXPECT_NE(App<>::Core(), nullptr);
    TestApp::Unload();
    // Modules are unloaded in the order they were set up, not in reverse, so Top goes before the
    // modules it depends on.
    EXPECT_EQ(Journal("unload "), (Strings{"Top", "Left", "Base", "Right"}));
    EXPECT_EQ(App<>::Core(), nullptr);
    EXPECT_PENDING(App<>::InitPromise());
    // The state is not set back by Unload, although the ready promise is pending again. The state
    // alone therefore does not tell whether an application exists.
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    try {
        TestApp::Main();
        // Reached only if Main returns without throwing. FAIL then also leaves the test at once.
        FAIL() << "Main after Unload";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "TestApp is not created. Call TestApp.Create() first!");
    }
    // Empties the journal, so the four setup entries counted below belong to the second run alone.
    Script::Get() = {};
    EXPECT_RESOLVED(Create());
    EXPECT_EQ(Journal("setup ").size(), 4u);
}

}  // namespace
}  // namespace AppTesting
