/*
 * Starts without waiting for its configuration and applies that later. GetInitPromise arranges for
 * LoadConfig to run once the modules are initialized, LoadConfig asks the configuration module,
 * and Apply takes over the answer on the main thread. Each deferred step goes through self_, so an
 * answer that arrives after OnDestroy is dropped.
 */
#include "monetization/analytics/TenjinManager.h"

#include <optional>

#include "core/app/App.h"
#include "core/app/ModuleRegistry.h"
#include "monetization/analytics/detail/MainThread.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeploymentSettings.h"

namespace OrvaneFramework {

IPromise<> TenjinManager::GetInitPromise() {
    if (apiKey.empty()) apiKey = Platform::DeploymentSettings::Get(ApiKeySetting).value_or("");
    // Needed because a fresh TenjinConfig has enabled set to true.
    config.enabled = false;
    App<>::WaitForState(AppState::ModulesInitialized, [self = self_] {
        if (*self) (*self)->LoadConfig();
    });
    return Promise<>::Resolved();
}

void TenjinManager::OnDestroy() { *self_ = nullptr; }

void TenjinManager::LoadConfig() {
    cloudConfig = app()->GetModule<ICloudConfigManager>();
    if (!cloudConfig) return;
    cloudConfig->LoadConfig<TenjinConfig>().Done([self = self_](const std::optional<TenjinConfig>& loaded) {
        // Without a document the switches stay as GetInitPromise left them.
        if (!loaded) return;
        // The document is copied into the action, which may run after this callback's reference
        // has ended.
        detail::OnMainThread(self, [loaded = *loaded](TenjinManager& tenjin) { tenjin.Apply(loaded); });
    });
}

void TenjinManager::Apply(const TenjinConfig& loaded) {
    Platform::Debug::Log(Platform::Format("Tenjin config loaded: enabled: {0}. Log custom events: {1}",
                                          Platform::ToString(loaded.enabled), Platform::ToString(logCustomEvents)));
    config = loaded;
    if (config.enabled) Connect();
}

void TenjinManager::Connect() { Platform::Debug::Log("Tenjin is disabled. Ignoring..."); }

}  // namespace OrvaneFramework

TOWER_MODULE(OrvaneFramework::TenjinManager, OrvaneFramework::IAnalyticsManager)
