#pragma once

// The slot machine: the player bets credits, the backend rolls a multiplier and answers the reward and the new
// balance, which the wallet then shows. The handler never takes the bet itself.
//
//     Lottery::SlotMachine().Spin(10).Done([](const SlotMachineHandler::SlotMachineResult& result) {
//         if (result.success) Show(result.multiplier, result.reward);
//     });
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "core/data/Wallet.h"
#include "promises/Promise.h"
#include "rewards/lottery/LotteryHandler.h"

namespace KlemborSDK {

class SlotMachineHandler final : public LotteryHandler, public std::enable_shared_from_this<SlotMachineHandler> {
public:
    // What a spin gives its caller; all zeros when it failed.
    struct SlotMachineResult {
        bool success = false;
        float multiplier = 0;
        std::int32_t reward = 0;

        bool operator==(const SlotMachineResult&) const = default;
    };
    // The answer of "RollSlotMachine".
    struct SlotMachineResponse : Response {
        std::int32_t reward = 0;
        float multiplier = 0;
        // The balance after the roll; none when the backend sent none, and then the wallet is left alone.
        std::optional<OrvaneFramework::Wallet> wallet{};
    };
    // The argument of "RollSlotMachine".
    struct SlotMachineRequest {
        std::int32_t bet = 0;
    };

    // Owned by a shared_ptr (std::make_shared): a spin keeps its handler alive until its answer came.
    using LotteryHandler::LotteryHandler;

    const SlotMachineConfig& GetConfig() const { return config->slotMachine; }
    // Rolls for the bet. A bet of 0 or less, or above the wallet's credits, fails at once without asking the
    // backend; so does every failure of the roll. Never rejects.
    OrvaneFramework::IPromise<SlotMachineResult> Spin(std::int32_t betAmount);
};

BOOST_DESCRIBE_STRUCT(SlotMachineHandler::SlotMachineResult, (), (success, multiplier, reward))
BOOST_DESCRIBE_STRUCT(SlotMachineHandler::SlotMachineResponse, (Response), (reward, multiplier, wallet))
BOOST_DESCRIBE_STRUCT(SlotMachineHandler::SlotMachineRequest, (), (bet))

}  // namespace KlemborSDK
