#pragma once

// The screen shown while a scene boot loads: a bar that moves towards the reported progress and the version text,
// on its own canvas over everything. Shown and hidden by activating its object; its bar moves only while shown.
//
//     GameObject* screen = Object::Instantiate(Resources::Load<GameObject>(LoadingScreenPath));
//     boot->loadingScreenWrapper = screen;                  // the scene boot finds its ILoadingScreen
//
// It works without a bar or a version label, skipping what is missing.

#include <string>
#include <string_view>

#include "core/app/ILoadingScreen.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// The resource path of its template.
inline constexpr std::string_view LoadingScreenPath = "UI/LoadingScreen";

class LoadingScreen : public Platform::Behaviour, public ILoadingScreen {
public:
    // May be empty; its fill amount runs from 0 to 1.
    Platform::ObjectPtr<Platform::Image> loadingBar;
    // May be empty.
    Platform::ObjectPtr<Platform::Text> versionText;
    // The fill the bar moves towards.
    float currentLoadingProgress = 0;

    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen& other)
        : Behaviour(other),
          loadingBar(other.loadingBar),
          versionText(other.versionText),
          currentLoadingProgress(other.currentLoadingProgress) {}

    // An empty bar, then the screen's object activated; already resolved.
    IPromise<> Show() override;
    // The object deactivated; already resolved.
    IPromise<> Hide() override;
    void SetLoadProgress(float progress) override;
    void SetVersion(std::string version) override;

protected:
    // The bar's fill goes from where it is towards the progress by the frame's game time times 5 of the way
    // (all of it from 0.2 seconds on).
    void Update() override;
};

}  // namespace OrvaneFramework
