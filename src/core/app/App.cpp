/*
 * Brings the application's modules up in dependency order and publishes how far the start has
 * come. Init creates the core modules, then InitModules creates the rest; both use CreateModule,
 * which lists a module, walks its dependencies and leaves the actual start to StartModule once
 * they have settled. The state, the ready promise and the waiting actions are static, so code can
 * wait on them before an application object exists. A module that fails is logged and counted as
 * settled, so it does not keep the others from becoming ready.
 */
#include "core/app/App.h"

#include "core/app/Module.h"
#include "core/app/Pool.h"
#include "platform/base/Format.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <map>

namespace OrvaneFramework {

namespace {

// Belongs to no single application object. `run` goes up when an application is constructed and
// again when it is destroyed, so a number remembered during one application's life no longer
// matches after it.
struct Statics {
    AppState state = AppState::Loading;
    IApp* core = nullptr;
    Promise<> initPromise = Promise<>::Create();
    std::map<AppState, std::vector<std::function<void()>>> awaitingActions;
    std::vector<void (*)()> appResets;
    std::uint64_t run = 0;
};

// Never destroyed: the ready promise must not go back to its pool after the pools are gone.
Statics& Shared() {
    static auto* const statics = new Statics();
    return *statics;
}

std::string TextOf(const ModuleLink* link) { return link ? link->ToString() : "empty"; }
std::string NameOf(const ModuleClassType* type) { return type ? type->name : std::string(); }
std::string NameOf(const ModuleInterfaceType* type) { return type ? type->name : std::string(); }

}  // namespace

// `promise` is the module's start as its dependents see it, separate from the promise CreateModule
// returns. `module` is the pointer used everywhere; `owned` holds the ownership the factory handed
// over.
struct App<void>::Entry {
    Promise<> promise;
    IModule* module = nullptr;
    ModuleLink link;
    std::unique_ptr<IModule> owned;
};

namespace detail {
void AddAppReset(void (*reset)()) { Shared().appResets.push_back(reset); }
}  // namespace detail

AppState App<void>::State() { return Shared().state; }

IApp* App<void>::Core() { return Shared().core; }

IPromise<> App<void>::InitPromise() { return Shared().initPromise; }

std::uint64_t App<void>::Run() { return Shared().run; }

// Asks the ready promise and not the state. The promise resolves first and the state moves on in a
// reaction to it, so this can be true while State() is still CoreModulesInitialized.
bool App<void>::Initialized() {
    const Promise<>& ready = Shared().initPromise;
    return ready && ready.CurrentState() == PromiseState::Resolved;
}

// Relies on the states comparing in the order they are reached. An action for a state already
// reached runs inside this call, and its exception goes to the caller; a queued one is run, and
// its exception logged, by SetState.
void App<void>::WaitForState(AppState state, std::function<void()> action) {
    if (State() >= state) {
        action();
        return;
    }
    Shared().awaitingActions[state].push_back(std::move(action));
}

void App<void>::SetState(AppState state) {
    auto& shared = Shared();
    shared.state = state;
    const auto it = shared.awaitingActions.find(state);
    if (it == shared.awaitingActions.end()) return;
    // The list leaves the map before anything runs, so an action may queue others or reset the
    // statics without disturbing this loop. The state is already set, so waiting for it from
    // inside an action runs at once.
    const auto actions = std::move(it->second);
    shared.awaitingActions.erase(it);
    for (const auto& action : actions) {
        try {
            action();
        } catch (...) {
            Platform::Debug::LogException(std::current_exception());
        }
    }
}

void App<void>::ResetStatics() {
    auto& shared = Shared();
    // The registered resets run first, while the old state and core can still be read. Their list
    // is kept for the next reset, and `run` is left alone so that old run numbers stay distinct.
    for (const auto reset : shared.appResets) reset();
    shared.state = AppState::Loading;
    shared.core = nullptr;
    shared.initPromise = Promise<>::Create();
    shared.awaitingActions.clear();
}

void App<void>::EndApplication() {
    auto& shared = Shared();
    shared.core = nullptr;
    // A fresh promise makes later callers wait for the next application; those holding the old one
    // keep it. The state and the waiting actions are not touched.
    shared.initPromise = Promise<>::Create();
}

App<void>::App() {
    Shared().core = this;
    Shared().state = AppState::Loading;
    ++Shared().run;
}

App<void>::~App() {
    // A newer application may have taken the place already, and it must not be unset by the older
    // one's end.
    if (Shared().core == this) Shared().core = nullptr;
    ++Shared().run;
}

// Every call that runs code of the modules or of their watchers (hooks, factories, promise settlements, waiting
// actions) may end this application; after each one, `alive` says whether `this` may still be touched. The promises
// of an application that has ended stay as they are.

IPromise<> App<void>::Init(IBoot* boot, ILogger& logger, IModuleFactory& moduleFactory, bool debugMode) {
    // A repeated call ignores its arguments and returns the current ready promise.
    if (initialializingStarted_) return InitPromise();
    boot_ = boot;
    logger_ = &logger;
    moduleFactory_ = &moduleFactory;
    debugMode_ = debugMode;
    initialializingStarted_ = true;
    const std::weak_ptr<int> alive = alive_;
    SetState(AppState::Loading);
    if (alive.expired()) return InitPromise();

    std::vector<IPromise<IModule*>> core;
    for (const ModuleInterfaceType* type :
         {&ModuleRegistry::Interface<ITimer>(), &ModuleRegistry::Interface<ISerializator>(),
          &ModuleRegistry::Interface<IServerTime>(), &ModuleRegistry::Interface<ILocalizationManager>()}) {
        // An interface without a link gives null here, which CreateModule turns into a rejected
        // promise. The continuation below is attached with Always, so a missing or failed core
        // module does not stop the start.
        core.push_back(CreateModule(GetModuleLink(*type)));
        if (alive.expired()) return InitPromise();
    }
    Promise<>::All(core).Always([this, alive] {
        if (alive.expired()) return;
        SetState(AppState::CoreModulesInitialized);
        if (alive.expired()) return;
        InitModules()
            .Then([this, alive] {
                if (alive.expired()) return;
                SetState(AppState::ModulesInitialized);
                if (!alive.expired()) OnInit();
            })
            .Catch([this, alive](const std::exception_ptr& error) {
                if (!alive.expired()) logger_->LogException(error);
            });
    });
    return InitPromise();
}

IPromise<> App<void>::InitModules() {
    const IPromise<> ready = InitPromise();
    // This copy ties the counting below to the promise of this start. Reading the static again
    // later could pick up a replacement made by ResetStatics or EndApplication and settle the
    // wrong one.
    Promise<> producer = Shared().initPromise;
    const std::weak_ptr<int> alive = alive_;
    std::vector<std::pair<const ModuleLink*, IPromise<IModule*>>> started;
    // Creates every module before counting, so the total is fixed before the first settlement is
    // counted. Core modules that appear again among these links are found by CreateModule and not
    // made twice.
    for (const ModuleLink* link : moduleFactory_->GetModuleLinks()) {
        started.emplace_back(link, CreateModule(link));
        if (alive.expired()) return ready;
    }
    // With no modules nothing would ever bring the count to zero, so the promise is resolved here.
    if (started.empty()) {
        producer.Resolve();
        return ready;
    }

    struct Count {
        std::size_t remaining;
        std::vector<float> completion;
    };
    // Shared by the callbacks, which can run long after this function has returned.
    auto count = std::make_shared<Count>(Count{started.size(), std::vector<float>(started.size(), 0.0f)});
    for (std::size_t i = 0; i < started.size(); ++i) {
        if (alive.expired()) return ready;
        const ModuleLink* link = started[i].first;
        if (debugMode_) logger_->Log(Platform::Format("Trying to initialize {0}", TextOf(link)));
        const auto& promise = started[i].second;
        promise.Always([producer, count, i]<class... V>(const V&...) {
            float sum = 0;
            for (const float value : count->completion) sum += value;
            producer.ReportProgress(sum / static_cast<float>(count->completion.size()));
            count->completion[i] = 1;
            // Success and failure both count: of three modules with one failing, `remaining` still
            // goes 3, 2, 1, 0 and the application becomes ready. The state check avoids settling a
            // promise that is settled already.
            if (--count->remaining == 0 && producer.CurrentState() == PromiseState::Pending) producer.Resolve();
        });
        promise.Catch([this, alive, link](const std::exception_ptr& error) {
            if (alive.expired()) return;
            logger_->LogError(
                Platform::Format("Cannot initialize module {0}. Exception was thrown. Skipping...", TextOf(link)));
            logger_->LogException(error);
        });
    }
    return ready;
}

// The returned promise gives the module once its Init has finished. There is one instance for each
// pair of implementation and interface; a second request for the pair waits on the first one's
// entry.
IPromise<IModule*> App<void>::CreateModule(const ModuleLink* moduleLink) {
    if (!moduleLink || moduleLink->IsAbsent()) {
        return Promise<IModule*>::Rejected(Platform::MakeError<Platform::Exception>("Module not found!"));
    }
    auto result = Promise<IModule*>::Create();

    if (Entry* existing = FindEntry(*moduleLink)) {
        IModule* module = existing->module;
        existing->promise.Then([result, module] { result.Resolve(module); })
            .Catch([result](const std::exception_ptr& error) { result.Reject(error); });
        return result;
    }

    const std::weak_ptr<int> alive = alive_;
    const std::string implementation = NameOf(moduleLink->ImplementationType());
    const std::string interface = NameOf(moduleLink->InterfaceType());
    MadeModule made;
    std::exception_ptr error;
    try {
        made = moduleFactory_->CreateModule(*moduleLink);
    } catch (...) {
        error = std::current_exception();
    }
    if (alive.expired()) return result;
    if (error) logger_->LogException(error);
    // Reached both when the factory returned nothing and when it threw; in the second case the
    // exception has been logged above.
    if (!made) {
        logger_->Log("Cannot create module of type < b >" + implementation + "</ b > that implements < b >" +
                     interface + "</ b >.");
        result.Reject(Platform::MakeError<Platform::EntryPointNotFoundException>(
            "Cannot create module of type <b>" + implementation + "</b> that implements <b>" + interface + "</b>."));
        return result;
    }

    IModule* module = made.get();
    auto entry = std::make_unique<Entry>();
    entry->promise = Promise<>::Create();
    entry->module = module;
    entry->link = *moduleLink;
    entry->owned = made.ReleaseOwned();
    // The entry lives on the heap, so this reference and `self` stay valid when the pointer moves
    // into the list and when the list grows.
    Entry& listed = *entry;
    // The application's own copy, for the lines written later.
    const ModuleLink* self = &listed.link;

    try {
        module->SetUp(*this);
    } catch (...) {
        error = std::current_exception();
    }
    if (alive.expired()) return result;
    // Listed before its dependencies are walked, so that a dependency pointing back finds this
    // entry and does not create the module again. Until this line the local pointer owns the entry
    // and frees it if SetUp ended the application.
    entries_.push_back(std::move(entry));
    modules_.push_back(module);

    // A hook that throws fails the start: the module stays listed, its start never runs.
    std::vector<const ModuleLink*> dependencies;
    if (!error) {
        try {
            dependencies = module->GetDependencies();
        } catch (...) {
            error = std::current_exception();
        }
        if (alive.expired()) return result;
    }
    if (error) {
        logger_->LogException(error);
        logger_->LogError(Platform::Format("Cannot resolve dependencies for module {0}", self->ToString()));
        result.Reject(error);
        // The entry is rejected as well, because modules that depend on this one wait on the entry
        // and would otherwise never start.
        listed.promise.Reject(error);
        return result;
    }

    // Holds the modules whose dependencies are being walked at this moment, outermost first. If a
    // shop needs a wallet and the wallet needs the shop, the list is shop, wallet when the wallet
    // meets the shop's entry. The wallet then adds no wait for the shop; with one, each would wait
    // for the other and neither would start.
    creating_.push_back(module);
    std::vector<IPromise<>> waits;
    for (const ModuleLink* dependency : dependencies) {
        if (Entry* existing = dependency ? FindEntry(*dependency) : nullptr) {
            if (std::find(creating_.begin(), creating_.end(), existing->module) != creating_.end()) {
                logger_->LogError("Circular dependency detected: " + NameOf(dependency->ImplementationType()) +
                                  " and " + NameOf(moduleLink->ImplementationType()) + " depend on each other");
                continue;
            }
            // Settled either way: a dependency that failed its start does not hold this module back.
            auto wait = Promise<>::Create();
            waits.push_back(wait);
            existing->promise.Done([wait] { wait.Resolve(); });
            existing->promise.Catch([this, alive, wait, dependency, self](const std::exception_ptr& failure) {
                if (!alive.expired()) {
                    logger_->LogException(failure);
                    logger_->LogError(Platform::Format("Cannot resolve dependency {0} for module {1}",
                                                       dependency->ToString(), self->ToString()));
                }
                wait.Resolve();
            });
            continue;
        }
        // No wait is added for a missing dependency, so the module starts without it.
        if (!dependency || dependency->IsAbsent()) {
            logger_->Log(Platform::Format("Cannot resolve dependency for module: {0}. Cannot find dependency!",
                                          self->ToString()));
            continue;
        }
        auto wait = Promise<>::Create();
        waits.push_back(wait);
        auto onFailure = [this, alive, wait, dependency, self](const std::exception_ptr& failure) {
            if (!alive.expired()) {
                logger_->LogException(failure);
                logger_->LogError(Platform::Format("Cannot resolve dependency {0} for module {1}",
                                                   dependency->ToString(), self->ToString()));
            }
            wait.Resolve();
        };
        CreateModule(dependency)
            .Then([this, alive, wait](IModule* created) {
                if (alive.expired()) return;
                // The module arrives here after StartModule has called its Init, so Init has to
                // bear a repeated call.
                created->Init()
                    .Then([wait] { wait.Resolve(); })
                    .Catch([this, alive, wait](const std::exception_ptr& failure) {
                        if (!alive.expired()) logger_->LogException(failure);
                        wait.Resolve();
                    });
            })
            .Catch(onFailure);
        if (alive.expired()) return result;
    }
    // Removed when the walk ends, not when the module has started. A module still starting
    // asynchronously is therefore no cycle, and a later dependent simply waits on its entry.
    creating_.pop_back();

    // Each wait is resolved even when its dependency failed, so Done alone is enough. The entry's
    // promise is copied because the entry itself belongs to the application, which may be gone by
    // then.
    Promise<>::All(waits).Done([this, alive, module, self, entry = listed.promise, result] {
        if (!alive.expired()) StartModule(module, *self, entry, result);
    });
    return result;
}

// Settles two promises: `result` for whoever asked for the module and `entry` for its dependents.
// `moduleLink` must be the copy inside the entry, since the callbacks keep its address after this
// function returns.
void App<void>::StartModule(IModule* module, const ModuleLink& moduleLink, Promise<> entry, Promise<IModule*> result) {
    const std::weak_ptr<int> alive = alive_;
    // Serves both an Init that throws and one whose promise rejects, so the two end in the same
    // way.
    auto fail = [this, alive, entry, result, link = &moduleLink](const std::exception_ptr& error) {
        if (alive.expired()) return;
        logger_->LogException(error);
        entry.Reject(error);
        if (alive.expired()) return;
        logger_->LogError(Platform::Format("Cannot resolve dependencies for module {0}", link->ToString()));
        result.Reject(error);
    };
    IPromise<> started;
    try {
        started = module->Init();
    } catch (...) {
        fail(std::current_exception());
        return;
    }
    if (alive.expired()) return;
    started.Done([this, alive, module, entry, result, link = &moduleLink] {
        if (alive.expired()) return;
        result.ReportProgress(1);
        if (alive.expired()) return;
        // The requester hears first and the dependents after it. Either may end the application,
        // hence the check between the two.
        result.Resolve(module);
        if (alive.expired()) return;
        entry.Resolve();
        if (!alive.expired() && debugMode_)
            logger_->Log(Platform::Format("{0} initialized", ModuleName(module, *link)));
    });
    started.Catch(fail);
}

// Takes the most specific name available: the component's own, then the registered class, then the
// link's implementation.
std::string App<void>::ModuleName(IModule* module, const ModuleLink& link) const {
    if (auto* component = dynamic_cast<Platform::Component*>(module)) return component->name();
    if (const auto* type = ModuleRegistry::ClassOf(*module)) return type->name;
    return NameOf(link.ImplementationType());
}

App<void>::Entry* App<void>::FindEntry(const ModuleLink& moduleLink) {
    if (moduleLink.IsAbsent()) return nullptr;
    const ModuleClassType* implementation = moduleLink.ImplementationType();
    const ModuleInterfaceType* interface = moduleLink.InterfaceType();
    for (const auto& entry : entries_) {
        // Both types must match, so one implementation linked under two interfaces has two entries
        // and two instances.
        if (entry->link.ImplementationType() == implementation && entry->link.InterfaceType() == interface) {
            return entry.get();
        }
    }
    return nullptr;
}

bool App<void>::HasModule(const ModuleLink* moduleLink, IPromise<>* entryPromise, IModule** module) {
    Entry* entry = moduleLink ? FindEntry(*moduleLink) : nullptr;
    // Both outputs are optional. When the module is not found they are overwritten with an empty
    // promise and null, so no earlier value remains in them.
    if (entryPromise) *entryPromise = entry ? IPromise<>(entry->promise) : IPromise<>();
    if (module) *module = entry ? entry->module : nullptr;
    return entry != nullptr;
}

IModule* App<void>::FindModule(const ModuleLink& moduleLink) {
    Entry* entry = FindEntry(moduleLink);
    return entry ? entry->module : nullptr;
}

const ModuleLink* App<void>::GetModuleLink(const ModuleInterfaceType& type) {
    if (moduleFactory_) {
        for (const ModuleLink* link : moduleFactory_->GetModuleLinks()) {
            // Matches the interface by its full name, and the first link wins. Without a factory
            // the search is skipped and the result is null.
            if (link && link->interfaceType == type.fullName) return link;
        }
    }
    if (logger_) logger_->LogWarning("Core Link of type " + type.name + " not found");
    return nullptr;
}

void App<void>::ReportMissingModule(std::string_view typeName) {
    if (!logger_) return;
    logger_->LogError("Cannot get module <b>" + std::string(typeName) +
                      "</b>! Not ready yet. Consider adding a dependency to calling module");
}

void App<void>::UnloadModules() {
    // Modules are listed before the dependencies created for them, so this order unloads a module
    // ahead of those dependencies, which it can still use. The pools go last because an Unload may
    // still give objects back to them.
    for (IModule* module : modules_) module->Unload();
    Pool::DisposeAllPools();
}

}  // namespace OrvaneFramework
