/*
 * Turns C++ values into JSON and back by walking their types at compile time. KindOf sorts a type
 * into one kind; Write (to text), MakeValue (to a Boost.JSON tree) and Read branch on that kind
 * and recurse into elements and members, so a new kind needs a branch in all three. Reading from
 * text parses it into a tree first and then walks that tree, while ToJson appends straight to a
 * string. A chain of Path objects on the stack follows the walk down and names the spot when
 * something fails.
 */
#pragma once

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/TypeName.h"

namespace Platform::Json {

namespace detail {

// Where a value sits in the document; built on the stack while walking and turned into text only for an error.
struct Path {
    // Marks a step that is a key or the root. Zero cannot serve, since it is a real array
    // position.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    // Points into the caller's stack frame, and key views text owned elsewhere, so a Path must not
    // be kept after the walk step that made it.
    const Path* parent = nullptr;
    std::string_view key;
    std::size_t index = kNoIndex;
};

std::string FormatPath(const Path& path);
[[noreturn]] void Fail(const Path& path, std::string_view message);
[[noreturn]] void FailType(const Path& path, std::string_view expected, const boost::json::value& got);
[[noreturn]] void FailUnknownField(std::string_view record, std::string_view name);
[[noreturn]] void FailCustom(const Path& path, std::exception_ptr error);

boost::json::value ParseText(std::string_view text, boost::json::storage_ptr storage);

void WriteString(std::string& out, std::string_view text);
void WriteDouble(std::string& out, double value, const Path& path);
void WriteFloat(std::string& out, float value, const Path& path);
void WriteValue(std::string& out, const boost::json::value& value, const Path& path);
// The double whose shortest text is the float's shortest text, so that the value prints as the float does.
double FloatToDouble(float value, const Path& path);
void CheckFinite(double value, const Path& path);

std::int64_t ReadSigned(const boost::json::value& json, std::int64_t min, std::int64_t max, const Path& path);
std::uint64_t ReadUnsigned(const boost::json::value& json, std::uint64_t max, const Path& path);
double ReadDouble(const boost::json::value& json, const Path& path);
float ReadFloat(const boost::json::value& json, const Path& path);

// Depends on T so that the static_assert in KindOf fires only when its last branch is really
// instantiated, not when the template is merely parsed.
template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, T, H, E, A>> : std::true_type {
    // Its presence is the signal, not its value: ForEachSorted asks whether the name exists.
    static constexpr bool kUnordered = true;
};

// Kept out of IntegerType, so a char member does not compile instead of turning into a number.
// signed char and unsigned char are not listed and count as integers, which is how std::int8_t and
// std::uint8_t are written as numbers.
template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <class T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};

template <class T>
concept HasConstBeforeSerialize = requires(const T& t) {
    t.OnBeforeSerialize();
};

// Takes private, protected and inherited members too, as long as they are described. The order of
// this list is the order in which a record's fields are written.
template <class T>
using Members = boost::describe::describe_members<T, boost::describe::mod_any_access | boost::describe::mod_inherited>;

// The one classification that the writer, the reader and Fields share; custom functions come first.
template <class T>
constexpr FieldKind KindOf() {
    if constexpr (Customized<T>)
        return FieldKind::Custom;
    else if constexpr (std::same_as<T, bool>)
        return FieldKind::Bool;
    else if constexpr (IntegerType<T>)
        return FieldKind::Integer;
    else if constexpr (std::floating_point<T>)
        return FieldKind::Float;
    else if constexpr (std::same_as<T, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_enum_v<T>)
        return FieldKind::Enum;
    else if constexpr (IsOptional<T>::value)
        return FieldKind::Optional;
    else if constexpr (IsVector<T>::value || IsStdArray<T>::value)
        return FieldKind::Array;
    else if constexpr (IsStringMap<T>::value)
        return FieldKind::Map;
    else if constexpr (std::same_as<T, boost::json::value>)
        return FieldKind::Value;
    else if constexpr (Record<T>)
        return FieldKind::Record;
    else
        static_assert(kAlwaysFalse<T>,
                      "not JSON-able: describe it with BOOST_DESCRIBE_STRUCT or give it ToJsonValue "
                      "and FromJsonValue");
}

template <class E>
constexpr bool EnumByName() {
    // Asserting here makes an enumeration that asks for names but is not described a compile
    // error, instead of one that falls back to numbers.
    if constexpr (EnumAsName<E>::value) {
        static_assert(boost::describe::has_describe_enumerators<E>::value,
                      "EnumAsName needs the enumeration described with BOOST_DESCRIBE_ENUM");
        return true;
    } else {
        return false;
    }
}

template <class T>
void BeforeWrite(const T& record) {
    // Records are written through a const reference, where a non-const hook could not be called
    // and would be skipped without notice. The two concepts together detect that case; a type with
    // no hook passes.
    static_assert(HasConstBeforeSerialize<T> || !HasBeforeSerialize<T>,
                  "OnBeforeSerialize must be const: writing leaves the record as is");
    if constexpr (HasConstBeforeSerialize<T>) record.OnBeforeSerialize();
}

// Call this only once the members are set, as the hook may depend on them. For a type without the
// hook it compiles to nothing.
template <class T>
void AfterRead(T& record) {
    if constexpr (requires { record.OnAfterDeserialize(); }) record.OnAfterDeserialize();
}

// The unqualified call finds ToJsonValue in the value type's own namespace by argument-dependent
// lookup. Exceptions derived from std::exception are rethrown with the path in front; others pass
// through unchanged.
template <class T>
boost::json::value CallToJsonValue(const T& value, const Path& path) {
    try {
        return ToJsonValue(value);
    } catch (const std::exception&) {
        FailCustom(path, std::current_exception());
    }
}

// The tree may live in FromJson's local buffer, so FromJsonValue has to copy what it keeps and not
// point into the tree.
template <class T>
void CallFromJsonValue(const boost::json::value& json, T& into, const Path& path) {
    try {
        FromJsonValue(json, into);
    } catch (const std::exception&) {
        FailCustom(path, std::current_exception());
    }
}

// Sorts pointers to the entries, so no key or value is copied. They are valid only while the map
// is unchanged.
template <class Map>
std::vector<typename Map::const_pointer> SortedEntries(const Map& map) {
    std::vector<typename Map::const_pointer> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first < b->first; });
    return entries;
}

