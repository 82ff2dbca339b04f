#pragma once

// Links: a configuration asset does not hold other resources, it holds their resource paths. A link costs nothing
// until it is used; a typed link loads its target through the engine's Resources on first use and keeps it.
//
//     struct QuestConfig : ModuleConfig {
//         SpriteLink icon;                     // JSON: "icon": {"Path": "Icons/Quest.png"}
//     };
//     if (Sprite* sprite = config.icon.Value()) ...
//
// The word "null" as a path marks an empty link; a new link has it. A link's JSON form is {"Path": "..."}; reading
// one clears its caches, so that a link read from an asset computes its hash and loads its target afresh.
// Two links are equal when their paths are equal, whatever their classes (the cached hash only shortcuts the test).
// A missing link (a null pointer) equals only another missing link: see Equals.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/json/value.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace OrvaneFramework {

class ILink {
public:
    virtual ~ILink() = default;
    virtual bool IsEmpty() const = 0;
    virtual bool HasValue() const = 0;
};

class Link : public ILink {
public:
    static constexpr std::string_view NULL_PATH = "null";
    // The name of the path's JSON key.
    static constexpr std::string_view PathPropertyName = "Path";

    Link() = default;
    explicit Link(std::string path) : Path(std::move(path)) {}

    // The serialized path.
    std::string Path{NULL_PATH};

    const std::string& GetPath() const { return Path; }
    // True when the path is not "null" (the empty path counts as a value here).
    bool HasValue() const override;
    // True when the path is empty or "null".
    bool IsEmpty() const override;
    // The path without the extension of its last component: the form Resources takes.
    std::string ResourcesPath() const;
    // After the last "/".
    std::string GetName() const;
    // The path with every "/" and "\" replaced by "-".
    virtual std::string ToString() const;
    // A deterministic 32-bit hash of the path (FNV-1a), computed once; 0 means not computed yet.
    std::int32_t GetHashCode() const;
    // Clears the caches.
    virtual void Reset();
    void OnBeforeSerialize() const {}
    void OnAfterDeserialize() { Reset(); }

    // Another link of any class with the same path; false for a missing one.
    bool Equals(const Link* other) const { return other && *this == *other; }
    // Two missing links are equal, a missing and a present one differ, two present ones compare their paths.
    static bool Equals(const Link* a, const Link* b) { return a ? a->Equals(b) : b == nullptr; }
    friend bool operator==(const Link& a, const Link& b);

    // The asset path without the editor's "Assets/" prefix (a shorter path gives the empty text).
    static std::string AssetToLinkPath(std::string_view assetPath);
    // The folder that L declares (`static constexpr std::string_view LinkFolder = "..."`, inherited), or "".
    template <class L>
    static std::string_view GetLinkFolder() {
        if constexpr (requires { L::LinkFolder; }) {
            return L::LinkFolder;
        } else {
            return {};
        }
    }
    template <class L>
    requires std::is_base_of_v<Link, L>
    static L Create(std::string path) {
        L link;
        link.Path = std::move(path);
        return link;
    }
    // L's folder, then `folder`, then the object's name, joined by "/" where not empty.
    template <class L>
    requires std::is_base_of_v<Link, L>
    static L Create(std::string_view folder, const Platform::Object& object) {
        return Create<L>(JoinLinkPath(GetLinkFolder<L>(), folder, object.name()));
    }
    template <class L>
    requires std::is_base_of_v<Link, L>
    static L CreateNull() { return L{}; }

    Link(const Link& other) : Path(other.Path) {}
    Link& operator=(const Link& other) {
        Path = other.Path;
        cachedHash_ = 0;
        return *this;
    }

private:
    static std::string JoinLinkPath(std::string_view linkFolder, std::string_view folder, std::string_view name);

    mutable std::int32_t cachedHash_ = 0;
};

// A link to an engine asset of type T, loaded on first use and kept while it lives.
template <class T>
class LinkTo : public Link {
public:
    LinkTo() = default;
    explicit LinkTo(std::string path) : Link(std::move(path)) {}
    LinkTo(const LinkTo& other) : Link(other) {}
    LinkTo& operator=(const LinkTo& other) {
        Link::operator=(other);
        cachedObject_.reset();
        return *this;
    }

    // The kept asset while it has not been destroyed; otherwise what Resources finds at ResourcesPath (nothing
    // found: nothing, and the next read tries again).
    T* Value() const {
        if (T* kept = cachedObject_.get()) return kept;
        if (!Link::HasValue()) return nullptr;
        cachedObject_ = Platform::Resources::Load<T>(ResourcesPath());
        return cachedObject_.get();
    }
    // The path is not "null" and an asset of type T is found.
    bool HasValue() const override { return Link::HasValue() && Platform::Resources::Load<T>(ResourcesPath()); }
    void Reset() override {
        Link::Reset();
        cachedObject_.reset();
    }
    operator T*() const { return Value(); }  // NOLINT: a link reads as its asset

private:
    mutable Platform::ObjectPtr<T> cachedObject_;
};

// A link to an object template whose root carries a component of type T (a class or an interface).
template <class T>
class LinkToInterface : public Link {
public:
    LinkToInterface() = default;
    explicit LinkToInterface(std::string path) : Link(std::move(path)) {}
    LinkToInterface(const LinkToInterface& other) : Link(other) {}
    LinkToInterface& operator=(const LinkToInterface& other) {
        Link::operator=(other);
        cachedObject_ = nullptr;
        return *this;
    }

    // The kept component; otherwise the T on the root of the template at ResourcesPath, kept when found.
    T* Value() const {
        if (!cachedObject_ && Link::HasValue()) {
            if (auto* root = Platform::Resources::Load<Platform::GameObject>(ResourcesPath())) {
                cachedObject_ = root->template GetComponent<T>();
            }
        }
        return cachedObject_;
    }
    bool HasValue() const override {
        if (cachedObject_) return true;
        if (!Link::HasValue()) return false;
        auto* root = Platform::Resources::Load<Platform::GameObject>(ResourcesPath());
        return root && root->template GetComponent<T>();
    }
    void Reset() override {
        Link::Reset();
        cachedObject_ = nullptr;
    }
    operator T*() const { return Value(); }  // NOLINT: a link reads as its component

private:
    // Templates live as long as the engine's resources; Reset forgets it.
    mutable T* cachedObject_ = nullptr;
};

// A link to a scene by its path.
class SceneLink : public Link {
public:
    using Link::Link;
    // Neither "null" nor empty.
    bool HasValue() const override;
    // The scene's name: the file name without its extension.
    std::string ToString() const override;
};

using SpriteLink = LinkTo<Platform::Sprite>;
using TextureLink = LinkTo<Platform::Texture2D>;
using PrefabLink = LinkTo<Platform::GameObject>;
using AudioClipLink = LinkTo<Platform::AudioClip>;

// Links as JSON: {"Path": "..."}. A missing key keeps the path, null reads as "null"; reading resets the caches.
boost::json::value ToJsonValue(const Link& link);
void ReadLinkJson(const boost::json::value& json, Link& link);
template <class L>
requires std::is_base_of_v<Link, L>
void FromJsonValue(const boost::json::value& json, L& link) { ReadLinkJson(json, link); }

}  // namespace OrvaneFramework
