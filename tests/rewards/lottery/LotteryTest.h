#pragma once

// The lotteries over the reward layer's test bench (KlemborTest): Lottery::Init boots the reward application, whose
// cloud functions are a scripted envelope (or, with fakes.script, the real one over the backend client the test
// sets) and whose configuration module is the scripted one. Lottery's statics are reset around every test.

#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/app/App.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "promises/Promise.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/KlemborTestSupport.h"
#include "support/ScriptedCloudScript.h"
#include "support/ScriptedConfigManager.h"
#include "support/Wait.h"

namespace KlemborSDK::Testing {

using namespace OrvaneFramework;

// The instant lotteries and the raffle data that Start answers the fetches with.
inline constexpr const char* kLotteries =
    R"({"instantLotteries": [{"id": "fortune_wheel", "attemptsMade": 1, "unlockTimestamp": 1010}]})";
inline constexpr const char* kRaffle = R"({"now": 1000, "nextRaffleTimestamp": 5000})";

class LotteryTest : public KlemborTesting::KlemborTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void ChangeManifest(ModuleManifest& manifest) override;

    TestSupport::ScriptedCloudScript& Script() { return Get<TestSupport::ScriptedCloudScript>(); }
    TestSupport::ScriptedConfigManager& CloudConfig() { return Get<TestSupport::ScriptedConfigManager>(); }

    // Lottery::Init with the reward layer's boot held, so that the modules can be told what to do first.
    IPromise<> InitHeld();
    // Init and the boot; the configuration finds no document and the fetches are answered with kLotteries and
    // kRaffle.
    IPromise<> Start();

    // "pending", "resolved", or the rejection as "<type>: <message>".
    template <class T>
    static std::string Outcome(const IPromise<T>& promise) {
        std::string outcome = "pending";
        if constexpr (std::is_void_v<T>) {
            promise.Done([&] { outcome = "resolved"; });
        } else {
            promise.Done([&](const T&) { outcome = "resolved"; });
        }
        promise.Catch([&](const std::exception_ptr& error) { outcome = Platform::Describe(error).ToString(); });
        return outcome;
    }
    // Runs frames until the promise has settled (the backend answers on a thread of its own); its outcome.
    template <class T>
    std::string Settle(const IPromise<T>& promise) {
        EXPECT_TRUE(Platform::Testing::WaitUntil([&] {
            Frame();
            return promise.CurrentState() != PromiseState::Pending;
        }));
        return Outcome(promise);
    }

    template <class T>
    static T& Get() {
        T* module = App<>::Core() ? App<>::Core()->GetModule<T>() : nullptr;
        if (!module) throw std::logic_error("the application has no " + Platform::TypeName<T>());
        return *module;
    }

    // The scripted envelope in the cloud-function slot (unless fakes.script asks for the real one), and the
    // scripted configuration module.
    bool scriptModule = true;
    bool configModule = true;
};

}  // namespace KlemborSDK::Testing