// Calls f(key, value) in the order the map is written: sorted, also for an unordered map.
template <class Map, class F>
void ForEachSorted(const Map& map, F f) {
    // An unordered map's own order may differ between runs or libraries, so sorting gives equal
    // maps equal text. A std::map is walked as it stands, in the order of its own comparator.
    if constexpr (requires { IsStringMap<Map>::kUnordered; }) {
        for (const auto* entry : SortedEntries(map)) f(entry->first, entry->second);
    } else {
        for (const auto& [key, value] : map) f(key, value);
    }
}

template <class T>
void Write(std::string& out, const T& value, const Path& path);

template <class T>
void WriteInteger(std::string& out, T value) {
    // The longest 64-bit integers, such as -9223372036854775808, take 20 characters, so to_chars
    // has room. It writes no terminator, hence the append up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <class T>
void WriteRecord(std::string& out, const T& record, const Path& path) {
    // The hook has to run before the first member is read, as it may bring mutable members up to
    // date.
    BeforeWrite(record);
    out += '{';
    bool first = true;
    boost::mp11::mp_for_each<Members<T>>([&](auto member) {
        if (!first) out += ',';
        first = false;
        WriteString(out, member.name);
        out += ':';
        // Members are written even when empty: a record with a = 1 and an empty optional b gives
        // {"a":1,"b":null}.
        Write(out, record.*member.pointer, Path{&path, member.name});
    });
    out += '}';
}

template <class T>
void Write(std::string& out, const T& value, const Path& path) {
    constexpr auto kind = KindOf<T>();
    if constexpr (kind == FieldKind::Custom) {
        WriteValue(out, CallToJsonValue(value, path), path);
    } else if constexpr (kind == FieldKind::Bool) {
        out += value ? "true" : "false";
    } else if constexpr (kind == FieldKind::Integer) {
        WriteInteger(out, value);
    } else if constexpr (std::same_as<T, float>) {
        // float has its own branch ahead of the other floating types, because widening first would
        // expose digits the float never had: 0.1f is written as 0.1 here, but as
        // 0.10000000149011612 after a cast to double.
        WriteFloat(out, value, path);
    } else if constexpr (kind == FieldKind::Float) {
        WriteDouble(out, static_cast<double>(value), path);
    } else if constexpr (kind == FieldKind::String) {
        WriteString(out, value);
    } else if constexpr (kind == FieldKind::Enum) {
        if constexpr (EnumByName<T>()) {
            // A value with no enumerator, such as a combination of flags, yields null here and
            // falls through to its number, which ReadEnum accepts as well.
            if (const char* name = boost::describe::enum_to_string(value, nullptr)) return WriteString(out, name);
        }
        WriteInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (kind == FieldKind::Optional) {
        if (value)
            Write(out, *value, path);
        else
            out += "null";
    } else if constexpr (kind == FieldKind::Array) {
        out += '[';
        std::size_t index = 0;
        for (const typename T::value_type& element : value) {
            if (index != 0) out += ',';
            // The comma test above needs the index before it is raised, so the increment sits in
            // the Path of the element being written.
            Write(out, element, Path{&path, {}, index++});
        }
        out += ']';
    } else if constexpr (kind == FieldKind::Map) {
        out += '{';
        bool first = true;
        ForEachSorted(value, [&](const std::string& key, const auto& element) {
            if (!first) out += ',';
            first = false;
            WriteString(out, key);
            out += ':';
            Write(out, element, Path{&path, key});
        });
        out += '}';
    } else if constexpr (kind == FieldKind::Value) {
        WriteValue(out, value, path);
    } else {
        WriteRecord(out, value, path);
    }
}

// Mirrors Write branch by branch, so that ToValue and ToJson agree on the shape of the same value.
// Change the two together.
template <class T>
boost::json::value MakeValue(const T& value, const Path& path) {
    constexpr auto kind = KindOf<T>();
    if constexpr (kind == FieldKind::Custom) {
        return CallToJsonValue(value, path);
    } else if constexpr (kind == FieldKind::Bool || kind == FieldKind::Integer) {
        return boost::json::value(value);
    } else if constexpr (std::same_as<T, float>) {
        // Goes through the float's shortest text, so the tree holds 0.1 for 0.1f, matching what
        // Write prints.
        return FloatToDouble(value, path);
    } else if constexpr (kind == FieldKind::Float) {
        // A Boost.JSON value can hold NaN or infinity, so they are refused here, where the path is
        // still known.
        CheckFinite(static_cast<double>(value), path);
        return static_cast<double>(value);
    } else if constexpr (kind == FieldKind::String) {
        return boost::json::string(value);
    } else if constexpr (kind == FieldKind::Enum) {
        if constexpr (EnumByName<T>()) {
            if (const char* name = boost::describe::enum_to_string(value, nullptr)) return boost::json::string(name);
        }
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (kind == FieldKind::Optional) {
        return value ? MakeValue(*value, path) : boost::json::value(nullptr);
    } else if constexpr (kind == FieldKind::Array) {
        boost::json::array array;
        array.reserve(value.size());
        std::size_t index = 0;
        for (const typename T::value_type& element : value)
            array.push_back(MakeValue(element, Path{&path, {}, index++}));
        return array;
    } else if constexpr (kind == FieldKind::Map) {
        boost::json::object object;
        object.reserve(value.size());
        ForEachSorted(value, [&](const std::string& key, const auto& element) {
            object.emplace(key, MakeValue(element, Path{&path, key}));
        });
        return object;
    } else if constexpr (kind == FieldKind::Value) {
        return value;
    } else {
        BeforeWrite(value);
        boost::json::object object;
        object.reserve(boost::mp11::mp_size<Members<T>>::value);
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            object.emplace(member.name, MakeValue(value.*member.pointer, Path{&path, member.name}));
        });
        return object;
    }
}

template <class T>
void Read(const boost::json::value& json, T& into, const Path& path);

// The bounds come from T itself, so the casts cannot cut a value: 300 read into a std::uint8_t
// fails against [0, 255] before the cast.
template <class T>
void ReadInteger(const boost::json::value& json, T& into, const Path& path) {
    if constexpr (std::is_signed_v<T>) {
        into = static_cast<T>(ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), path));
    } else {
        into = static_cast<T>(ReadUnsigned(json, std::numeric_limits<T>::max(), path));
    }
}

