#pragma once

// The offer walls' bench: the module under test in a small application with the real timer, local cache, server
// clock and cloud-function module, the last over a scripted backend client that is logged in and answers inside the
// call unless the test says otherwise, and a scripted wallet. Every run keeps its stored settings in the test's
// folder, so a second StartRun is a restart.
//
//     modules.wall = true;
//     AnswerNext(Offers({Offer("o1")}));        // the start's "GetOfferWalls"
//     StartRun();
//     EXPECT_EQ(wall().GetOffers().size(), 1u);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "core/app/ModuleLink.h"
#include "core/data/OfferData.h"
#include "core/services/ServiceTestSupport.h"
#include "rewards/offerwall/KlemborOfferWall.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "support/ListModuleFactory.h"
#include "support/ScriptedBackend.h"
#include "support/ScriptedWallet.h"

namespace OfferWallTesting {

using namespace OrvaneFramework;
using KlemborSDK::KlemborOfferWall;
using KlemborSDK::OfferWallReceiver;
using Strings = std::vector<std::string>;

// The fake device clock's start in every run, in unix seconds.
inline constexpr std::int64_t kClockStart = 1'704'067'200;

// An offer of the catalogue: its title is "Game <id>", its titleId "T-<id>".
Offer MakeOffer(const std::string& id, std::int32_t hoursLimit = 0, std::int32_t reward = 50,
                std::string storeUrl = "");
// The player's state of the offer.
struct State {
    std::int64_t startTimestamp = 0;
    bool completed = false;
    bool claimed = false;
    bool deleted = false;
};
OfferData::Data StateOf(const Offer& offer, State state = {});
// The answer of "GetOfferWalls" with the offers, each in its state.
boost::json::value Offers(const std::vector<std::pair<Offer, State>>& offers);
// An answer of code 200 with the offer's state, and the wallet when the balance is not negative.
boost::json::value Answer200(const Offer& offer, State state, int balance = -1);

// The modules of a run; a link with a template copies it, as the manifest does.
class OfferWallModules : public TestSupport::ListModuleFactory {
public:
    MadeModule CreateModule(const ModuleLink& link) override { return link.CreateModule(); }
};

class OfferWallTest : public ServiceTesting::ServiceTest {
protected:
    struct Modules {
        bool wall = false;
        bool receiver = false;
    };

    void SetUp() override;
    void TearDown() override;

    // A run with a new engine and application, whose start the test can read; `scene` runs between the two.
    IPromise<> StartRun(std::function<void()> scene = {});
    // Frames of 0.25 s of real time, for the seconds.
    void Wait(float seconds);
    // The unix second of the server clock.
    std::int64_t Now();

    // The next cloud function's answer: its result, or the backend unreachable (NoInternet).
    void AnswerNext(boost::json::value functionResult);
    void FailNext();
    // Every later cloud function's answer, once the scripted ones are used up.
    void AnswerEvery(boost::json::value functionResult);
    // The names of the functions called, in order, and each call's argument as compact JSON ("" for none).
    Strings Functions() const;
    Strings Arguments() const;

    KlemborOfferWall& wall();
    OfferWallReceiver& receiver();
    TestSupport::ScriptedWallet& walletModule();

    Modules modules;
    // The links of every run: the tests add theirs before the first.
    OfferWallModules links;
    std::shared_ptr<Platform::Testing::ScriptedBackend> backend;
};

}  // namespace OfferWallTesting
