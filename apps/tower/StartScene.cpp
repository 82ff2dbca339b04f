/*
 * Registers a scene that makes one object, whose behaviour boots the reward layer; the failure
 * callback passes from the registration through the scene's function into that behaviour.
 */
#include "StartScene.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "rewards/sdk/Klembor.h"

namespace TowerApp {

namespace {

class StartKlembor : public Platform::Behaviour {
public:
    std::function<void(const std::exception_ptr& error)> bootFailed;

protected:
    void Start() override {
        // The callback is copied, not reached through this, so a late failure does not depend on
        // the component still existing.
        KlemborSDK::Klembor::Init({}, [failed = bootFailed](const std::exception_ptr& error) {
            if (failed) failed(error);
            Platform::Application::Quit();
        });
    }
};

}  // namespace

void RegisterStartScene(std::function<void(const std::exception_ptr& error)> bootFailed) {
    Platform::SceneManager::Register(std::string(StartSceneName), [bootFailed = std::move(bootFailed)] {
        Platform::GameObject::Create("Start")->AddComponent<StartKlembor>()->bootFailed = bootFailed;
    });
}

}  // namespace TowerApp
