#pragma once

// The facade's test bench: the reward application booted through Klembor::Init as the program boots it (the boot
// configuration, KlemborAppBoot, the app's manifest with its core modules), except that the manifest's reward and
// cloud slots hold scripted fakes, each of which a test can leave out before it boots:
//
//     TEST_F(KlemborTest, Something) {
//         fakes.ads = false;                     // no ads module
//         Boot();                                // Klembor::Init, and the frames the windows need
//         Wallet().credits.SetValue(3);
//     }
//
// A held start (holdBoot) keeps the application from becoming ready until ReleaseBoot. Every test starts and ends
// with the facade's and the application's statics reset, and the engine log captured.

#include <deque>
#include <string>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/INotificationsManager.h"
#include "core/modules/IOfferWallReceiver.h"
#include "core/modules/IRateUsManager.h"
#include "platform/engine/Resources.h"
#include "promises/Promise.h"
#include "rewards/sdk/Klembor.h"
#include "rewards/sdk/ModuleManifest.h"
#include "support/HeadlessEngine.h"
#include "support/HeldStart.h"
#include "support/ScriptedAdsManager.h"
#include "support/ScriptedCloudAuthentication.h"
#include "support/ScriptedProgressTracker.h"
#include "support/ScriptedWallet.h"

namespace KlemborTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

// Records what it is asked to schedule.
class TestNotifications : public Module, public virtual INotificationsManager {
public:
    Strings scheduled;
    void Schedule(const ILink&, std::int64_t secondsDelay, std::string_view extraId) override;
    void ScheduleDefault(std::string_view titleKey, std::string_view messageKey, std::int64_t secondsDelay,
                         std::string_view extraId) override;
    void Cancel(const ILink&, std::string_view) override {}
    bool Enabled() override { return true; }
    void SetEnabled(bool) override {}
};

// Counts the rating requests; the player has always rated before.
class TestRateUs : public Module, public virtual IRateUsManager {
public:
    int requests = 0;
    IPromise<bool> TryToRateUs() override {
        ++requests;
        return Promise<bool>::Resolved(false);
    }
};

// Records the completions it is asked to confirm and confirms them.
class TestOfferWallReceiver : public Module, public virtual IOfferWallReceiver {
public:
    Strings completed;
    Platform::Event<void(const std::string&, std::int32_t)> offerCompleted;
    Platform::Event<void(const std::string&, std::int32_t)>& OnOfferCompleted() override { return offerCompleted; }
    IPromise<> CompleteOffer(std::string id) override {
        completed.push_back(std::move(id));
        return Promise<>::Resolved();
    }
};

// Which fakes the manifest names; `script` is the real cloud-function module, over the backend client that the
// test sets (platform/backend/Backend.h).
struct Fakes {
    bool script = false;
    bool progress = true;
    bool auth = true;
    bool wallet = true;
    bool ads = true;
    bool rateUs = true;
    bool notifications = true;
    bool offerWallReceiver = true;
};

class KlemborTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Platform::Testing::HeadlessOptions Options() override;

    // Changes the manifest that the fakes made, before the boot reads it: a fixture's own modules in its slots.
    virtual void ChangeManifest(KlemborSDK::ModuleManifest& manifest) { (void)manifest; }

    // Klembor::Init with callbacks that record "success" or "error: <message>" into `callbacks`, then a few frames.
    void Boot();
    // Lets the held start resolve.
    void ReleaseBoot();

    TestSupport::ScriptedAdsManager& Ads();
    TestSupport::ScriptedWallet& Wallet();
    TestSupport::ScriptedProgressTracker& Tracker();
    TestSupport::ScriptedCloudAuthentication& Auth();
    TestRateUs& RateUs();
    TestNotifications& Notifications();
    TestOfferWallReceiver& Receiver();

    // The error lines of the engine log.
    Strings Errors();
    // Lists the package as installed on the device.
    void InstallApp(const std::string& packageId);

    Fakes fakes;
    bool holdBoot = false;
    Strings callbacks;

private:
    Platform::Resources::RegistrationId manifest_ = 0;
};

}  // namespace KlemborTesting
