#pragma once

// Quests and achievements: a configuration (what the item is, from the synced configuration document) and a state
// record (the player's progress, kept locally and exchanged with the backend), both JSON records whose keys are
// their field names in declaration order. A state record computes its status, progress and reward from its own
// kind of configuration:
//
//     QuestData quest = config.CreateQuest();
//     if (quest.GetStatus(config) == ProgressItemStatus::Completed) ...
//
// Handing a record the configuration of the other kind is an InvalidCastException.

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "core/app/Link.h"
#include "platform/base/TypeName.h"

namespace OrvaneFramework {

enum class ProgressItemStatus : std::int32_t { Active = 0, Completed = 1, Rewarded = 2, OnCooldown = 3, Obsolete = 4 };
BOOST_DESCRIBE_ENUM(ProgressItemStatus, Active, Completed, Rewarded, OnCooldown, Obsolete)

// Progress as a bar shows it.
struct ItemProgress {
    std::int32_t current = 0;
    std::int32_t target = 0;
    friend bool operator==(const ItemProgress&, const ItemProgress&) = default;
};

// The base of the quest and achievement configurations.
struct ProgressItemConfig {
    // Shared with the backend and with the state record.
    std::string id;
    std::string titleKey;
    std::string descriptionKey;
    SpriteLink icon;

    virtual ~ProgressItemConfig() = default;

protected:
    ProgressItemConfig() = default;
    ProgressItemConfig(const ProgressItemConfig&) = default;
    ProgressItemConfig(ProgressItemConfig&&) = default;
    ProgressItemConfig& operator=(const ProgressItemConfig&) = default;
    ProgressItemConfig& operator=(ProgressItemConfig&&) = default;
};
BOOST_DESCRIBE_STRUCT(ProgressItemConfig, (), (id, titleKey, descriptionKey, icon))

// The common view of quest and achievement state records.
class IProgressData {
public:
    virtual ~IProgressData() = default;

    virtual const std::string& GetId() const = 0;
    virtual ItemProgress GetProgress(const ProgressItemConfig& config) const = 0;
    virtual float GetProgressNormalized(const ProgressItemConfig& config) const = 0;
    // Not const: reading a claimed repeatable quest re-arms it.
    virtual ProgressItemStatus GetStatus(const ProgressItemConfig& config) = 0;
    virtual std::int32_t GetReward(const ProgressItemConfig& config) const = 0;

protected:
    IProgressData() = default;
    IProgressData(const IProgressData&) = default;
    IProgressData(IProgressData&&) = default;
    IProgressData& operator=(const IProgressData&) = default;
    IProgressData& operator=(IProgressData&&) = default;
};

namespace detail {
[[noreturn]] void FailConfigKind(std::string_view expected);

template <class C>
const C& ConfigAs(const ProgressItemConfig& config) {
    if (const auto* typed = dynamic_cast<const C*>(&config)) return *typed;
    FailConfigKind(Platform::TypeName<C>());
}
}  // namespace detail

}  // namespace OrvaneFramework
