#pragma once

// Resources by path, as the original engine's resource folders give them: paths are relative to
// <assets>/Resources/ and have no extension ("Configs/BootConfig", "Windows/PopUpWindow"). The assets folder is
// EngineOptions::assetsFolder, else $TOWER_ASSETS, else the source tree's assets/.
//
// What a path can give, in this order:
// - what code registered under it: templates (object trees built by a function) and other made objects;
// - <path>.json naming its class with "$type": a configuration asset of that class (AssetClasses below);
// - a text file (.txt, .json, .csv, .bytes, .xml, .html, .yaml, .md): a TextAsset;
// - <path>.png / .jpg / .jpeg: a Texture2D and a Sprite of the whole texture.
// Load<T> answers the first of these that is a T (a load by a base class gives the concrete object), or, for a
// template, the first T among the components of its root (Load<PopUpWindow>, Load<IWindow>); null when none is.
// Each one is made once per engine and shared: every load of it answers the same object until it is destroyed.
// Loading is lazy and synchronous. Files that cannot be read are logged as errors and give nothing.
//
// Templates: Resources::RegisterTemplate("Windows/PopUpWindow", builder) registers a function that builds the
// tree under a root named after the last part of the path ("PopUpWindow"). A loaded template is an inspectable
// object tree outside every scene: it gets no callbacks; Object::Instantiate copies it into a scene.
//
//     static const auto registered = Resources::RegisterTemplate("Windows/PopUpWindow", [](GameObject& root) {
//         GameObject* ok = GameObject::Create("OkButton", root.transform());
//         root.AddComponent<PopUpWindow>([&](PopUpWindow& w) { w.okayButton = ok->AddComponent<Button>(); });
//     });
//
// Registrations are process-wide (they outlive engine resets) and keep their order; a path may have several
// (LoadAll gives them all, Load the first).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <boost/json/object.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/Json.h"

namespace Platform {

class Resources {
public:
    using RegistrationId = std::uint64_t;
    using Factory = std::function<std::unique_ptr<Object>()>;
    using TemplateBuilder = std::function<void(GameObject& root)>;

    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Find(path, &Pick<T>));
    }
    static Object* Load(std::string_view path) { return Load<Object>(path); }

    // Everything of the kind in the folder and below it, in path order; the whole tree for "".
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> found;
        for (void* object : FindAll(folder, &Pick<T>)) found.push_back(static_cast<T*>(object));
        return found;
    }
    static std::vector<Object*> LoadAll(std::string_view folder) { return LoadAll<Object>(folder); }

    // Destroys the loaded assets and templates that no ObjectPtr refers to (they load again on the next Load).
    // Assets made in code are not touched. Done when it returns.
    static AsyncOperation UnloadUnusedAssets();

    static RegistrationId Register(std::string path, Factory factory);
    static RegistrationId RegisterTemplate(std::string path, TemplateBuilder builder);
    static void Unregister(RegistrationId id);

    // The folder that holds Resources/.
    static std::filesystem::path assetsFolder();

private:
    // The T of a loaded object, as void*, or null.
    using Picker = void* (*)(Object*);
    template <class T>
    static void* Pick(Object* object) {
        if (T* match = dynamic_cast<T*>(object)) return match;
        if (auto* root = dynamic_cast<GameObject*>(object)) return root->GetComponent<T>();
        return nullptr;
    }
    static void* Find(std::string_view path, Picker pick);
    static std::vector<void*> FindAll(std::string_view folder, Picker pick);
};

// The classes of configuration assets by the name their JSON files give in "$type". Each class registers once,
// from its own .cpp file:
//
//     struct BootConfig : ScriptableObject { std::string title; int buildNumber = 0; };
//     BOOST_DESCRIBE_STRUCT(BootConfig, (), (title, buildNumber))
//     TOWER_ASSET_CLASS(BootConfig)
//
// A file { "$type": "BootConfig", "title": "Tower", "buildNumber": 7 } then loads as a BootConfig, also through
// Load<ScriptableObject> or a load by any base class. Fields read by name, leniently (platform/json).
//
// An asset already loaded can be written and overwritten in its class's JSON form, whatever class it is held by:
//
//     if (const AssetClasses::Form* form = AssetClasses::FormOf(*asset)) form->overwrite(text, *asset);
class AssetClasses {
public:
    using Reader = std::function<std::unique_ptr<ScriptableObject>(const boost::json::object& json)>;

    // The JSON form of a registered class's assets.
    struct Form {
        // The class's short name, as "$type" gives it.
        std::string name;
        // The compact JSON text of the asset's fields.
        std::string (*toJson)(const ScriptableObject& asset) = nullptr;
        // Overwrites the fields that the text names; a text that does not read whole (SerializationException)
        // leaves the asset as it was.
        void (*overwrite)(std::string_view text, ScriptableObject& asset) = nullptr;
    };

    // The first registration of a name wins; the answer says whether this one did.
    static bool Register(std::string name, Reader reader);
    // A described record class, under its short name, with its form.
    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<ScriptableObject, T> && Json::Record<T>);
        RegisterForm(typeid(T), Form{TypeName<T>(), &FormToJson<T>, &FormOverwrite<T>});
        return Register(TypeName<T>(), &Read<T>);
    }
    static const Reader* Find(std::string_view name);
    // Every registered name, in name order.
    static std::vector<std::string> Names();

    // The asset of an asset file's text, of the class its "$type" names; nothing for JSON that is not an object
    // with "$type". SerializationException for text that is not JSON, a "$type" that names no registered class,
    // or a field of the wrong type.
    static std::unique_ptr<ScriptableObject> FromJson(std::string_view text);
    // The form of the asset's own class; null when that class was not registered (a class derived from a
    // registered one included).
    static const Form* FormOf(const ScriptableObject& asset);

private:
    static void RegisterForm(std::type_index type, Form form);

    template <class T>
    static std::unique_ptr<ScriptableObject> Read(const boost::json::object& json) {
        auto asset = std::make_unique<T>();
        Json::FromValue(boost::json::value(json), *asset);
        return asset;
    }
    template <class T>
    static std::string FormToJson(const ScriptableObject& asset) {
        return Json::ToJson(static_cast<const T&>(asset));
    }
    template <class T>
    static void FormOverwrite(std::string_view text, ScriptableObject& asset) {
        // Read whole into a copy first, then into the asset, which cannot be assigned. The copy is made on the heap:
        // on the stack, GCC 12 at -O3 warns falsely of uninitialised members of the classes' default values.
        const boost::json::value json = Json::Parse(text);
        Json::FromValue(json, *std::make_unique<T>(static_cast<const T&>(asset)));
        Json::FromValue(json, static_cast<T&>(asset));
    }
};

}  // namespace Platform

#define TOWER_ASSET_CLASS_JOIN2(a, b) a##b
#define TOWER_ASSET_CLASS_JOIN(a, b) TOWER_ASSET_CLASS_JOIN2(a, b)
// Registers a configuration asset class; use it once, at namespace scope of the class's .cpp file.
#define TOWER_ASSET_CLASS(T)                                                                                \
    namespace {                                                                                             \
    [[maybe_unused]] const bool TOWER_ASSET_CLASS_JOIN(towerAssetClass,                                     \
                                                       __LINE__) = ::Platform::AssetClasses::Register<T>(); \
    }