template <class T>
void ReadEnum(const boost::json::value& json, T& into, const Path& path) {
    if constexpr (EnumByName<T>()) {
        if (const auto* name = json.if_string()) {
            if (!boost::describe::enum_from_string(name->c_str(), into)) {
                Fail(path, "\"" + std::string(name->data(), name->size()) + "\" is not a name of " + TypeName<T>());
            }
            return;
        }
    }
    // Reached for numbers, and for strings too when names are off, which ReadInteger then rejects.
    // The number is held to the range of the underlying type, not to the list of enumerators.
    std::underlying_type_t<T> number{};
    ReadInteger(json, number, path);
    into = static_cast<T>(number);
}

template <class T>
void ReadRecord(const boost::json::value& json, T& into, const Path& path) {
    // Null resets the record to its defaults where T allows it. For other types null falls through
    // and fails as not being an object.
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
        if (json.is_null()) {
            into = T{};
            return AfterRead(into);
        }
    }
    const auto* object = json.if_object();
    if (!object) FailType(path, "an object", json);
    // Walks the described members, not the keys of the object: unknown keys are ignored, and
    // members without a key keep their value. Reading {"y":5} into a record with x = 1 and y = 2
    // leaves x = 1 and y = 5. Nested records merge the same way.
    boost::mp11::mp_for_each<Members<T>>([&](auto member) {
        if (const auto* field = object->if_contains(member.name)) {
            Read(*field, into.*member.pointer, Path{&path, member.name});
        }
    });
    AfterRead(into);
}

