/*
 * Implements links around one path string: queries and text forms derive from it, and equality
 * compares cached hashes before the paths. Path is public, so code that changes it after a hash
 * was taken must call Reset, as reading from JSON does.
 */
#include "core/app/Link.h"

#include "core/app/ExtentionMethods.h"

#include <boost/json/object.hpp>

namespace OrvaneFramework {

bool Link::HasValue() const { return Path != NULL_PATH; }

// Not the negation of HasValue: for an empty path both return true.
bool Link::IsEmpty() const { return Path.empty() || Path == NULL_PATH; }

std::string Link::ResourcesPath() const { return ExtentionMethods::RemoveExtention(Path); }

std::string Link::GetName() const {
    const std::size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string Link::ToString() const {
    std::string text = Path;
    for (char& c : text) {
        if (c == '/' || c == '\\') c = '-';
    }
    return text;
}

std::int32_t Link::GetHashCode() const {
    // A path whose hash happens to be 0 is simply hashed again on each call.
    if (cachedHash_ != 0) return cachedHash_;
    std::uint32_t hash = 2166136261u;
    for (const char c : Path) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    cachedHash_ = static_cast<std::int32_t>(hash);
    return cachedHash_;
}

void Link::Reset() { cachedHash_ = 0; }

bool operator==(const Link& a, const Link& b) {
    if (&a == &b) return true;
    // Different hashes settle it; equal ones may still be a collision, so the paths decide.
    if (a.GetHashCode() != b.GetHashCode()) return false;
    return a.Path == b.Path;
}

std::string Link::AssetToLinkPath(std::string_view assetPath) {
    constexpr std::size_t kAssetsPrefix = 7;  // "Assets/"
    // The prefix is cut by length, not compared: "Assets/Icons/Quest.png" gives "Icons/Quest.png".
    return assetPath.size() < kAssetsPrefix ? std::string() : std::string(assetPath.substr(kAssetsPrefix));
}

std::string Link::JoinLinkPath(std::string_view linkFolder, std::string_view folder, std::string_view name) {
    std::string path;
    if (!linkFolder.empty()) path.append(linkFolder).append("/");
    if (!folder.empty()) path.append(folder).append("/");
    path.append(name);
    return path;
}

// Stricter than the base, which accepts an empty path.
bool SceneLink::HasValue() const { return !IsEmpty(); }

std::string SceneLink::ToString() const { return ExtentionMethods::RemoveExtention(GetName()); }

boost::json::value ToJsonValue(const Link& link) {
    boost::json::object json;
    json[Link::PathPropertyName] = link.Path;
    return json;
}

void ReadLinkJson(const boost::json::value& json, Link& link) {
    if (json.is_null()) {
        link.Path = Link::NULL_PATH;
    } else if (const auto* path = json.as_object().if_contains(Link::PathPropertyName)) {
        link.Path = path->is_null() ? std::string(Link::NULL_PATH) : std::string(path->as_string());
    }
    // Reset is virtual, so a typed link also forgets its loaded target here.
    link.OnAfterDeserialize();
}

}  // namespace OrvaneFramework
