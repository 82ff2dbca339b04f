/*
 * Holds the process-wide lottery state and runs the start that makes the three handlers usable.
 * Init stores a promise and boots Klembor, Start finds the modules and loads the configuration,
 * and Load builds the handlers and fetches the instant lotteries, then the raffle. That one
 * promise is passed through all the steps; a failed boot, a missing script or wallet module, or a
 * failed raffle fetch rejects it.
 */
#include "rewards/lottery/Lottery.h"

#include <string>

#include "core/app/App.h"
#include "core/modules/ICloudConfigManager.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Debug.h"
#include "rewards/sdk/Klembor.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

namespace {

// The module pointers are borrowed from the app and looked up again by each Start. The handlers
// are shared, so one with an answer outstanding can outlive its replacement here.
struct Statics {
    bool initialized = false;
    // Empty before the first Init.
    Promise<> init{};
    std::shared_ptr<LotteryConfig> config{};
    ICloudConfigManager* cloudConfig = nullptr;
    ICloudScriptManager* scripts = nullptr;
    IWalletManager* wallet = nullptr;
    std::shared_ptr<InstantLotteryHandler> instant{};
    std::shared_ptr<DailyLotteryHandler> daily{};
    std::shared_ptr<SlotMachineHandler> slotMachine{};
};

// Never destroyed: answers may still arrive while the process ends.
Statics& S() {
    static auto* const statics = new Statics();
    return *statics;
}

template <class T>
T* Find(IApp* core) {
    return core ? core->GetModule<T>() : nullptr;
}

template <class T>
std::exception_ptr MissingModule() {
    return Platform::MakeError<Platform::InvalidOperationException>("There is no " + Platform::TypeName<T>() +
                                                                    " module");
}

template <class H>
H& Ready(const std::shared_ptr<H>& handler) {
    // The flag is tested, not the pointer, because Load sets the pointers before their data has
    // come.
    if (!S().initialized) std::rethrow_exception(Lottery::NotInitializedException());
    return *handler;
}

}  // namespace

IPromise<> Lottery::Init() {
    Statics& s = S();
    if (s.init && s.init.CurrentState() != PromiseState::Rejected) return s.init;
    // Stored before anything starts, so that a start failing at once settles this promise.
    s.init = Promise<>::Create();
    // The callbacks hold this start's own promise, whatever s.init becomes later.
    const Promise<> init = s.init;
    Klembor::Init([init] { Start(init); }, [init](const std::exception_ptr& error) { init.Reject(error); });
    return init;
}

void Lottery::Start(const Promise<>& init) {
    Statics& s = S();
    IApp* core = App<>::Core();
    s.cloudConfig = Find<ICloudConfigManager>(core);
    s.scripts = Find<ICloudScriptManager>(core);
    s.wallet = Find<IWalletManager>(core);
    // Load dereferences both pointers, so a missing module has to end the start here.
    if (!s.scripts) return init.Reject(MissingModule<ICloudScriptManager>());
    if (!s.wallet) return init.Reject(MissingModule<IWalletManager>());
    s.config = std::make_shared<LotteryConfig>();
    if (!s.cloudConfig) {
        Platform::Debug::LogError("There is no " + Platform::TypeName<ICloudConfigManager>() +
                                  " module: the lotteries use the default configuration");
        return Load(init);
    }
    // The object being overwritten lives until the load has settled.
    const std::shared_ptr<LotteryConfig> config = s.config;
    // Always, not Done: a failed load also goes on to make the handlers, with whatever the
    // configuration object then holds.
    s.cloudConfig->LoadConfig(*config).Always([init, config] { Load(init); });
}

void Lottery::Load(const Promise<>& init) {
    Statics& s = S();
    s.instant = std::make_shared<InstantLotteryHandler>(*s.scripts, *s.wallet, s.config);
    s.daily = std::make_shared<DailyLotteryHandler>(*s.scripts, *s.wallet, s.config);
    s.slotMachine = std::make_shared<SlotMachineHandler>(*s.scripts, *s.wallet, s.config);
    // This fetch resolves even when its call failed, so only the raffle can fail the start from
    // here on.
    s.instant->FetchLotteries().Done([init, daily = s.daily](const std::vector<InstantLotteryState>&) {
        const IPromise<> fetched = daily->FetchLotteryData();
        fetched.Done([init] {
            // The flag is set before Resolve, since a callback of Init may use the accessors at
            // once.
            S().initialized = true;
            init.Resolve();
        });
        fetched.Catch([init](const std::exception_ptr& error) { init.Reject(error); });
    });
}

bool Lottery::Initialized() { return S().initialized; }

InstantLotteryHandler& Lottery::Instant() { return Ready(S().instant); }
DailyLotteryHandler& Lottery::Daily() { return Ready(S().daily); }
SlotMachineHandler& Lottery::SlotMachine() { return Ready(S().slotMachine); }

const std::shared_ptr<LotteryConfig>& Lottery::Config() { return S().config; }

void Lottery::SetConfig(std::shared_ptr<LotteryConfig> config) {
    // The handlers read their configuration without a null check, so null is refused here.
    if (!config) throw Platform::ArgumentNullException("config");
    S().config = std::move(config);
}

const std::exception_ptr& Lottery::NotInitializedException() {
    static const std::exception_ptr error =
        Platform::MakeError<Platform::InvalidOperationException>(std::string(NOT_INITIALIZED_MESSAGE));
    return error;
}

void Lottery::ResetStatics() { S() = Statics{}; }

}  // namespace KlemborSDK
