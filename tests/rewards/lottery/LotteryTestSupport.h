#pragma once

// A lottery handler's neighbours for tests: the scripted cloud functions and wallet, a configuration of the test's
// own, and the engine (its real-time clock and log).

#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "rewards/lottery/LotteryConfig.h"
#include "support/HeadlessEngine.h"
#include "support/ScriptedCloudScript.h"
#include "support/ScriptedWallet.h"

namespace KlemborSDK::Testing {

using Code = OrvaneFramework::CloudScriptResponseCode;
using Strings = std::vector<std::string>;

class LotteryHandlerTest : public Platform::Testing::EngineTest {
protected:
    std::vector<std::string> Errors() { return log().Messages(Platform::LogType::Error); }

    TestSupport::ScriptedCloudScript script;
    TestSupport::ScriptedWallet wallet;
    std::shared_ptr<LotteryConfig> config =
        std::make_shared<LotteryConfig>(Platform::Json::FromJson<LotteryConfig>(R"({"instantLotteries": [
            {"id": "wheel", "maximumAttempts": 3},
            {"id": "locked", "maximumAttempts": 1, "condition": {"type": "wheel", "targetAmount": 3}},
            {"id": "typeless", "condition": {"type": "", "targetAmount": 3}},
            {"id": "targetless", "condition": {"type": "wheel", "targetAmount": 0}}]})"));
};

}  // namespace KlemborSDK::Testing
