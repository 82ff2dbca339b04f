#include "platform/ads/AdNetwork.h"

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Platform::Ads {

namespace {
std::shared_ptr<IAdNetwork>& Current() {
    static std::shared_ptr<IAdNetwork> network;
    return network;
}

// The network's clock and its screens follow the frames, before the frame's updates.
const Engine::HookId kUpdateEachFrame = Engine::AddLoadHook([] {
    Engine::Instance().AddFrameHook(FramePhase::EarlyUpdate, [] { AdNetwork::Update(Time::unscaledDeltaTime()); });
});
}  // namespace

IAdNetwork& AdNetwork::Service() {
    auto& network = Current();
    // As a phone's network feels: loads of a second or three, now and then none to give.
    if (!network) {
        network = std::make_shared<SimulatedAdNetwork>(
            SimulatedAdOptions{.fillRate = 0.9, .minLoadSeconds = 1, .maxLoadSeconds = 3, .advertSeconds = 5});
    }
    return *network;
}

void AdNetwork::SetService(std::shared_ptr<IAdNetwork> network) { Current() = std::move(network); }

void AdNetwork::Update(float unscaledDeltaTime) {
    if (const auto& network = Current()) network->Update(unscaledDeltaTime);
}

}  // namespace Platform::Ads
