#pragma once

// The player's save as the cloud keeps it: the game's save record implements ICloudSave, and CloudSaveType names
// that record's class to the cloud login, which makes one from the stored JSON text.
//
//     struct GameSave : ICloudSave { int level = 0; std::int64_t savedAt = 0; ... };
//     BOOST_DESCRIBE_STRUCT(GameSave, (), (level, savedAt))
//     args.CloudSaveType = CloudSaveType::Of<GameSave>();

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/json/Json.h"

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

// The class of a save record; the default one names none.
class CloudSaveType {
public:
    CloudSaveType() = default;

    template <class T>
    requires std::derived_from<T, ICloudSave> && std::default_initializable<T>
    static CloudSaveType Of() {
        return CloudSaveType(Platform::TypeName<T>(), [](std::string_view json) -> std::shared_ptr<ICloudSave> {
            auto save = std::make_shared<T>();
            Platform::Json::FromJson(json, *save);
            return save;
        });
    }

    explicit operator bool() const noexcept { return static_cast<bool>(parse_); }
    // The class's short name; empty for none.
    const std::string& Name() const noexcept { return name_; }
    // A new record read from the text: SerializationException for text that is no JSON or does not fit the record.
    std::shared_ptr<ICloudSave> Parse(std::string_view json) const { return parse_(json); }

private:
    CloudSaveType(std::string name, std::function<std::shared_ptr<ICloudSave>(std::string_view)> parse)
        : name_(std::move(name)), parse_(std::move(parse)) {}

    std::string name_;
    std::function<std::shared_ptr<ICloudSave>(std::string_view)> parse_;
};

}  // namespace OrvaneFramework
