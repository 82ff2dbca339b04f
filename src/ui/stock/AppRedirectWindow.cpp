/*
 * Waits for a redirection event from the login module, keeps the package id it carries and shows
 * the window; the button later turns that id into a store address. The builder at the end makes
 * the panel and sets the button that OnAppInitialized needs.
 */
#include "ui/stock/AppRedirectWindow.h"

#include "core/app/App.h"
#include "core/modules/ICloudAuthentication.h"
#include "platform/engine/Application.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/StorePage.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void AppRedirectWindow::OnAppInitialized() {
    IApp* app = App<>::Core();
    auto* auth = app ? app->GetModule<ICloudAuthentication>() : nullptr;
    if (!auth) return;
    openStoreButton->onClick().AddListener(this, &AppRedirectWindow::OnOpenStoreClick);
    auth->OnAppRedirectionReceived().Add([self = Platform::ObjectPtr<AppRedirectWindow>(this)](const std::string& id) {
        if (self) self->CloudManager_OnAppRedirectionReceived(id);
    });
}

void AppRedirectWindow::CloudManager_OnAppRedirectionReceived(const std::string& bundleId) {
    // Stored before showing, because the click handler reads it from here; a later event replaces
    // it.
    newBundleId = bundleId;
    Show();
}

void AppRedirectWindow::OnOpenStoreClick() {
    // An id for which StorePage gives no address makes the click do nothing.
    if (const auto address = StorePage::Address(newBundleId)) Platform::Application::OpenURL(*address);
}

namespace {

using namespace StockStyle;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<AppRedirectWindow>([](AppRedirectWindow& window) {
    Platform::RectTransform* panel = MakePopUp(window, 720);
    MakeTitle(panel, "#update_title");
    MakeLocalizedBody(panel, kTitleBottom + kGap, kPadding + kButtonHeight + kGap, "#update_message");
    window.openStoreButton = MakeButton(MakeButtonRow(panel), "OpenStore", "#open_store", ButtonKind::Primary);
});

}  // namespace

}  // namespace OrvaneFramework
