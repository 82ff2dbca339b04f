#pragma once

// The local cache: one JSON record per record type, kept in the engine's stored settings under the type's short
// name (no namespace, no enclosing class), and saved to disk with every write.
//
//     if (serializator.Exists<RateUsState>()) state = *serializator.Deserialize<RateUsState>();
//     serializator.Serialize(state, true);
//
// Two record types with the same short name share one entry. Main thread only.

#include <any>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "core/app/IModule.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

// What the cache can keep: a default-constructible JSON-able record (platform/json).
template <class T>
concept CacheRecord = std::default_initializable<T> && std::copyable<T> &&
    (Platform::Json::Record<T> || Platform::Json::Customized<T>);

// A record type handed over at run time: the key of its entry and its JSON form.
class RecordType {
public:
    template <CacheRecord T>
    static const RecordType& Of();

    // The short name, which is the entry's key.
    const std::string& Name() const noexcept { return name_; }
    const std::type_info& Type() const noexcept { return *type_; }

    // The compact JSON text of the record that `record` holds; InvalidCastException when it holds another type.
    std::string ToJson(const std::any& record) const { return toJson_(record); }
    // A new record read from the text; SerializationException when the text is no such record.
    std::any FromJson(std::string_view text) const { return fromJson_(text); }
    // The same from a parsed JSON value.
    std::any FromValue(const boost::json::value& json) const { return fromValue_(json); }
    // Overwrites the fields that the text names in `record`, an object of this type; errors as above, and then
    // `record` is left as it was.
    void FromJson(std::string_view text, void* record) const { readInto_(text, record); }

private:
    RecordType() = default;

    std::string name_;
    const std::type_info* type_ = &typeid(void);
    std::string (*toJson_)(const std::any& record) = nullptr;
    std::any (*fromJson_)(std::string_view text) = nullptr;
    std::any (*fromValue_)(const boost::json::value& json) = nullptr;
    void (*readInto_)(std::string_view text, void* record) = nullptr;
};

class ISerializator : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // The stored record, or nothing (also when the stored text cannot be read: an error line).
    template <CacheRecord T>
    std::optional<T> Deserialize() {
        std::any record = Deserialize(RecordType::Of<T>());
        if (!record.has_value()) return std::nullopt;
        return std::any_cast<T>(std::move(record));
    }
    // The stored record as a T in an any; empty when there is none.
    virtual std::any Deserialize(const RecordType& type) = 0;
    // Overwrites the fields that the stored record names and answers the object; untouched when nothing is stored.
    template <CacheRecord T>
    T& Deserialize(T& objectToOverwrite) {
        Deserialize(RecordType::Of<T>(), &objectToOverwrite);
        return objectToOverwrite;
    }
    // `objectToOverwrite` is an object of `type`.
    virtual void Deserialize(const RecordType& type, void* objectToOverwrite) = 0;

    // Stores the record and saves; when one is stored already and `overwrite` is false, an error line instead.
    template <CacheRecord T>
    void Serialize(const T& data, bool overwrite = true) {
        Serialize(std::any(data), RecordType::Of<T>(), overwrite);
    }
    // `data` holds a record of `type`.
    virtual void Serialize(const std::any& data, const RecordType& type, bool overwrite) = 0;

    template <CacheRecord T>
    bool Exists() {
        return Exists(RecordType::Of<T>());
    }
    virtual bool Exists(const RecordType& type) = 0;

    // An entry kept as its JSON text, for an object the cache cannot hold as a value (a configuration asset cannot
    // be copied): the key is the object's type's short name, and the object reads and writes its own JSON form.
    //
    //     serializator.SerializeText(type.Name(), type.ToJson(asset), true);
    //     serializator.DeserializeText(type.Name(), [&](std::string_view text) { type.FromJson(text, asset); });
    //
    // Stores the text and saves; when one is stored already and `overwrite` is false, an error line instead.
    virtual void SerializeText(std::string_view key, std::string_view text, bool overwrite) = 0;
    // Hands the stored text to `read`; false when nothing is stored, or when `read` throws (the same error line as
    // an entry that cannot be read).
    virtual bool DeserializeText(std::string_view key, const std::function<void(std::string_view text)>& read) = 0;

    // Removes the entry; the removal reaches the disk with the next save of the stored settings.
    template <CacheRecord T>
    void Delete() {
        Delete(RecordType::Of<T>());
    }
    virtual void Delete(const RecordType& type) = 0;
};

template <CacheRecord T>
const RecordType& RecordType::Of() {
    static const RecordType type = [] {
        RecordType made;
        made.name_ = Platform::TypeName<T>();
        made.type_ = &typeid(T);
        made.toJson_ = [](const std::any& record) {
            const T* value = std::any_cast<T>(&record);
            if (!value) {
                throw Platform::InvalidCastException("Cannot serialize a " + std::string(record.type().name()) +
                                                     " as " + Platform::TypeName<T>());
            }
            return Platform::Json::ToJson(*value);
        };
        made.fromJson_ = [](std::string_view text) { return std::any(Platform::Json::FromJson<T>(text)); };
        made.fromValue_ = [](const boost::json::value& json) { return std::any(Platform::Json::FromValue<T>(json)); };
        made.readInto_ = [](std::string_view text, void* record) {
            Platform::Json::Overwrite(text, *static_cast<T*>(record));
        };
        return made;
    }();
    return type;
}

}  // namespace OrvaneFramework
