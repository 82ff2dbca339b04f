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
    if (!network) network = std::make_shared<SimulatedAdNetwork>();
    return *network;
}

void AdNetwork::SetService(std::shared_ptr<IAdNetwork> network) { Current() = std::move(network); }

void AdNetwork::Update(float unscaledDeltaTime) {
    if (const auto& network = Current()) network->Update(unscaledDeltaTime);
}

}  // namespace Platform::Ads
