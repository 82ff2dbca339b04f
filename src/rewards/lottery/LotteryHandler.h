#pragma once

// What the three lottery handlers share: the cloud functions, the wallet and the configuration that Lottery
// loaded. Every handler of one load holds the same configuration object as Lottery::Config().

#include <memory>

#include <boost/describe/class.hpp>

#include "core/data/CloudScriptResponse.h"
#include "core/modules/ICloudScriptManager.h"
#include "core/modules/IWalletManager.h"
#include "rewards/lottery/LotteryConfig.h"

namespace KlemborSDK {

// The head of every lottery answer: `code` 200 when the function did what it was asked, else its `error`.
struct Response : OrvaneFramework::CloudScriptResponse {};
BOOST_DESCRIBE_STRUCT(Response, (OrvaneFramework::CloudScriptResponse), ())

class LotteryHandler {
public:
    LotteryHandler(OrvaneFramework::ICloudScriptManager& scripts, OrvaneFramework::IWalletManager& wallet,
                   std::shared_ptr<LotteryConfig> config)
        : scripts(scripts), wallet(wallet), config(std::move(config)) {}
    virtual ~LotteryHandler() = default;
    LotteryHandler(const LotteryHandler&) = delete;
    LotteryHandler& operator=(const LotteryHandler&) = delete;

protected:
    OrvaneFramework::ICloudScriptManager& scripts;
    OrvaneFramework::IWalletManager& wallet;
    std::shared_ptr<LotteryConfig> config;
};

}  // namespace KlemborSDK
