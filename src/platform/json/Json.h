#pragma once

// Records as JSON by field name.
//
// A record becomes JSON-able by describing it beside its declaration:
//
//     struct StepConfig {
//         int reward = 0;
//         std::int64_t startAmount = 0;
//     };
//     BOOST_DESCRIBE_STRUCT(StepConfig, (), (reward, startAmount))
//
//     struct QuestConfig : ProgressItemConfig {
//         std::vector<StepConfig> steps;
//     };
//     BOOST_DESCRIBE_STRUCT(QuestConfig, (ProgressItemConfig), (steps))
//
// A class with private fields uses BOOST_DESCRIBE_CLASS inside its body instead. The keys are the field names, in
// the order the macro lists them, fields of the bases first; the text is compact ({"a":1,"b":"x"}), so the same
// record always gives the same bytes.
//
// Field kinds: bool; every integer type but the character types (JSON numbers; reading takes an integral double
// and rejects a fraction or a value out of the field's range); float and double (written in the shortest form
// that reads back to the same value, so 0.1f is 0.1); std::string; enumerations (as their numbers; as their
// names when EnumAsName says so); std::optional (null when empty); std::vector and std::array; std::map and
// std::unordered_map keyed by std::string (JSON objects, written in key order); nested records;
// boost::json::value (kept as it is); and any type with the customization below. NaN and infinity have no JSON
// form: writing one is a SerializationException naming the field. ToJson(ToValue(x)) is ToJson(x); write values
// with ToJson too, as boost::json::serialize spells numbers in its own way (1E0).
//
// Reading is lenient: a missing key keeps the field's current value, a key without a field is ignored ("$type"
// included). Null reads as the empty value of a text, vector, map, optional or record; for a number, boolean,
// enumeration or std::array it is a type error. A vector or map is replaced as a whole by the one read. A value of
// the wrong type is a SerializationException whose message starts with the field's path ("steps[2].reward: expected
// an integer, got a string"); so is malformed text ("Invalid JSON at offset 7: syntax error"), which leaves the
// target untouched. A type error can leave a record read in part.
//
// Hooks: a record may declare `void OnBeforeSerialize() const`, called before it is written (GetField too), and
// `void OnAfterDeserialize()`, called after it is read (SetField too); nested records get theirs as well.
//
// Customization: a type that is not described becomes JSON-able through two free functions in its own namespace,
// found by argument-dependent lookup. They take precedence over a description:
//
//     boost::json::value ToJsonValue(const BigNumber& number);                // {"stringValue":"123"}
//     void FromJsonValue(const boost::json::value& json, BigNumber& into);
//
// FromJsonValue may throw any std::exception (boost::json's as_object() and at() included); the message becomes a
// SerializationException with the field's path in front.

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Exception.h"

namespace Platform::Json {

// Writes the compact text of any JSON-able value.
template <class T>
std::string ToJson(const T& value);

// Reads a new value: fields missing from the text keep their defaults.
template <class T>
T FromJson(std::string_view text);

// Reads into an existing value, overwriting only the fields that the text names.
template <class T>
void FromJson(std::string_view text, T& into);

// The same, all or nothing: the text is read into a copy of `into` first, so that a type error part way through
// leaves `into` as it was. A value that can be copied but not assigned (an engine asset) gets the text read a
// second time, once the copy has shown that it reads.
template <class T>
requires std::copy_constructible<T>
void Overwrite(std::string_view text, T& into);

template <class T>
boost::json::value ToValue(const T& value);

template <class T>
T FromValue(const boost::json::value& json);

template <class T>
void FromValue(const boost::json::value& json, T& into);

// Parses text into a value with the same errors as FromJson.
boost::json::value Parse(std::string_view text);

// A record: a class described with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS.
template <class T>
concept Record = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

// A type with the ToJsonValue / FromJsonValue pair (see above).
template <class T>
concept Customized = requires(const T& value, T& into, const boost::json::value& json) {
    { ToJsonValue(value) } -> std::convertible_to<boost::json::value>;
    FromJsonValue(json, into);
};

// Specialize as std::true_type to write an enumeration described with BOOST_DESCRIBE_ENUM by its names. It still
// reads numbers, and a value without a name is written as its number.
template <class E>
struct EnumAsName : std::false_type {};

enum class FieldKind { Bool, Integer, Float, String, Enum, Optional, Array, Map, Record, Value, Custom };

struct FieldInfo {
    std::string_view name;
    FieldKind kind;
    // The field's C++ type, short ("vector<StepConfig>").
    std::string_view typeName;
};

// The record's fields in key order.
template <Record T>
std::span<const FieldInfo> Fields();

// One field by name as JSON; KeyNotFoundException when the record has no such field.
template <Record T>
boost::json::value GetField(const T& record, std::string_view name);

// Reads one field by name from JSON, with the rules of FromValue.
template <Record T>
void SetField(T& record, std::string_view name, const boost::json::value& json);

}  // namespace Platform::Json

#include "platform/json/Json-inl.h"
