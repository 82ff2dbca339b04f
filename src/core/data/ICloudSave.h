#pragma once

// The player's save as the cloud keeps it: the game's save record implements ICloudSave, and CloudSaveType names
// that record's class to the cloud login, which makes one from the stored JSON text and keeps its local copy.
//
//     struct GameSave : ICloudSave { int level = 0; std::int64_t savedAt = 0; ... };
//     BOOST_DESCRIBE_STRUCT(GameSave, (), (level, savedAt))
//     args.CloudSaveType = CloudSaveType::Of<GameSave>();

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/ISerializator.h"
#include "platform/base/Exception.h"
#include "platform/base/TypeName.h"

namespace OrvaneFramework {

class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    // The save's content as rows for the player: a localization key naming the value, and the value's text as it is
    // shown.
    virtual std::vector<std::pair<std::string, std::string>> GetValuesDescription() const = 0;
    // When the save was written, in unix seconds on the server's clock.
    virtual std::int64_t SaveTimestamp() const = 0;
};

// What a save record is: an ICloudSave that the local store can keep.
template <class T>
concept CloudSaveRecord = std::derived_from<T, ICloudSave> && CacheRecord<T>;

// A save record's class handed over at run time: its short name, its JSON form, and its entry in the local store
// (ISerializator), which keys it by that name. The default one names none.
class CloudSaveType {
public:
    CloudSaveType() = default;

    template <CloudSaveRecord T>
    static CloudSaveType Of() {
        CloudSaveType type;
        type.record_ = &RecordType::Of<T>();
        type.toRecord_ = [](const ICloudSave& save) {
            const T* typed = dynamic_cast<const T*>(&save);
            if (!typed) throw Platform::InvalidCastException("The save is no " + Platform::TypeName<T>());
            return std::any(*typed);
        };
        type.fromRecord_ = [](const std::any& record) -> std::shared_ptr<ICloudSave> {
            const T* typed = std::any_cast<T>(&record);
            if (!typed) throw Platform::InvalidCastException("The record is no " + Platform::TypeName<T>());
            return std::make_shared<T>(*typed);
        };
        return type;
    }

    explicit operator bool() const noexcept { return record_ != nullptr; }
    // The class's short name; empty for none.
    const std::string& Name() const noexcept;
    // A new record read from the text: SerializationException for text that is no JSON or does not fit the record.
    std::shared_ptr<ICloudSave> Parse(std::string_view json) const { return FromRecord(Record().FromJson(json)); }
    // The compact JSON text of a save of this class; InvalidCastException for a save of another.
    std::string ToJson(const ICloudSave& save) const { return Record().ToJson(ToRecord(save)); }

    // The local store's face of the class; InvalidOperationException for none.
    const RecordType& Record() const;
    // A copy of the save as the local store takes it; InvalidCastException for a save of another class.
    std::any ToRecord(const ICloudSave& save) const { return toRecord_(save); }
    // A new save from what the local store gave; InvalidCastException for a record of another class.
    std::shared_ptr<ICloudSave> FromRecord(const std::any& record) const { return fromRecord_(record); }

private:
    const RecordType* record_ = nullptr;
    std::any (*toRecord_)(const ICloudSave& save) = nullptr;
    std::shared_ptr<ICloudSave> (*fromRecord_)(const std::any& record) = nullptr;
};

}  // namespace OrvaneFramework