template <class T>
void ReadArray(const boost::json::value& json, T& into, const Path& path) {
    using Element = typename T::value_type;
    if constexpr (IsVector<T>::value) {
        // Null means empty for a vector. A std::array cannot be empty in that way, so there null
        // fails as a wrong type.
        if (json.is_null()) return into.clear();
    }
    const auto* array = json.if_array();
    if (!array) FailType(path, "an array", json);
    if constexpr (IsVector<T>::value) {
        // Filling a separate vector keeps the old contents if an element fails. The elements start
        // from defaults, so nothing of the old ones is merged in.
        T fresh;
        fresh.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            // Read needs a real Element& to fill, and a vector<bool> has none to offer for its
            // slots.
            Element element{};
            Read((*array)[i], element, Path{&path, {}, i});
            fresh.push_back(std::move(element));
        }
        into = std::move(fresh);
    } else {
        if (array->size() != into.size()) {
            Fail(path, "expected an array of " + std::to_string(into.size()) + " elements, got " +
                           std::to_string(array->size()));
        }
        for (std::size_t i = 0; i < into.size(); ++i) {
            // Without this reset a record element would keep old members that the JSON leaves out.
            // The array is filled in place, so after a failure the earlier elements already hold
            // new values.
            into[i] = Element{};
            Read((*array)[i], into[i], Path{&path, {}, i});
        }
    }
}

template <class T>
void ReadMap(const boost::json::value& json, T& into, const Path& path) {
    if (json.is_null()) return into.clear();
    const auto* object = json.if_object();
    if (!object) FailType(path, "an object", json);
    // The object replaces the map as a whole: keys it lacks are gone afterwards, unlike the
    // members of a record. If an element fails, the old map is still intact.
    T fresh;
    for (const auto& entry : *object) {
        const std::string_view key = entry.key();
        typename T::mapped_type element{};
        Read(entry.value(), element, Path{&path, key});
        fresh.insert_or_assign(std::string(key), std::move(element));
    }
    into = std::move(fresh);
}

template <class T>
void Read(const boost::json::value& json, T& into, const Path& path) {
    constexpr auto kind = KindOf<T>();
    if constexpr (kind == FieldKind::Custom) {
        CallFromJsonValue(json, into, path);
    } else if constexpr (kind == FieldKind::Bool) {
        const auto* value = json.if_bool();
        if (!value) FailType(path, "a boolean", json);
        into = *value;
    } else if constexpr (kind == FieldKind::Integer) {
        ReadInteger(json, into, path);
    } else if constexpr (std::same_as<T, float>) {
        into = ReadFloat(json, path);
    } else if constexpr (kind == FieldKind::Float) {
        // For long double the value passes through double, so it carries no more than double
        // precision.
        into = static_cast<T>(ReadDouble(json, path));
    } else if constexpr (kind == FieldKind::String) {
        if (json.is_null()) return into.clear();
        const auto* value = json.if_string();
        if (!value) FailType(path, "a string", json);
        into.assign(value->data(), value->size());
    } else if constexpr (kind == FieldKind::Enum) {
        ReadEnum(json, into, path);
    } else if constexpr (kind == FieldKind::Optional) {
        if (json.is_null()) return into.reset();
        // An empty optional needs an object to read into. A filled one is kept, so a record inside
        // it is merged with the JSON, not replaced.
        if (!into) into.emplace();
        Read(json, *into, path);
    } else if constexpr (kind == FieldKind::Array) {
        ReadArray(json, into, path);
    } else if constexpr (kind == FieldKind::Map) {
        ReadMap(json, into, path);
    } else if constexpr (kind == FieldKind::Value) {
        // Boost.JSON copies into the target's own storage, so the result does not depend on the
        // stack buffer that FromJson parses into.
        into = json;
    } else {
        ReadRecord(json, into, path);
    }
}

