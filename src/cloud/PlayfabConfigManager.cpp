/*
 * Keeps configuration objects in step with the backend's title data, using the copy in the local
 * store until, or instead of, an answer. At start the stored copies are read into the configured
 * assets, then a sync runs at once or on the next login and can repeat on a timer. Both LoadConfig
 * forms hand Fetch a Load, which makes sure of a login, asks for the document and calls the load's
 * done function with the text or null. Failures are logged and the load still settles, so a sync
 * cannot hang on one bad document.
 */
#include "cloud/PlayfabConfigManager.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "core/app/IApp.h"
#include "core/services/ITimer.h"
#include "platform/backend/Backend.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

TOWER_ASSET_CLASS(OrvaneFramework::PlayfabConfigManagerConfig)

namespace OrvaneFramework {

TOWER_MODULE(PlayfabConfigManager, ICloudConfigManager)

// One load of one document: its key, the type it was asked for as, and what to do with the document's text (null
// when there is none to read).
struct PlayfabConfigManager::Load {
    std::string key;
    std::string typeArgument;
    std::function<void(const std::string* text)> done;
};

PlayfabConfigManager::PlayfabConfigManager(ModuleConfigLink config) : Module(std::move(config)) {}

IPromise<> PlayfabConfigManager::GetInitPromise() {
    config = GetModuleConfig<PlayfabConfigManagerConfig>();
    auth = app()->GetModule<ICloudAuthentication>();
    serializator = app()->Serializator();
    // Stored copies go in before any request, so the assets hold the last saved values even when
    // the backend cannot be reached.
    for (Platform::ScriptableObject* asset : Assets()) {
        const ConfigType* type = ConfigType::Of(*asset);
        if (!type || !serializator) continue;
        serializator->DeserializeText(type->Name(), [&](std::string_view text) { type->FromJson(text, asset); });
    }
    // With a player already known, the start's promise waits for the first sync; otherwise it
    // resolves at once and the sync follows a login.
    if (auth && auth->LoggedIn()) return SyncConfigs();
    if (auth) {
        loginHandler = auth->OnLogin().Add([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) SyncConfigs();
        });
        listening = true;
    }
    return Promise<>::Resolved();
}

void PlayfabConfigManager::Unload() { StopListening(); }

void PlayfabConfigManager::StopListening() {
    // The flag makes a second call, or one without a handler added, do nothing.
    if (listening && auth) auth->OnLogin().Remove(loginHandler);
    listening = false;
}

std::vector<Platform::ScriptableObject*> PlayfabConfigManager::Assets() const {
    std::vector<Platform::ScriptableObject*> assets;
    if (!config) return assets;
    for (const ConfigAssetLink& link : config->configsToSync) {
        if (Platform::ScriptableObject* asset = link.Value()) {
            assets.push_back(asset);
        } else {
            Platform::Debug::LogError("No configuration asset at " + link.GetPath() + " to synchronise");
        }
    }
    return assets;
}

IPromise<> PlayfabConfigManager::SyncConfigs() {
    auto result = Promise<>::Create();
    const std::vector<Platform::ScriptableObject*> assets = Assets();
    // With no loads the countdown below would never run, so the empty case has to resolve here.
    if (assets.empty()) {
        result.Resolve();
        return result;
    }
    // Holds the full count before the first load starts, so loads that settle inside the loop
    // cannot end the sync early: with 3 assets it goes 3, 2, 1, 0 and only the last one resolves.
    auto remaining = std::make_shared<std::size_t>(assets.size());
    const float frequency = config->autoSyncFrequency;
    const std::weak_ptr<int> alive = alive_;
    for (Platform::ScriptableObject* asset : assets) {
        LoadConfig(*asset).Always([this, alive, remaining, result, frequency] {
            if (--*remaining > 0) return;
            // Zero or a negative frequency means no repeat. The wait starts when the last load has
            // settled, so with a frequency of 60 and loads taking 2, syncs start 62 apart.
            if (!alive.expired() && frequency > 0) {
                if (ITimer* timer = app()->Timer()) {
                    timer->WaitForUnscaled(frequency).Done([this, alive] {
                        if (!alive.expired()) SyncConfigs();
                    });
                }
            }
            result.Resolve();
        });
    }
    return result;
}

