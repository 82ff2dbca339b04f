/*
 * Exercises module start-up: composites that start their parts in turn, log switches, a
 * placeholder module and a listener that waits for the application. The fake modules write to the
 * journal shared through Script, and the tests compare it with the expected order of calls. For a
 * composite, SetUp collects the parts and Init then starts them, so the two calls must come in
 * that order.
 */
#include "core/app/Module.h"

#include "AppTestSupport.h"
#include "support/PromiseExpectations.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

namespace AppTesting {
namespace {

using Strings = std::vector<std::string>;

class Part : public BehaviourModule {
public:
    // Read when the start promise is requested, so a test has to set it before Init.
    bool fail = false;

protected:
    IPromise<> GetInitPromise() override {
        // Written before the promise is made, so a part that fails still leaves its "start" line.
        Script::Get().journal.push_back("start " + name());
        return fail ? Promise<>::Rejected(Failure("part failed")) : Promise<>::Resolved();
    }
};

class Assembly : public CompositeModule {
protected:
    void OnSubModuleInitialized(IModule* subModule) override {
        // The cast result is used unchecked, so only Part modules may sit below an Assembly.
        Script::Get().journal.push_back("initialized " + dynamic_cast<Part*>(subModule)->name());
    }
};

TEST_F(AppTest, ACompositeStartsItsPartsInTurnSkipsAFailedOneAndStillStarts) {
    Create();
    auto* root = Platform::GameObject::Create("Assembly");
    auto* composite = root->AddComponent<Assembly>();
    std::vector<Part*> parts;
    for (const char* name : {"one", "two", "three"}) {
        parts.push_back(Platform::GameObject::Create(name, root->transform())->AddComponent<Part>());
    }
    parts[1]->fail = true;
    // The fourth part sits on a switched-off object, so the composite neither lists nor starts it
    // and the counts below stay at 3.
    Platform::GameObject::Create("off", root->transform())->AddComponent<Part>()->gameObject()->SetActive(false);

    composite->SetUp(TestApp::Main());
    ASSERT_EQ(composite->SubModules().size(), 3u);
    EXPECT_EQ(composite->GetSubmodule<Part>(), parts[0]);
    EXPECT_EQ(composite->GetSubmodules<Part>().size(), 3u);
    // SetUp has only collected the parts; none of them has started yet.
    EXPECT_FALSE(parts[0]->Initialized());
    const auto started = composite->Init();
    EXPECT_RESOLVED(started);
    // Part two has a "start" line but no "initialized" line, and part three still starts after
    // that failure.
    EXPECT_EQ(journal(), (Strings{"start one", "initialized one", "start two", "start three", "initialized three"}));
    // Initialized: the start has resolved; a rejected one never counts.
    EXPECT_TRUE(parts[0]->Initialized());
    EXPECT_FALSE(parts[1]->Initialized());
    EXPECT_TRUE(composite->Initialized());
}

TEST_F(AppTest, ACompositeAfterAnotherModuleOfItsObjectTakesThatOneAsAPartAndNotItself) {
    Create();
    auto* root = Platform::GameObject::Create("Assembly");
    auto* first = root->AddComponent<Part>();
    auto* composite = root->AddComponent<Assembly>();
    composite->SetUp(TestApp::Main());
    // The composite is itself a module on this object, so its search has to leave it out or it
    // would become its own part.
    EXPECT_EQ(composite->SubModules(), std::vector<IModule*>{first});
    EXPECT_RESOLVED(composite->Init());
    // "Assembly" here is the Part speaking: both components share one object, and name() gives the
    // name of that object.
    EXPECT_EQ(journal(), (Strings{"start Assembly", "initialized Assembly"}));
}

class Chatty : public Module {
public:
    Chatty(bool enableDebugLog, ModuleConfigLink config) : Module(std::move(config)), enableDebugLog_(enableDebugLog) {}
    bool EnableDebugLog() const override { return enableDebugLog_; }

private:
    bool enableDebugLog_;
};

TEST_F(AppTest, ModuleLogLinesFollowTheConfigurationAssetOverTheClass) {
    const auto asset = [](bool enabled) {
        // The flag is captured by value because the factory runs later, when the argument of the
        // outer lambda is gone.
        return [enabled] {
            auto config = std::make_unique<ModuleConfig>();
            config->enableDebugLog = enabled;
            return std::unique_ptr<Platform::Object>(std::move(config));
        };
    };
    const auto on = Platform::Resources::Register("Configs/On", asset(true));
    const auto off = Platform::Resources::Register("Configs/Off", asset(false));
    struct Case {
        bool enableDebugLog;
        const char* config;
        bool writes;
    };
    // The asset decides when it can be loaded; with "null" or an unregistered path the answer of
    // the class counts. So true with "Configs/Off" writes nothing, while true with
    // "Configs/Missing" writes all three lines.
    for (const Case c : {Case{false, "null", false}, Case{true, "null", true}, Case{false, "Configs/On", true},
                         Case{true, "Configs/Off", false}, Case{true, "Configs/Missing", true}}) {
        // The count below must cover the lines of this case alone.
        log().Clear();
        const Chatty chatty(c.enableDebugLog, ModuleConfigLink(c.config));
        chatty.Log("info");
        chatty.LogWarning("warning");
        chatty.LogError("error");
        EXPECT_EQ(log().Entries().size(), c.writes ? 3u : 0u) << c.config << " " << c.enableDebugLog;
    }
    Platform::Resources::Unregister(on);
    Platform::Resources::Unregister(off);
}

TEST_F(AppTest, ADummyModuleSaysItIsNotImplementedAndStarts) {
    DummyModule dummy;
    EXPECT_RESOLVED(dummy.Init());
    EXPECT_TRUE(log().Contains(Platform::LogType::Warning, "Module DummyModule not implemented!"));
    log().Clear();
    EXPECT_RESOLVED(dummy.InitModule());
    // The warning comes from Init; calling InitModule directly afterwards adds no line.
    EXPECT_EQ(log().Entries().size(), 0u);
}

class Listener : public AppListener {
protected:
    void OnAppInitialized() override { Script::Get().journal.push_back("listener"); }
};

TEST_F(AppTest, AnAppListenerRunsItsHookOnceTheApplicationIsReady) {
    auto start = Promise<>::Create();
    // The unresolved promise holds back the start of First, so the application cannot become ready
    // until the test resolves it.
    Script::Get().pendingStarts["First"] = start;
    factory.Add<First, IFirst>();
    Create();
    Platform::GameObject::Create("Listener")->AddComponent<Listener>();
    Frame();
    EXPECT_EQ(Journal("listener"), Strings{});
    start.Resolve();
    // One entry with empty text: the hook ran once and wrote nothing after the word "listener".
    EXPECT_EQ(Journal("listener"), Strings{""});
}

}  // namespace
}  // namespace AppTesting
