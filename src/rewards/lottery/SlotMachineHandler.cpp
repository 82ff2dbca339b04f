/*
 * Sends one bet to the backend and turns the answer into either a full success or an all-zero
 * result, without retrying. If a balance came, the wallet is refreshed before the promise
 * resolves, so the caller's callback finds it there.
 */
#include "rewards/lottery/SlotMachineHandler.h"

namespace KlemborSDK {

using OrvaneFramework::CloudScriptResponseCode;
using OrvaneFramework::CloudScriptResult;
using OrvaneFramework::IPromise;
using OrvaneFramework::Promise;

IPromise<SlotMachineHandler::SlotMachineResult> SlotMachineHandler::Spin(std::int32_t betAmount) {
    // With 50 credits, bets of 0 and 51 fail here, while 50 is sent.
    if (betAmount <= 0 || wallet.Credits().Value() < betAmount) return Promise<SlotMachineResult>::Resolved({});
    auto result = Promise<SlotMachineResult>::Create();
    scripts.ExecuteCloudScript<SlotMachineResponse>("RollSlotMachine", SlotMachineRequest{betAmount}, true, false)
        .Done([self = shared_from_this(), result](const CloudScriptResult<SlotMachineResponse>& answer) {
            const SlotMachineResponse& response = answer.first;
            if (answer.second != CloudScriptResponseCode::OK || response.code != 200) {
                result.Resolve({});
                return;
            }
            if (response.wallet) self->wallet.ForceRefresh(response.wallet->rubyCredits);
            result.Resolve({true, response.multiplier, response.reward});
        });
    return result;
}

}  // namespace KlemborSDK
