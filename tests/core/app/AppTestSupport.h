#pragma once

// A small application, a factory of plain link lists, a logger that keeps its lines, and module classes whose
// starts a test scripts by class name.

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/Module.h"
#include "core/app/ModuleFactory.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace AppTesting {

using namespace OrvaneFramework;

class TestApp : public App<TestApp> {
public:
    int onInitCalls = 0;

protected:
    void OnInit() override { ++onInitCalls; }
};

using RecordingLogger = TestSupport::RecordingLogger;

using TestFactory = TestSupport::ListModuleFactory;

// What the scripted modules do, by class name; cleared by the fixture.
struct Script {
    std::vector<std::string> journal;
    std::map<std::string, Promise<>> pendingStarts;
    std::set<std::string> failStart, throwInStart, throwInSetUp, throwInOnInit, throwInGetDependencies;
    // Runs in every scripted module's OnSetUp, with the class name.
    std::function<void(const std::string&)> onSetUp;

    static Script& Get() {
        static Script script;
        return script;
    }
};

inline std::exception_ptr Failure(const std::string& what) {
    return Platform::MakeError<Platform::InvalidOperationException>(what);
}

// A plain module that writes "setup X", "start X" and "init X" to the journal and does what the script says.
template <class Self>
class Scripted : public Module {
protected:
    static const std::string& Name() { return Platform::TypeName<Self>(); }
    void OnSetUp(IApp&) override {
        auto& script = Script::Get();
        script.journal.push_back("setup " + Name());
        if (script.onSetUp) script.onSetUp(Name());
        if (script.throwInSetUp.contains(Name())) throw Platform::InvalidOperationException("setup of " + Name());
    }
    std::vector<const ModuleLink*> GetDependencies() override {
        if (Script::Get().throwInGetDependencies.contains(Name())) {
            throw Platform::InvalidOperationException("dependencies of " + Name());
        }
        return Module::GetDependencies();
    }
    IPromise<> GetInitPromise() override {
        auto& script = Script::Get();
        script.journal.push_back("start " + Name());
        if (script.throwInStart.contains(Name())) throw Platform::InvalidOperationException("start of " + Name());
        if (script.failStart.contains(Name())) return Promise<>::Rejected(Failure("failed " + Name()));
        if (const auto it = script.pendingStarts.find(Name()); it != script.pendingStarts.end()) return it->second;
        return Promise<>::Resolved();
    }
    void Unload() override { Script::Get().journal.push_back("unload " + Name()); }
    void OnInit() override {
        auto& script = Script::Get();
        script.journal.push_back("init " + Name());
        if (script.throwInOnInit.contains(Name())) throw Platform::InvalidOperationException("init of " + Name());
    }
};

// Names a scripted module class and its interface; the class body follows as the macro's other arguments.
#define APP_TEST_MODULE(Name, ...)                                \
    class I##Name : public virtual ::OrvaneFramework::IModule {}; \
    class Name : public Scripted<Name>, public virtual I##Name {  \
    public:                                                       \
        __VA_ARGS__                                               \
    };

APP_TEST_MODULE(Base)
APP_TEST_MODULE(Left, using DependsOnModules = ModuleList<IBase>;)
APP_TEST_MODULE(Right, using DependsOnModules = ModuleList<IBase>;)
APP_TEST_MODULE(Top, using DependsOnModules = ModuleList<ILeft, IRight>;)
class ICycleB;
APP_TEST_MODULE(CycleA, using DependsOnModules = ModuleList<ICycleB>;)
APP_TEST_MODULE(CycleB, using DependsOnModules = ModuleList<ICycleA>;)
class IRingB;
class IRingC;
APP_TEST_MODULE(RingA, using DependsOnModules = ModuleList<IRingB>;)
APP_TEST_MODULE(RingB, using DependsOnModules = ModuleList<IRingC>;)
APP_TEST_MODULE(RingC, using DependsOnModules = ModuleList<IRingA>;)
APP_TEST_MODULE(First)
APP_TEST_MODULE(Second)
APP_TEST_MODULE(Third)
APP_TEST_MODULE(Fourth)
APP_TEST_MODULE(NeedsFirst, using DependsOnModules = ModuleList<IFirst>;)
APP_TEST_MODULE(NeedsNeedsFirst, using DependsOnModules = ModuleList<INeedsFirst>;)
// Only a constructor that the factory cannot call.
APP_TEST_MODULE(Unbuildable, explicit Unbuildable(int){})
APP_TEST_MODULE(NeedsUnbuildable, using DependsOnModules = ModuleList<IUnbuildable>;)
APP_TEST_MODULE(NeedsMissing, using DependsOnModules = ModuleList<IThird>;)

// A fresh engine, fresh application statics and an empty script.
class AppTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        App<>::ResetStatics();
        Script::Get() = {};
    }
    void TearDown() override {
        App<>::ResetStatics();
        Script::Get() = {};
        EngineTest::TearDown();
    }

    IPromise<> Create(bool debugMode = false) { return TestApp::Create(nullptr, logger, factory, debugMode); }
    std::vector<std::string>& journal() { return Script::Get().journal; }
    // The journal's entries that begin with the prefix, without it.
    std::vector<std::string> Journal(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& entry : journal()) {
            if (entry.starts_with(prefix)) found.push_back(entry.substr(prefix.size()));
        }
        return found;
    }
    // The logger's lines, without the warnings about core links, which every test manifest here lacks.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : logger.lines) {
            if (!line.starts_with("Warning: Core Link of type")) lines.push_back(line);
        }
        return lines;
    }

    RecordingLogger logger;
    TestFactory factory;
};

}  // namespace AppTesting
