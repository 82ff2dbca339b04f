#pragma once

// The lotteries of the reward layer: the instant lotteries (the fortune wheel is one), the daily raffle and the
// slot machine, over the backend's cloud functions. Lottery waits for the reward layer (Klembor::Init), loads the
// configuration document "LotteryConfig" and makes the three handlers, then fetches the instant lotteries and the
// raffle; once those have come it is initialized.
//
//     Lottery::Init().Done([] {
//         Lottery::Instant().Enroll("fortune_wheel").Done([](const LotteryResult& result) { ... });
//     });
//
// Every caller of Init shares one start. A start that failed (the raffle could not be fetched, or the reward layer
// did not boot) is begun again from the start by the next Init, with new handlers. The handlers are readable only
// once initialized; before, reading one throws NotInitializedException(), the same error object every time.
//
// Main thread only. ResetStatics forgets everything, for tests.

#include <exception>
#include <memory>
#include <string_view>

#include "promises/Promise.h"
#include "rewards/lottery/DailyLotteryHandler.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/lottery/LotteryConfig.h"
#include "rewards/lottery/SlotMachineHandler.h"

namespace KlemborSDK {

class Lottery {
public:
    static constexpr std::string_view NOT_INITIALIZED_MESSAGE =
        "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!";

    // Starts the lotteries once; see above. Resolves when they are usable.
    static OrvaneFramework::IPromise<> Init();
    // True once a start has succeeded; never false again.
    static bool Initialized();

    // The handlers; each throws NotInitializedException() until Initialized.
    static InstantLotteryHandler& Instant();
    static DailyLotteryHandler& Daily();
    static SlotMachineHandler& SlotMachine();

    // The configuration the handlers read: null before the first start, then a fresh one with the defaults that
    // the document overwrites. Setting it reaches handlers made afterwards.
    static const std::shared_ptr<LotteryConfig>& Config();
    static void SetConfig(std::shared_ptr<LotteryConfig> config);

    // An InvalidOperationException with NOT_INITIALIZED_MESSAGE, made once.
    static const std::exception_ptr& NotInitializedException();

    // Forgets the start, the handlers and the configuration (not OnInstantLotteryChanged's subscriptions).
    static void ResetStatics();

    Lottery() = delete;

private:
    static void Start(const OrvaneFramework::Promise<>& init);
    static void Load(const OrvaneFramework::Promise<>& init);
};

}  // namespace KlemborSDK
