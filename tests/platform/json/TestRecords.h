/*
 * Sample records shared by the JSON tests, chosen so that Everything contains one field for each
 * kind of value the library handles. Types become convertible in two ways: by a Boost.Describe
 * description, or by a pair of free functions as for SpriteLink. The order of names in a
 * description is the order of keys in the JSON, and the tests compare exact text.
 */
#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace JsonTest {

// Values 2 to 4 have no name, which lets the tests send an unnamed number. Without an EnumAsName
// specialization the enum is written as a number.
enum class Status { Active, Completed, Rewarded = 5 };

enum class Color : std::uint8_t { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Color, Red, Green, Blue)

struct Step {
    int reward = 0;
    std::int64_t startAmount = 0;
    bool rewardClaimed = false;
    bool operator==(const Step&) const = default;
};
BOOST_DESCRIBE_STRUCT(Step, (), (reward, startAmount, rewardClaimed))

// A link by path, made JSON-able by the free functions instead of a description.
struct SpriteLink {
    std::string path;
    bool operator==(const SpriteLink&) const = default;
};
// The outer list holds one pair that starts with a string, which Boost.JSON builds into an object
// and not an array.
inline boost::json::value ToJsonValue(const SpriteLink& link) { return {{"Path", link.path}}; }
inline void FromJsonValue(const boost::json::value& json, SpriteLink& into) {
    // Both as_object and at throw when the shape is wrong, before path is assigned.
    into.path = json.as_object().at("Path").as_string();
}

// Private fields, as the original's serialized private members.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : stringValue(std::move(value)) {}
    bool operator==(const Secret&) const = default;

private:
    // Stands inside the class so that the description can reach the private member, which goes in
    // the last of the four lists.
    BOOST_DESCRIBE_CLASS(Secret, (), (), (), (stringValue))
    std::string stringValue;
};

struct Everything {
    bool flag = false;
    std::int8_t tiny = 0;
    std::uint8_t byte = 0;
    std::int16_t small = 0;
    std::uint16_t usmall = 0;
    int number = 0;
    unsigned unumber = 0;
    std::int64_t big = 0;
    std::uint64_t ubig = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Status status = Status::Active;
    Color color = Color::Red;
    std::optional<int> maybe;
    std::optional<std::string> nothing;
    std::vector<Step> steps;
    std::array<int, 3> triple{};
    std::map<std::string, int> counts;
    std::unordered_map<std::string, Step> byName;
    Step nested;
    boost::json::value extra;
    SpriteLink icon;
    Secret secret;
    bool operator==(const Everything&) const = default;
};
// A new member must be added here as well, or it is neither read nor written.
BOOST_DESCRIBE_STRUCT(Everything, (),
                      (flag, tiny, byte, small, usmall, number, unumber, big, ubig, ratio, precise, text, status, color,
                       maybe, nothing, steps, triple, counts, byName, nested, extra, icon, secret))

struct ItemConfig {
    std::string id;
    std::string titleKey;
};
BOOST_DESCRIBE_STRUCT(ItemConfig, (), (id, titleKey))

struct QuestConfig : ItemConfig {
    int targetAmount = 0;
};
// Naming the base makes its fields part of this record, ahead of its own.
BOOST_DESCRIBE_STRUCT(QuestConfig, (ItemConfig), (targetAmount))

struct RepeatableQuestConfig : QuestConfig {
    bool repeatable = false;
};
BOOST_DESCRIBE_STRUCT(RepeatableQuestConfig, (QuestConfig), (repeatable))

}  // namespace JsonTest

// Must be visible before the first conversion of a Color, so it stays in the header with the enum.
template <>
struct Platform::Json::EnumAsName<JsonTest::Color> : std::true_type {};
