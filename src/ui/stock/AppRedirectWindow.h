#pragma once

// Tells the player to install another build of the game and opens its page in the Android app store. It opens
// itself: once every module is ready it listens to the login module's redirection event, and every event shows it
// with the package id it carries. Without a login module it never opens. It has no close button, and opening the
// store leaves it up.

#include <string>

#include "platform/engine/ui/Button.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

class AppRedirectWindow : public Window {
public:
    Platform::ObjectPtr<Platform::Button> openStoreButton;
    // The package id of the last event.
    std::string newBundleId;

    AppRedirectWindow() = default;
    AppRedirectWindow(const AppRedirectWindow& other) : Window(other), openStoreButton(other.openStoreButton) {}

    void CloudManager_OnAppRedirectionReceived(const std::string& bundleId);
    // Opens the store page of newBundleId (StorePage.h).
    void OnOpenStoreClick();

protected:
    void OnAppInitialized() override;
};

}  // namespace OrvaneFramework
