#pragma once

// Scenes by name. A scene is built by code: a builder function registered under the scene's name makes its objects
// (GameObject::Create puts them into the scene being built). Awake and OnEnable of the objects made by a builder run
// after the builder returns, so a builder can set its components' fields first.
//
// - LoadScene(name) takes effect at the end of the frame: every object of every loaded scene that is not kept
//   (Object::DontDestroyOnLoad) is destroyed, then the new scene is built and becomes the active one.
// - LoadSceneAsync(name, Additive) builds the scene beside the loaded ones at the end of the frame;
//   UnloadSceneAsync(name) destroys the scene's objects at the end of the frame. Both answer an operation whose
//   isDone turns true once that has happened.
// - The kept objects live in a scene of their own, which sceneCount does not count.
//
// The first scene is named when the engine boots (Engine::Boot); before that the engine has one empty scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

// A handle to a loaded (or once loaded) scene; an unloaded scene reads as not valid.
class Scene {
public:
    Scene() = default;
    bool IsValid() const;
    bool isLoaded() const { return IsValid(); }
    std::string name() const;
    int handle() const noexcept { return handle_; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;

private:
    friend struct EngineAccess;
    explicit Scene(int handle) : handle_(handle) {}
    int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

namespace detail {
struct AsyncOperationState {
    bool done = false;
};
}  // namespace detail

// A scene load or unload, or an unload of unused assets, that completes at the end of a frame.
class AsyncOperation {
public:
    AsyncOperation() = default;
    bool isDone() const { return state_ && state_->done; }
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    // False for the operation answered when the engine could not start one (an unknown scene); it never ends.
    explicit operator bool() const { return state_ != nullptr; }

private:
    friend struct EngineAccess;
    std::shared_ptr<detail::AsyncOperationState> state_;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Process-wide: registrations outlive engine resets. A name registered twice keeps its first builder; the
    // answer says whether this one was taken.
    static bool Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);

    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
};

}  // namespace Platform