// Calls f(member) for the member with the given name; false when there is none.
template <class T, class F>
bool WithMember(std::string_view name, F f) {
    bool found = false;
    boost::mp11::mp_for_each<Members<T>>([&](auto member) {
        // mp_for_each cannot stop early, so the flag limits f to the first match. f is still
        // compiled for the type of each member and must be valid for all of them.
        if (!found && name == member.name) {
            found = true;
            f(member);
        }
    });
    return found;
}

}  // namespace detail

template <class T>
std::string ToJson(const T& value) {
    std::string out;
    detail::Write(out, value, detail::Path{});
    return out;
}

template <class T>
T FromJson(std::string_view text) {
    // Starts from a default value, so members missing from the text have their defaults, while the
    // overload below keeps what the target already holds.
    T value{};
    FromJson(text, value);
    return value;
}

template <class T>
void FromJson(std::string_view text, T& into) {
    // The tree is built in this buffer first and moves on to the heap when 2048 bytes are not
    // enough. The resource frees everything at once, so it must be declared before the tree that
    // uses it and outlive it.
    unsigned char buffer[2048];
    boost::json::monotonic_resource resource(buffer, sizeof buffer);
    const auto json = detail::ParseText(text, &resource);
    // Reads straight into the target: if a later member fails, the ones before it have already
    // changed. Overwrite avoids this by working on a copy.
    detail::Read(json, into, detail::Path{});
}

template <class T>
requires std::copy_constructible<T>
void Overwrite(std::string_view text, T& into) {
    unsigned char buffer[2048];
    boost::json::monotonic_resource resource(buffer, sizeof buffer);
    const auto json = detail::ParseText(text, &resource);
    // The copy keeps members the text lacks and takes the risk of failure; an exception leaves the
    // target as it was.
    T read = into;
    detail::Read(json, read, detail::Path{});
    if constexpr (std::is_move_assignable_v<T>) {
        into = std::move(read);
    } else {
        // Without move assignment the copy serves as a trial: only after it was read without error
        // is the tree read again into the target. OnAfterDeserialize and custom functions
        // therefore run twice, once on each object.
        detail::Read(json, into, detail::Path{});
    }
}

template <class T>
boost::json::value ToValue(const T& value) {
    return detail::MakeValue(value, detail::Path{});
}

template <class T>
T FromValue(const boost::json::value& json) {
    T value{};
    detail::Read(json, value, detail::Path{});
    return value;
}

template <class T>
void FromValue(const boost::json::value& json, T& into) {
    // Merges into the target as FromJson does, and may likewise leave it partly changed on
    // failure.
    detail::Read(json, into, detail::Path{});
}

template <Record T>
std::span<const FieldInfo> Fields() {
    // Built once for each T, on the first call, and kept until the program ends, so the returned
    // span stays valid.
    static const auto fields = [] {
        std::vector<FieldInfo> list;
        boost::mp11::mp_for_each<detail::Members<T>>([&](auto member) {
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
            list.push_back(FieldInfo{member.name, detail::KindOf<M>(), TypeName<M>()});
        });
        return list;
    }();
    return fields;
}

template <Record T>
boost::json::value GetField(const T& record, std::string_view name) {
    // The hook runs for the whole record even though one member is read, so the result matches
    // what ToJson would write for it.
    detail::BeforeWrite(record);
    boost::json::value result;
    // Empty root step that FormatPath leaves out, so an error names just the field. It must
    // outlive the lambda call, as the member's Path points to it.
    const detail::Path root;
    const bool found = detail::WithMember<T>(name, [&](auto member) {
        result = detail::MakeValue(record.*member.pointer, detail::Path{&root, member.name});
    });
    if (!found) detail::FailUnknownField(TypeName<T>(), name);
    return result;
}

template <Record T>
void SetField(T& record, std::string_view name, const boost::json::value& json) {
    const detail::Path root;
    const bool found = detail::WithMember<T>(name, [&](auto member) {
        detail::Read(json, record.*member.pointer, detail::Path{&root, member.name});
    });
    if (!found) detail::FailUnknownField(TypeName<T>(), name);
    // Reached only when the field exists and was read, so the hook does not run after a failure.
    detail::AfterRead(record);
}

}  // namespace Platform::Json
