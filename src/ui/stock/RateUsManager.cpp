/*
 * Keeps one stored flag that decides whether the player is still asked. GetInitPromise loads it,
 * TryToRateUs reads it and shows the window, and the window's rating event sets it, stores it and
 * resolves the caller's promise.
 */
#include "ui/stock/RateUsManager.h"

#include <string>

#include "core/app/IApp.h"
#include "core/services/ISerializator.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Exception.h"
#include "platform/engine/Resources.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/RateUsWindow.h"

TOWER_ASSET_CLASS(OrvaneFramework::RateUsConfig)

namespace OrvaneFramework {

TOWER_MODULE(RateUsManager, IRateUsManager)

RateUsManager::RateUsManager(ModuleConfigLink config) : Module(std::move(config)) {}

IPromise<> RateUsManager::GetInitPromise() {
    config = GetModuleConfig<RateUsConfig>();
    ISerializator* serializator = app()->Serializator();
    if (!serializator->Exists<RateUsState>()) serializator->Serialize(RateUsState{}, true);
    // When Deserialize gives nothing, the player counts as not having rated.
    state = serializator->Deserialize<RateUsState>().value_or(RateUsState{});
    return Promise<>::Resolved();
}

IPromise<bool> RateUsManager::TryToRateUs() {
    auto promise = Promise<bool>::Create();
    if (state.wasGameRated) {
        promise.Resolve(false);
        return promise;
    }
    auto* windows = app()->GetModule<IWindowsManager>();
    auto* window = windows ? dynamic_cast<RateUsWindow*>(windows->Show<RateUsWindow>()) : nullptr;
    if (!window) throw Platform::NullReferenceException("There is no windows manager with a RateUsWindow");
    // The handler stays on the window, which can outlast this module, so alive_ is tested before
    // anything is read through this.
    window->OnGameRated.Add([this, alive = std::weak_ptr<int>(alive_), promise] {
        if (alive.expired()) return;
        if (auto* manager = app()->GetModule<IWindowsManager>()) {
            manager->Show<PopUpWindow, std::string>("#thanks");
        }
        // Set and stored before the promise resolves, so a caller that asks again from its handler
        // already gets false.
        state.wasGameRated = true;
        app()->Serializator()->Serialize(state, true);
        promise.Resolve(true);
    });
    return promise;
}

}  // namespace OrvaneFramework
