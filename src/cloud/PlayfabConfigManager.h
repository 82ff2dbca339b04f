#pragma once

// The configuration documents of the backend's title data: a configuration type's document is the title-data entry
// named by the type's short name, and the local store keeps the last one that read under the same name.
//
// The configuration assets of `configsToSync` are overwritten from their local copies at the start, then from the
// title data by a pass over all of them (SyncConfigs), at the start when a player profile is held, else at every
// login event. A pass that ends waits `autoSyncFrequency` seconds of real time and runs the next; every cycle so
// begun goes on for the application's life, beside the others.
//
// Nothing fails to its caller: a login that does not succeed ("Cannot login, using default config of type X"), a
// backend error (its message), a missing entry ("Cannot get title data with key X") or a document that does not
// read whole leaves what the caller had, the local copy first. Only a document that read is stored. The lines go to
// the module log (`enableDebugLog`), but the exception of an asset whose document does not read, which goes to the
// engine log. Main thread.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Link.h"
#include "core/app/Module.h"
#include "core/app/ModuleConfig.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudConfigManager.h"
#include "core/services/ISerializator.h"
#include "platform/base/Event.h"
#include "platform/engine/Assets.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// A configuration asset whose document is synchronised.
class ConfigAssetLink : public LinkTo<Platform::ScriptableObject> {
public:
    using LinkTo::LinkTo;
};

// assets/Resources/Configs/PlayfabConfigManagerConfig.json:
//
//     {"$type": "PlayfabConfigManagerConfig", "enableDebugLog": false,
//      "configsToSync": [{"Path": "Configs/LotteryConfig"}], "autoSyncFrequency": 30}
struct PlayfabConfigManagerConfig : ModuleConfig {
    std::vector<ConfigAssetLink> configsToSync;
    // Seconds of real time from the end of one pass to the start of the next; 0 or less: one pass only.
    float autoSyncFrequency = 30;
};
BOOST_DESCRIBE_STRUCT(PlayfabConfigManagerConfig, (ModuleConfig), (configsToSync, autoSyncFrequency))

class PlayfabConfigManager : public Module, public virtual ICloudConfigManager {
public:
    using Configurable = PlayfabConfigManagerConfig;
    using DependsOnModules = ModuleList<ICloudAuthentication, ISerializator>;

    explicit PlayfabConfigManager(ModuleConfigLink config = {});

    using ICloudConfigManager::LoadConfig;
    IPromise<std::any> LoadConfig(const RecordType& type) override;
    IPromise<> LoadConfig(const ConfigType* type, void* configToOverride, std::string_view typeArgument) override;

    // Overwrites every asset of `configsToSync` from the title data; resolves once each load has settled. The pass
    // that resolves it schedules the next one.
    IPromise<> SyncConfigs();

    void Unload() override;

protected:
    IPromise<> GetInitPromise() override;

private:
    struct Load;

    // Logs in first unless a player is logged in and connected, then fetches the load's document and hands it to
    // the load; nothing, after the line of what went wrong, when there is none to read.
    void Fetch(std::shared_ptr<Load> load);
    std::vector<Platform::ScriptableObject*> Assets() const;
    void StopListening();

    const PlayfabConfigManagerConfig* config = nullptr;
    ICloudAuthentication* auth = nullptr;
    ISerializator* serializator = nullptr;
    Platform::EventToken loginHandler{};
    bool listening = false;
    // Answers and timer waits that arrive once the module is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
