/*
 * Builds the application that the offer wall tests run in and scripts the cloud's side of it.
 * SetUp links the service modules and makes one scripted backend; StartRun adds the walls asked
 * for, installs that backend and creates the application. A test queues its answers before
 * StartRun when the start itself should use them, then reads back the calls the backend recorded.
 * Links and backend belong to the fixture rather than to a run, so a second StartRun goes on with
 * the same ones.
 */
#include "OfferWallTestSupport.h"

#include <stdexcept>
#include <utility>

#include "cloud/PlayfabCloudScriptManager.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/ServerTimeManager.h"
#include "platform/backend/Backend.h"
#include "platform/json/Json.h"

namespace OfferWallTesting {

using Platform::Backend::Backend;
using Platform::Backend::BackendError;
using Platform::Testing::ScriptedBackend;

namespace {

// Throws instead of returning null, so a test that asks for a module it never linked, or asks
// before StartRun, fails with the type's name and not with a crash.
template <class T>
T& Module() {
    auto* module = App<>::Core() ? App<>::Core()->GetModule<T>() : nullptr;
    if (!module) throw std::logic_error("the application has no " + Platform::TypeName<T>());
    return *module;
}

}  // namespace

Offer MakeOffer(const std::string& id, std::int32_t hoursLimit, std::int32_t reward, std::string storeUrl) {
    Offer offer;
    offer.title = "Game " + id;
    offer.id = id;
    offer.titleId = "T-" + id;
    offer.hoursLimit = hoursLimit;
    offer.reward = reward;
    offer.storeUrl = std::move(storeUrl);
    offer.desc = "Play " + id;
    return offer;
}

OfferData::Data StateOf(const Offer& offer, State state) {
    return {offer.id, offer.titleId, state.completed, state.claimed, state.startTimestamp, state.deleted};
}

boost::json::value Offers(const std::vector<std::pair<Offer, State>>& offers) {
    KlemborOfferWall::GetOfferWallDataRequest answer;
    for (const auto& [offer, state] : offers) answer.offers.push_back({offer, StateOf(offer, state)});
    return Platform::Json::ToValue(answer);
}

boost::json::value Answer200(const Offer& offer, State state, int balance) {
    boost::json::object answer{{"code", 200}, {"offer", Platform::Json::ToValue(StateOf(offer, state))}};
    // A balance of 0 is a real balance and is sent; only a negative one leaves the wallet out.
    if (balance >= 0) answer["wallet"] = {{"rubyCredits", balance}, {"country", "US"}};
    return answer;
}

void OfferWallTest::SetUp() {
    ServiceTest::SetUp();
    links.Add<CoroutineTimer, ITimer>()
        .Add<JsonSerializator, ISerializator>()
        .Add<ServerTimeManager, IServerTime>()
        .Add<PlayfabCloudScriptManager, ICloudScriptManager>()
        .Add<TestSupport::ScriptedWallet, IWalletManager>();
    backend = std::make_shared<ScriptedBackend>();
    backend->delivery = ScriptedBackend::Delivery::Inline;
    // Must be scripted before the first StartRun, which logs in at once.
    backend->Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
}

void OfferWallTest::TearDown() {
    ServiceTest::TearDown();
    // The client is set on Backend itself, not on the fixture, so it would otherwise stay
    // installed after the test.
    Backend::SetClient(nullptr);
}

IPromise<> OfferWallTest::StartRun(std::function<void()> scene) {
    ServiceTest::StartRun();
    if (scene) scene();
    // The client outlives the runs, logged in once.
    if (backend->journal().empty()) {
        // An empty journal means that no request was made yet, so this is the first run. With
        // inline delivery the login is answered before the application is created below.
        Backend::SetClient(backend);
        Backend::Client().LoginWithCustomID({.CustomId = "device"}, {}, {});
    } else {
        Backend::SetClient(backend);
    }
    // A restart makes the modules of the first run again.
    if (modules.wall) links.Add<KlemborOfferWall, ICustomOfferWall>();
    if (modules.receiver) links.Add<OfferWallReceiver, IOfferWallReceiver>();
    // The links persist between runs, so the flags are cleared lest a restart add the same modules
    // twice.
    modules = {};
    const IPromise<> started = ServiceTesting::ServicesApp::Create(&boot, logger, links, false);
    Frames(2);
    return started;
}

// Adding 0.5 before the cast rounds to the nearest frame: 0.3 s gives 1.7, so one frame, and 0.4 s
// gives 2.1, so two.
void OfferWallTest::Wait(float seconds) { headless().Frames(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }

std::int64_t OfferWallTest::Now() { return App<>::Core()->ServerTime()->Now().Value(); }

void OfferWallTest::AnswerNext(boost::json::value functionResult) {
    // The result is wrapped as the backend's reply holds it, so callers pass only what the
    // function itself returns.
    backend->Answer("ExecuteCloudScript", {{"FunctionResult", std::move(functionResult)}});
}

void OfferWallTest::FailNext() { backend->Fail("ExecuteCloudScript", BackendError::Unavailable("Request timeout")); }

void OfferWallTest::AnswerEvery(boost::json::value functionResult) {
    backend->SetDefault("ExecuteCloudScript", {{"FunctionResult", std::move(functionResult)}});
}

Strings OfferWallTest::Functions() const {
    Strings names;
    for (const auto& call : backend->Calls("ExecuteCloudScript")) {
        names.push_back(std::string(call.request.at("FunctionName").as_string()));
    }
    return names;
}

Strings OfferWallTest::Arguments() const {
    Strings arguments;
    for (const auto& call : backend->Calls("ExecuteCloudScript")) {
        const auto* argument = call.request.if_contains("FunctionParameter");
        arguments.push_back(argument ? Platform::Json::ToJson(*argument) : std::string());
    }
    return arguments;
}

KlemborOfferWall& OfferWallTest::wall() { return Module<KlemborOfferWall>(); }
OfferWallReceiver& OfferWallTest::receiver() { return Module<OfferWallReceiver>(); }
TestSupport::ScriptedWallet& OfferWallTest::walletModule() { return Module<TestSupport::ScriptedWallet>(); }

}  // namespace OfferWallTesting
