#pragma once

#include <any>
#include <functional>
#include <string_view>

#include "core/app/Module.h"
#include "core/services/ISerializator.h"

namespace OrvaneFramework {

// The local cache over the engine's stored settings: the record's compact JSON text is the string value of its
// key. Its error lines go straight to the engine log.
class JsonSerializator : public Module, public virtual ISerializator {
public:
    static constexpr bool DefaultModule = true;

    using ISerializator::Delete;
    using ISerializator::Deserialize;
    using ISerializator::Exists;
    using ISerializator::Serialize;

    std::any Deserialize(const RecordType& type) override;
    void Deserialize(const RecordType& type, void* objectToOverwrite) override;
    void Serialize(const std::any& data, const RecordType& type, bool overwrite) override;
    void SerializeText(std::string_view key, std::string_view text, bool overwrite) override;
    bool DeserializeText(std::string_view key, const std::function<void(std::string_view text)>& read) override;
    bool Exists(const RecordType& type) override;
    void Delete(const RecordType& type) override;
};

}  // namespace OrvaneFramework
