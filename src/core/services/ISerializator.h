#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/app/IModule.h"
#include "platform/base/TypeName.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// The local cache: one JSON record per record type, stored under the type's short name. The typed operations
// below rest on the by-name ones, which the serializer module implements; the rest of its interface comes with it.
class ISerializator : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    template <class T>
    bool Exists() {
        return Exists(Platform::TypeName<T>());
    }
    // The stored record, or nothing.
    template <class T>
    std::optional<T> Deserialize() {
        const auto json = Read(Platform::TypeName<T>());
        if (!json) return std::nullopt;
        return Platform::Json::FromJson<T>(*json);
    }
    template <class T>
    void Serialize(const T& data, bool overwrite = true) {
        Write(Platform::TypeName<T>(), Platform::Json::ToJson(data), overwrite);
    }

    virtual bool Exists(std::string_view typeName) = 0;
    // The stored JSON text, or nothing.
    virtual std::optional<std::string> Read(std::string_view typeName) = 0;
    virtual void Write(std::string_view typeName, std::string json, bool overwrite) = 0;
};

}  // namespace OrvaneFramework
