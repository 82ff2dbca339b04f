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
#include "platform/json/Json.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// What can be overwritten from a document: any JSON record, configuration assets included (which cannot be copied).
template <class T>
concept ConfigRecord = Platform::Json::Record<T> || Platform::Json::Customized<T>;

// A configuration type handed over at run time for the overwrite form: the key of its document and its JSON form
// over an object of the type.
class ConfigType {
public:
    template <ConfigRecord T>
    static const ConfigType& Of();

    // The short name, which is the document's key.
    const std::string& Name() const noexcept { return name_; }
    // The compact JSON text of `config`, an object of this type.
    std::string ToJson(const void* config) const { return toJson_(config); }
    // Overwrites the fields that the text names in `config`, an object of this type; SerializationException when
    // the text is no such record, which can leave `config` read in part.
    void FromJson(std::string_view text, void* config) const { readInto_(text, config); }

private:
    ConfigType() = default;

    std::string name_;
    std::string (*toJson_)(const void* config) = nullptr;
    void (*readInto_)(std::string_view text, void* config) = nullptr;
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
    // locally when it reads). Resolves when that is done or has failed; never rejects.
    template <ConfigRecord T>
    IPromise<> LoadConfig(T& configToOverride) {
        return LoadConfig(ConfigType::Of<T>(), &configToOverride);
    }
    // `configToOverride` is an object of `type`; it must outlive the promise.
    virtual IPromise<> LoadConfig(const ConfigType& type, void* configToOverride) = 0;
};

template <ConfigRecord T>
const ConfigType& ConfigType::Of() {
    static const ConfigType type = [] {
        ConfigType made;
        made.name_ = Platform::TypeName<T>();
        made.toJson_ = [](const void* config) { return Platform::Json::ToJson(*static_cast<const T*>(config)); };
        made.readInto_ = [](std::string_view text, void* config) {
            Platform::Json::FromJson(text, *static_cast<T*>(config));
        };
        return made;
    }();
    return type;
}

}  // namespace OrvaneFramework