// Resolves with the stored record unless a fetched one could be read. The type is captured by
// reference and must outlive the load.
IPromise<std::any> PlayfabConfigManager::LoadConfig(const RecordType& type) {
    auto promise = Promise<std::any>::Create();
    auto working = std::make_shared<std::any>(serializator ? serializator->Deserialize(type) : std::any());
    const std::weak_ptr<int> alive = alive_;
    Fetch(std::make_shared<Load>(
        Load{type.Name(), type.Name(), [this, alive, &type, promise, working](const std::string* text) {
                 if (text && !alive.expired()) {
                     try {
                         // Read into a separate value first, so a document that fails to parse
                         // leaves the stored record as the result.
                         std::any read = type.FromJson(*text);
                         *working = std::move(read);
                         if (serializator) serializator->Serialize(*working, type, true);
                     } catch (...) {
                         Log(Platform::Describe(std::current_exception()).message);
                     }
                 }
                 promise.Resolve(*working);
             }}));
    return promise;
}

// Fills the caller's object in place, first from the stored text and then from the backend's. The
// object is held by bare pointer, so it must stay valid until the promise settles.
IPromise<> PlayfabConfigManager::LoadConfig(const ConfigType* type, void* configToOverride,
                                            std::string_view typeArgument) {
    if (!type) {
        Platform::Debug::LogError("Cannot load a configuration of type " + std::string(typeArgument) +
                                  ": its class has no JSON form");
        return Promise<>::Resolved();
    }
    auto promise = Promise<>::Create();
    if (serializator) {
        serializator->DeserializeText(type->Name(),
                                      [&](std::string_view text) { type->FromJson(text, configToOverride); });
    }
    const std::weak_ptr<int> alive = alive_;
    Fetch(std::make_shared<Load>(Load{type->Name(), std::string(typeArgument),
                                      [this, alive, type, configToOverride, promise](const std::string* text) {
                                          if (text && !alive.expired()) {
                                              try {
                                                  type->FromJson(*text, configToOverride);
                                                  // Stores the object as it stands after the read, not
                                                  // the received text; the next load starts from it.
                                                  if (serializator)
                                                      serializator->SerializeText(type->Name(),
                                                                                  type->ToJson(configToOverride), true);
                                                  Log("Config loaded");
                                              } catch (...) {
                                                  Platform::Debug::LogException(std::current_exception());
                                              }
                                          }
                                          promise.Resolve();
                                      }}));
    return promise;
}

// Calls the load's done function on each way out, with null when there is no text, since the
// promises of both LoadConfig forms resolve only there.
void PlayfabConfigManager::Fetch(std::shared_ptr<Load> load) {
    const std::weak_ptr<int> alive = alive_;
    const auto loginFailed = [this, alive, load] {
        if (!alive.expired()) Log("Cannot login, using default config of type " + load->typeArgument);
        load->done(nullptr);
    };
    const auto fetch = [this, alive, load] {
        // A login may have been waited for in between, so the module can be gone by now; the
        // caller still gets its answer.
        if (alive.expired()) {
            load->done(nullptr);
            return;
        }
        Platform::Backend::GetTitleDataRequest request;
        request.Keys = std::vector<std::string>{load->key};
        // A client that answers inside the call leaves what the answer's handlers throw to the caller.
        auto answered = std::make_shared<bool>(false);
        try {
            Platform::Backend::Backend::Client().GetTitleData(
                request,
                [this, alive, load, answered](const Platform::Backend::GetTitleDataResult& result) {
                    *answered = true;
                    const std::string* text = nullptr;
                    if (result.Data) {
                        if (const auto found = result.Data->find(load->key); found != result.Data->end()) {
                            // Points into the answer, so done has to use the text during the call
                            // and not keep the pointer.
                            text = &found->second;
                        }
                    }
                    if (!text && !alive.expired()) Log("Cannot get title data with key " + load->key);
                    load->done(text);
                },
                [this, alive, load, answered](const Platform::Backend::BackendError& error) {
                    *answered = true;
                    if (!alive.expired()) Log(error.errorMessage);
                    load->done(nullptr);
                });
        } catch (const std::exception& error) {
            // Once answered, the exception came from a handler and the load may already be
            // settled, so done is not called again.
            if (*answered) throw;
            // The client refuses at once while nobody is logged in to it.
            Log(error.what());
            load->done(nullptr);
        }
    };

    if (!auth) {
        loginFailed();
        return;
    }
    // Both are needed: a profile kept from an earlier run makes LoggedIn true before any login,
    // and a reported disconnect clears Connected while the profile stays.
    if (auth->LoggedIn() && auth->Connected().Value()) {
        fetch();
        return;
    }
    // Loads that get here together do not each send a login, as the login module shares a device
    // login still unanswered.
    const IPromise<CloudActionResult> login = auth->Login();
    login.Done([fetch, loginFailed](CloudActionResult result) {
        if (result == CloudActionResult::Success) {
            fetch();
        } else {
            loginFailed();
        }
    });
    // A login rejected for want of the player's data is a login that failed: the load still settles.
    login.Catch([loginFailed](const std::exception_ptr&) { loginFailed(); });
}

}  // namespace OrvaneFramework
