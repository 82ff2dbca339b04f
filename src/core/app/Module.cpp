/*
 * Runs the start protocol that the module bases share and adds what plain, scene, composite and
 * not-yet-written modules do differently. SetUp has to come before Init: it stores the
 * application, and a composite collects there the sub-modules that its start walks through.
 * Callbacks that may run late first check that their object still exists.
 */
#include "core/app/Module.h"

#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

namespace detail {

void ModuleBase::SetUp(IApp& app) {
    app_ = &app;
    OnSetUp(app);
}

IPromise<> ModuleBase::Init() {
    // A second call gets the same promise, so the start work and OnInit do not run twice. If
    // GetInitPromise throws, nothing has been kept and a later call tries again.
    if (initPromise_) return initPromise_;
    initPromise_ = GetInitPromise();
    if (initPromise_.CurrentState() == PromiseState::Resolved) {
        // Part of the start: what it throws fails the start.
        OnInit();
    } else {
        // A weak reference, because capturing alive_ itself would keep the token from expiring
        // with the module.
        std::weak_ptr<int> alive = alive_;
        initPromise_.Done([this, alive] {
            if (alive.expired()) return;
            try {
                OnInit();
            } catch (...) {
                Platform::Debug::LogException(std::current_exception());
            }
        });
    }
    return initPromise_;
}

bool ModuleBase::Initialized() const { return initPromise_ && initPromise_.CurrentState() == PromiseState::Resolved; }

std::vector<const ModuleLink*> ModuleBase::GetDependencies() {
    std::vector<const ModuleLink*> links;
    const ModuleClassType* type = ModuleRegistry::ClassOf(*this);
    if (!type || !app_) return links;
    for (const ModuleInterfaceType* interface : type->dependsOnModules)
        links.push_back(app_->GetModuleLink(*interface));
    return links;
}

}  // namespace detail

bool Module::LogsEnabled() const {
    // An asset that loads decides alone: with enableDebugLog false the lines stay off even if a
    // class overrides EnableDebugLog to return true.
    if (ConfigLink().HasValue()) {
        if (const ModuleConfig* config = ConfigLink().Value()) return config->enableDebugLog;
    }
    return EnableDebugLog();
}

void Module::Log(std::string_view message) const {
    if (LogsEnabled()) Platform::Debug::Log(message);
}

void Module::LogError(std::string_view message) const {
    if (LogsEnabled()) Platform::Debug::LogError(message);
}

void Module::LogWarning(std::string_view message) const {
    if (LogsEnabled()) Platform::Debug::LogWarning(message);
}

std::vector<const ModuleInterfaceType*> Module::GetDependenciesForType(const ModuleClassType* type) {
    return type ? type->dependsOnModules : std::vector<const ModuleInterfaceType*>{};
}

std::vector<const ModuleInterfaceType*> Module::GetOtherUsedModules(const ModuleClassType* type) {
    return type ? type->usesModules : std::vector<const ModuleInterfaceType*>{};
}

void BehaviourModule::Unload() { Platform::Object::Destroy(gameObject()); }

void CompositeModule::OnSetUp(IApp& app) {
    // The search also returns this composite, and leaving it in would make the loop below call its
    // own SetUp without end.
    subModules_ = gameObject()->GetComponentsInChildren<IModule>();
    // Itself, wherever it stands among its object's modules; a module before it on the object is a sub-module.
    std::erase(subModules_, static_cast<IModule*>(this));
    for (IModule* subModule : subModules_) subModule->SetUp(app);
}

IPromise<> CompositeModule::GetInitPromise() {
    auto done = Promise<>::Create();
    // With two sub-modules the calls go 0, 1, 2, and index 2 resolves the promise. With none,
    // index 0 does so at once, and Init then runs OnInit before it returns.
    StartSubModule(0, done);
    return done;
}

void CompositeModule::StartSubModule(std::size_t index, Promise<> done) {
    if (index >= subModules_.size()) {
        done.Resolve();
        return;
    }
    IModule* subModule = subModules_[index];
    IPromise<> started;
    // Init can throw directly, from GetInitPromise or an immediate OnInit; turned into a rejected
    // promise, that takes the same route as a late failure.
    try {
        started = subModule->Init();
    } catch (...) {
        // A sub-module that cannot start is skipped like one whose start failed.
        started = Promise<>::Rejected(std::current_exception());
    }
    // Becomes false once the composite is destroyed; the chain then stops and done stays pending.
    Platform::ObjectPtr<CompositeModule> self(this);
    started
        .Then([self, subModule, index, done] {
            if (!self) return;
            self->OnSubModuleInitialized(subModule);
            self->StartSubModule(index + 1, done);
        })
        .Catch([self, index, done](const std::exception_ptr&) {
            if (self) self->StartSubModule(index + 1, done);
        });
}

IPromise<> DummyModule::Init() {
    const ModuleClassType* type = ModuleRegistry::ClassOf(*this);
    Platform::Debug::LogWarning("Module " + (type ? type->name : Platform::TypeName<DummyModule>()) +
                                " not implemented!");
    return Promise<>::Resolved();
}

void AppListener::Start() {
    // The wait may outlast this component. A derived class that overrides Start has to call this
    // one, or nothing here runs its OnAppInitialized.
    Platform::ObjectPtr<AppListener> self(this);
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        if (self) self->OnAppInitialized();
    });
}

}  // namespace OrvaneFramework
