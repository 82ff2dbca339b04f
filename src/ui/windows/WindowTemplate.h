#pragma once

// Window templates: a builder function lays out a window's tree in code, on the 1080 x 1920 reference canvas (the
// root canvases scale it to the screen), and registers it under the resource folder of the windows manager
// ("Windows/<class name>" by default). The manager makes one instance of it at its start.
//
//     // DialogWindow.cpp
//     namespace {
//     const auto registered = RegisterWindowTemplate<DialogWindow>([](DialogWindow& window) {
//         window.isFullScreen = false;                                   // a pop-up
//         Platform::RectTransform* root = window.RectTransform();
//         root->SetSizeDelta({900, 600});                                // centred in the window area
//         root->gameObject()->AddComponent<Platform::Image>();           // catches the pointer over the window
//         auto* ok = MakeButton(*root, "Ok");                            // the window's own helpers
//         window.okButton = ok;
//         window.closeButton = MakeButton(*root, "Close");
//     });
//     }  // namespace
//
// The root carries a RectTransform and the window component. A pop-up keeps the root's anchored position and size
// (its anchors are best left at the centre: each show puts the window back at the local position it had when the
// manager made it). A full-screen window is stretched over its anchors: give it the anchors (0, 0) and (1, 1).
// References to the tree's own objects are kept as ObjectPtr fields of the window, so that the instance's point at
// its own copies.

#include <functional>
#include <string>
#include <utility>

#include "platform/base/TypeName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "ui/windows/Window.h"

namespace OrvaneFramework {

template <class W>
requires std::is_base_of_v<Window, W> Platform::Resources::RegistrationId RegisterWindowTemplate(
    std::string path, std::function<void(W& window)> build) {
    return Platform::Resources::RegisterTemplate(
        std::move(path), [build = std::move(build)](Platform::GameObject& root) { build(*root.AddComponent<W>()); });
}

// Under "Windows/" and the class's short name.
template <class W>
requires std::is_base_of_v<Window, W> Platform::Resources::RegistrationId RegisterWindowTemplate(
    std::function<void(W& window)> build) {
    return RegisterWindowTemplate<W>("Windows/" + Platform::TypeName<W>(), std::move(build));
}

}  // namespace OrvaneFramework
