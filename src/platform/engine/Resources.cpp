/*
 * Turns a resource path into shared objects. A path is normalized, expanded into an ordered list
 * of sources (registrations first, then matching files), and each source is made on demand and
 * offered to the caller's picker until one fits, or to collect them all. Products and failures are
 * remembered in the engine core's resourceCache, so a source is not made twice while its product
 * lives. The tables of registrations, asset readers and forms are process-wide statics instead.
 * Unloading is queued with the scene operations and walks that same cache.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/base/Text.h"
#include "platform/engine/detail/EngineCore.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

namespace fs = std::filesystem;
using A = EngineAccess;

// One registered path. Either factory or builder is set and the other stays empty; ProduceFor
// tests builder first to tell a template from a plain object.
struct Registration {
    Resources::RegistrationId id = 0;
    std::string path;
    Resources::Factory factory;
    Resources::TemplateBuilder builder;
};

// A function-local static, so it exists as soon as the first registration asks for it, even from a
// static initializer in another source file. Readers and Forms rely on the same.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}

// Ids start at 1 and are not reused after Unregister. The cache key holds the id, so a new
// registration cannot pick up the product of a removed one.
Resources::RegistrationId NextRegistrationId() {
    static Resources::RegistrationId next = 0;
    return ++next;
}

// std::less<> allows lookup by string_view without building a std::string.
std::map<std::string, AssetClasses::Reader, std::less<>>& Readers() {
    static std::map<std::string, AssetClasses::Reader, std::less<>> readers;
    return readers;
}

std::map<std::type_index, AssetClasses::Form>& Forms() {
    static std::map<std::type_index, AssetClasses::Form> forms;
    return forms;
}

// Written in lower case with the dot, because SourcesOf lowers the extension before comparing.
// ".json" is here too, so a JSON file is also available as plain text.
constexpr std::array kTextExtensions = {".txt",  ".json", ".csv",  ".bytes", ".xml",
                                        ".html", ".htm",  ".yaml", ".yml",   ".md"};
constexpr std::array kImageExtensions = {".png", ".jpg", ".jpeg"};

template <std::size_t N>
bool OneOf(const std::string& extension, const std::array<const char*, N>& list) {
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// "a/b" from "/a/b/"; empty when the path leaves the resource folder.
std::string Normalize(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // Walks the parts one by one: "a/../b" yields "a", then "..", and the whole path is refused. A
    // NUL is refused as well, since the operating system would end the file name there.
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == ".." || part == "." || part.find('\0') != std::string_view::npos) return {};
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return std::string(path);
}

enum class SourceKind { Registered, JsonAsset, Text, Texture, Sprite };

// Describes something that could be loaded; nothing is read or built until Produced is called with
// it. A registration uses id, the other kinds use file.
struct Source {
    SourceKind kind;
    Resources::RegistrationId id = 0;
    fs::path file;

    std::string Key() const {
        // The kind is part of the key because one file can be several sources: "Hero.png" is
        // cached once as "3:..." for the texture and once as "4:..." for the sprite. Registration
        // 7 becomes "0:7".
        return std::to_string(static_cast<int>(kind)) + ":" +
               (kind == SourceKind::Registered ? std::to_string(id) : file.string());
    }
};

fs::path ResourceFolder() { return Resources::assetsFolder() / "Resources"; }

// The order of the list decides which object Load prefers, so changing the order of the pushes
// changes what callers get.
std::vector<Source> SourcesOf(const std::string& path) {
    std::vector<Source> sources;
    for (const auto& registration : Registrations()) {
        if (registration.path == path) sources.push_back({SourceKind::Registered, registration.id, {}});
    }
    // An empty path can still match registrations whose path normalized to nothing, but it names
    // no file.
    if (path.empty()) return sources;
    const fs::path wanted = ResourceFolder() / path;
    std::error_code error;
    std::vector<fs::path> files;
    // With the error code a missing folder gives an empty loop instead of an exception, which is
    // the normal case for a path that exists only as a registration.
    for (const auto& entry : fs::directory_iterator(wanted.parent_path(), error)) {
        // Only the last extension is cut off: "Hero.png" answers to "Hero", while "Hero.old.png"
        // answers to "Hero.old". The stem must match in case, the extension need not.
        if (entry.is_regular_file(error) && entry.path().stem() == wanted.filename()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the choice stable, with "Hero.json" ahead of
    // "Hero.png".
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string extension = ToLowerAscii(file.extension().string());
        // The asset goes before the text of the same file. When the JSON has no "$type" the first
        // source gives nothing and the text still answers.
        if (extension == ".json") sources.push_back({SourceKind::JsonAsset, 0, file});
        if (OneOf(extension, kTextExtensions)) sources.push_back({SourceKind::Text, 0, file});
        if (OneOf(extension, kImageExtensions)) {
            sources.push_back({SourceKind::Texture, 0, file});
            sources.push_back({SourceKind::Sprite, 0, file});
        }
    }
    return sources;
}

// Binary mode keeps the bytes as they are, which image data needs. An empty file gives an empty
// string; one that cannot be opened throws, and Produced logs it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOException("Cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Declared ahead because the two functions call each other: a sprite is made from the texture that
// Produced returns.
Object* ProduceFor(const Source& source, const std::string& path);

// Answers from the cache or makes the object. An entry has three states: failed, which returns
// null without trying or logging again; alive, which is returned; and made but destroyed since,
// which is made anew.
Object* Produced(const Source& source, const std::string& path) {
    auto& cache = detail::Core().resourceCache;
    const std::string key = source.Key();
    if (const auto it = cache.find(key); it != cache.end()) {
        if (it->second.failed) return nullptr;
        if (Object* object = it->second.product.get()) return object;
    }
    Object* product = nullptr;
    try {
        product = ProduceFor(source, path);
    } catch (...) {
        // A builder's failure is the code's, an unreadable file the data's.
        if (source.kind == SourceKind::Registered) {
            Debug::LogException(std::current_exception());
        } else {
            Debug::LogError("Cannot load the resource '" + path +
                            "': " + Describe(std::current_exception()).ToString());
        }
    }
    // The key is looked up afresh because making a sprite adds the texture's entry in between. A
    // null product counts as failed even when nothing was thrown, as with JSON that has no
    // "$type".
    cache[key] = {ObjectPtr<Object>(product), product == nullptr};
    return product;
}

Object* ProduceFor(const Source& source, const std::string& path) {
    auto& core = detail::Core();
    const std::string name = LastPart(path);
    switch (source.kind) {
        case SourceKind::Registered: {
            const auto& all = Registrations();
            // Looked up by id, since a builder run for an earlier source may have changed the list
            // after SourcesOf read it.
            const auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.id == source.id; });
            if (it == all.end()) return nullptr;
            if (it->builder) {
                // Built outside every scene: the tree gets no callbacks.
                std::unique_ptr<GameObject> root(A::NewObject(name));
                GameObject& built = *root;
                A::SceneOf(built) = nullptr;
                // The core owns the tree before the builder runs, so a builder that throws leaves
                // a tree that DestroyObjectNow can take down. The reference stays good because
                // only the pointer moves.
                core.outsideRoots.push_back(std::move(root));
                // A copy, because the builder may register more resources, and a growing vector
                // would move the registration that holds the running function. The factory below
                // is copied for the same reason.
                const auto builder = it->builder;
                try {
                    builder(built);
                } catch (...) {
                    core.DestroyObjectNow(built);
                    throw;
                }
                return &built;
            }
            const auto factory = it->factory;
            std::unique_ptr<Object> made = factory();
            if (!made) return nullptr;
            // A name that the factory chose is kept; only an unnamed object takes the last part of
            // the path.
            if (made->name().empty()) made->SetName(name);
            return detail::AdoptAsset(std::move(made));
        }
        case SourceKind::JsonAsset: {
            std::unique_ptr<ScriptableObject> asset = AssetClasses::FromJson(ReadFile(source.file));
            if (!asset) return nullptr;
            asset->SetName(name);
            return detail::AdoptAsset(std::move(asset));
        }
        case SourceKind::Text: return detail::AdoptAsset(std::make_unique<TextAsset>(name, ReadFile(source.file)));
        case SourceKind::Texture: {
            const std::string bytes = ReadFile(source.file);
            auto texture = std::make_unique<Texture2D>(Render::Texture::Create(Render::Image()), name);
            if (!texture->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) {
                throw IOException(source.file.filename().string() + " is not a PNG or JPEG image");
            }
            return detail::AdoptAsset(std::move(texture));
        }
        case SourceKind::Sprite: {
            // Goes through the cache, so the sprite uses the same texture object that a texture
            // load of this path gives. If the image is bad, that inner call has logged it and the
            // sprite fails silently.
            auto* texture = dynamic_cast<Texture2D*>(Produced({SourceKind::Texture, 0, source.file}, path));
            if (!texture) return nullptr;
            const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
            return detail::AdoptAsset(std::make_unique<Sprite>(texture, whole, Vector2{0.5f, 0.5f}, name));
        }
    }
    return nullptr;
}

// Every resource path in the folder: the registered ones and the files, without extensions.
std::set<std::string> PathsIn(const std::string& folder) {
    // A set, because "Hero.json" and "Hero.png" both reduce to "Hero" and SourcesOf finds all the
    // files of a path by itself.
    std::set<std::string> paths;
    // The slash keeps "Win" from matching "Windows/PopUp". For the whole tree the prefix is empty
    // and every registration matches.
    const std::string prefix = folder.empty() ? "" : folder + "/";
    for (const auto& registration : Registrations()) {
        if (registration.path == folder || registration.path.starts_with(prefix)) paths.insert(registration.path);
    }
    const fs::path root = ResourceFolder();
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root / folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        fs::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        paths.insert(relative.generic_string());
    }
    return paths;
}

}  // namespace

// Stops at the first match, so later sources are not even made. The picker returns a T* as void*,
// and Load must cast it back to that same T.
void* Resources::Find(std::string_view rawPath, Picker pick) {
    const std::string path = Normalize(rawPath);
    if (path.empty()) return nullptr;
    for (const Source& source : SourcesOf(path)) {
        Object* object = Produced(source, path);
        if (void* match = object ? pick(object) : nullptr) return match;
    }
    return nullptr;
}

std::vector<void*> Resources::FindAll(std::string_view rawFolder, Picker pick) {
    const std::string folder = Normalize(rawFolder);
    std::vector<void*> found;
    // Tells a refused folder from the whole tree, since both normalize to nothing: "" and "/" go
    // on, "a/.." returns an empty list.
    if (folder.empty() && !rawFolder.empty() && rawFolder.find_first_not_of('/') != std::string_view::npos) {
        return found;
    }
    for (const std::string& path : PathsIn(folder)) {
        for (const Source& source : SourcesOf(path)) {
            Object* object = Produced(source, path);
            if (void* match = object ? pick(object) : nullptr) found.push_back(match);
        }
    }
    return found;
}

AsyncOperation Resources::UnloadUnusedAssets() {
    // At the end of the frame, where objects go anyway. The cache holds one handle and an object its own share;
    // a sprite's handle keeps its texture, which goes in a later round once the sprite has.
    auto unload = [] {
        auto& core = detail::Core();
        bool changed = true;
        while (changed) {
            changed = false;
            for (auto it = core.resourceCache.begin(); it != core.resourceCache.end();) {
                Object* object = it->second.product.get();
                // Entries without a live object stay, so a remembered failure is not tried again
                // after an unload.
                if (!object || A::LifeCount(*object) > 2) {
                    ++it;
                    continue;
                }
                // The cache entry goes before the object, and the loop goes on from the iterator
                // that erase returns.
                it = core.resourceCache.erase(it);
                if (auto* root = dynamic_cast<GameObject*>(object)) {
                    core.DestroyObjectNow(*root);
                } else {
                    core.ReleaseAsset(*object);
                }
                changed = true;
            }
        }
    };
    auto state = A::NewOperationState();
    // Runs in its turn among the queued scene operations, so objects of a scene replaced by an
    // earlier load are gone before handles are counted.
    detail::Core().QueueSceneOperation({detail::SceneOperation::Kind::Barrier, {}, state, unload});
    return A::MakeOperation(state);
}

Resources::RegistrationId Resources::Register(std::string path, Factory factory) {
    const auto id = NextRegistrationId();
    // Normalized like the paths given to Load, so "/Windows/PopUp/" and "Windows/PopUp" meet.
    Registrations().push_back({id, Normalize(path), std::move(factory), {}});
    return id;
}

Resources::RegistrationId Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    const auto id = NextRegistrationId();
    Registrations().push_back({id, Normalize(path), {}, std::move(builder)});
    return id;
}

// Later lookups no longer find the registration, but a product already made is not destroyed here.
// An unknown id changes nothing.
void Resources::Unregister(RegistrationId id) {
    std::erase_if(Registrations(), [&](const Registration& r) { return r.id == id; });
}

fs::path Resources::assetsFolder() {
    const auto& configured = detail::Core().options.assetsFolder;
    if (!configured.empty()) return configured;
    // A variable that is set but empty counts as not set.
    if (const char* environment = std::getenv("TOWER_ASSETS"); environment && *environment) return environment;
    return fs::path(TOWER_SOURCE_DIR) / "assets";
}

bool AssetClasses::Register(std::string name, Reader reader) {
    return Readers().emplace(std::move(name), std::move(reader)).second;
}

// The pointer stays valid when more classes register: map nodes do not move and no reader is
// removed.
const AssetClasses::Reader* AssetClasses::Find(std::string_view name) {
    const auto it = Readers().find(name);
    return it == Readers().end() ? nullptr : &it->second;
}

std::vector<std::string> AssetClasses::Names() {
    std::vector<std::string> names;
    for (const auto& [name, reader] : Readers()) names.push_back(name);
    return names;
}

std::unique_ptr<ScriptableObject> AssetClasses::FromJson(std::string_view text) {
    const boost::json::value json = Json::Parse(text);
    const auto* object = json.if_object();
    const auto* type = object ? object->if_contains("$type") : nullptr;
    if (!type) return nullptr;
    if (!type->is_string()) throw SerializationException("\"$type\" must be a class name");
    const std::string_view typeName = type->get_string();
    const Reader* reader = Find(typeName);
    if (!reader) throw SerializationException("no asset class '" + std::string(typeName) + "'");
    return (*reader)(*object);
}

const AssetClasses::Form* AssetClasses::FormOf(const ScriptableObject& asset) {
    // typeid on the reference gives the object's actual class, and the match is exact.
    const auto it = Forms().find(typeid(asset));
    return it == Forms().end() ? nullptr : &it->second;
}

void AssetClasses::RegisterForm(std::type_index type, Form form) { Forms().emplace(type, std::move(form)); }

}  // namespace Platform
