#pragma once

// The Tenjin adapter. It sends nothing: its switches come from the backend's title data ("TenjinConfig"), loaded
// once the application is ready, and even when they enable it, connecting only says that it is disabled. Until a
// document arrives it counts as disabled. The API key belongs to the deployment: unless the object sets one it is
// the deployment setting TOWER_TENJIN_API_KEY (platform/engine/DeploymentSettings.h); nothing reads it and it is
// never logged.

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "core/modules/ICloudConfigManager.h"
#include "monetization/analytics/AnalyticsAdapter.h"

namespace OrvaneFramework {

class TenjinManager : public AnalyticsAdapter {
public:
    static constexpr const char* ApiKeySetting = "TOWER_TENJIN_API_KEY";

    // The title-data document "TenjinConfig".
    struct TenjinConfig {
        bool logRewardedAds = false;
        bool enabled = true;
    };

    TenjinManager() = default;
    TenjinManager(const TenjinManager& other)
        : AnalyticsAdapter(other), apiKey(other.apiKey), logCustomEvents(other.logCustomEvents), config(other.config) {}

    std::string apiKey;
    bool logCustomEvents = false;
    // The current switches.
    TenjinConfig config;
    // The configuration module, looked up once the application is ready.
    ICloudConfigManager* cloudConfig = nullptr;

protected:
    IPromise<> GetInitPromise() override;
    void OnDestroy() override;

private:
    void LoadConfig();
    void Apply(const TenjinConfig& loaded);
    void Connect();

    // What the callbacks of the configuration module, which may answer on another thread, hold.
    std::shared_ptr<TenjinManager*> self_ = std::make_shared<TenjinManager*>(this);
};

BOOST_DESCRIBE_STRUCT(TenjinManager::TenjinConfig, (), (logRewardedAds, enabled))

}  // namespace OrvaneFramework
