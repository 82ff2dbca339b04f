#pragma once

// The module of the configuration documents in the backend's title data. A configuration's document is keyed by its
// type's short name, in the title data and in the local store (which keeps the last document that read), and a
// request never fails: whatever goes wrong, the caller gets the local copy or keeps what it had.
//
//     cloudConfig->LoadConfig<TenjinConfig>().Done([](const std::optional<TenjinConfig>& config) { ... });
//     cloudConfig->LoadConfig(*lotteryConfig).Done([] { ... });          // an asset, overwritten in place
//
// Main thread only; the answers settle on the backend client's thread.

#include <any>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/IModule.h"
#include "core/modules/detail/ConvertPromise.h"
#include "core/services/ISerializator.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// What can be overwritten from a document: any JSON record, and configuration assets, which cannot be copied and
// are known by their own class at run time.
template <class T>
concept ConfigRecord = Platform::Json::Record<T> || Platform::Json::Customized<T>;
template <class T>
concept OverwritableConfig = ConfigRecord<T> || std::derived_from<T, Platform::ScriptableObject>;

// A configuration type handed over at run time for the overwrite form: the key of its document and its JSON form
// over an object of the type.
class ConfigType {
public:
    // A record's own type; its ToJson and FromJson take a T.
    template <ConfigRecord T>
    static const ConfigType& Of();
    // The asset's own class, whatever class it is held by; null when that class is not a registered asset class
    // (TOWER_ASSET_CLASS). Its ToJson and FromJson take the asset as a ScriptableObject.
    static const ConfigType* Of(const Platform::ScriptableObject& asset);

    // The short name, which is the document's key.
    const std::string& Name() const noexcept { return name_; }
    // The compact JSON text of `config`, an object of this type.
    std::string ToJson(const void* config) const;
    // Overwrites the fields that the text names in `config`, an object of this type; SerializationException when
    // the text is no such record, and then `config` is left as it was.
    void FromJson(std::string_view text, void* config) const;

private:
    ConfigType() = default;

    std::string name_;
    std::string (*toJson_)(const void* config) = nullptr;
    void (*readInto_)(std::string_view text, void* config) = nullptr;
    // Set for an asset's class, which does the reading instead.
    const Platform::AssetClasses::Form* assetForm_ = nullptr;
};

class ICloudConfigManager : public virtual IModule {
public:
    // A new configuration of type T: from the title data when it can be fetched and read (then also stored
    // locally), else the local copy, else none. Never rejects.
    template <CacheRecord T>
    IPromise<std::optional<T>> LoadConfig() {
        return detail::ConvertPromise<std::optional<T>>(LoadConfig(RecordType::Of<T>()), [](const std::any& config) {
            return config.has_value() ? std::optional<T>(std::any_cast<T>(config)) : std::nullopt;
        });
    }
    // The configuration as a T in an any; empty when there is none.
    virtual IPromise<std::any> LoadConfig(const RecordType& type) = 0;

    // Overwrites the configuration in place, first from the local copy, then from the title data (storing it
    // locally when it reads), under the name of its own class: an asset held as a ScriptableObject is read as the
    // class it is. Resolves when that is done or has failed; never rejects. `configToOverride` must outlive the
    // promise.
    template <OverwritableConfig T>
    IPromise<> LoadConfig(T& configToOverride) {
        if constexpr (std::derived_from<T, Platform::ScriptableObject>) {
            Platform::ScriptableObject& asset = configToOverride;
            return LoadConfig(ConfigType::Of(asset), &asset, Platform::TypeName<T>());
        } else {
            return LoadConfig(&ConfigType::Of<T>(), &configToOverride, Platform::TypeName<T>());
        }
    }
    // `configToOverride` is an object of `type` (null: a class that has no JSON form); `typeArgument` names the
    // type it was handed over as.
    virtual IPromise<> LoadConfig(const ConfigType* type, void* configToOverride, std::string_view typeArgument) = 0;
};

template <ConfigRecord T>
const ConfigType& ConfigType::Of() {
    static const ConfigType type = [] {
        ConfigType made;
        made.name_ = Platform::TypeName<T>();
        made.toJson_ = [](const void* config) { return Platform::Json::ToJson(*static_cast<const T*>(config)); };
        made.readInto_ = [](std::string_view text, void* config) {
            Platform::Json::Overwrite(text, *static_cast<T*>(config));
        };
        return made;
    }();
    return type;
}

inline std::string ConfigType::ToJson(const void* config) const {
    if (assetForm_) return assetForm_->toJson(*static_cast<const Platform::ScriptableObject*>(config));
    return toJson_(config);
}

inline void ConfigType::FromJson(std::string_view text, void* config) const {
    if (assetForm_) {
        assetForm_->overwrite(text, *static_cast<Platform::ScriptableObject*>(config));
    } else {
        readInto_(text, config);
    }
}

}  // namespace OrvaneFramework
