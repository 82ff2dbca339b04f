/*
 * Follows one promise with two panels, one that is up while it is pending and one for a rejection.
 * OnStartShowing sets the panels back and subscribes to the promise, whose handlers then drive the
 * window. The template at the end builds the panels and fills the fields that those methods use.
 */
#include "ui/stock/ProcessWindow.h"

#include <exception>

#include "platform/base/Exception.h"
#include "platform/engine/Time.h"
#include "ui/stock/StockStyle.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

void ProcessWindow::OnStartShowing(const IPromise<>& promise) {
    WindowWithArgs::OnStartShowing(promise);
    // Sets back what a rejection leaves behind, so a window shown again after one starts with its
    // process panel.
    errorPanel->SetActive(false);
    SetCloseButtonActive(false);
    if (progressIcon) progressIcon->gameObject()->SetActive(true);
    processPanel->SetActive(true);
    if (!promise) throw Platform::NullReferenceException("ProcessWindow was shown without a promise");
    // The promise can settle after the window is destroyed, so the handlers hold an ObjectPtr and
    // test it before touching the window.
    const Platform::ObjectPtr<ProcessWindow> self(this);
    promise.Done([self] {
        if (self) self->Hide();
    });
    promise.Catch([self](const std::exception_ptr&) {
        if (!self) return;
        if (self->progressIcon) self->progressIcon->gameObject()->SetActive(false);
        self->errorPanel->SetActive(true);
        self->SetCloseButtonActive(true);
        self->processPanel->SetActive(false);
    });
}

void ProcessWindow::Update() {
    if (progressIcon) progressIcon->Rotate(Platform::Vector3::forward(), 360 * Platform::Time::unscaledDeltaTime());
}

namespace {

using namespace StockStyle;
using Platform::RectTransform;

[[maybe_unused]] const auto registered = RegisterWindowTemplate<ProcessWindow>([](ProcessWindow& window) {
    RectTransform* panel = MakePopUp(window, 560);
    window.closeButton = MakeCloseButton(panel);

    RectTransform* process = MakeStretched(panel, "Process");
    // Centred 164 below the panel's top, the icon spans 89 to 239, clear of the text that starts
    // at 296.
    RectTransform* icon = MakeRect(process, "Icon", {0.5f, 1}, {0.5f, 0.5f}, {150, 150}, {0, -(kPadding + 100)});
    AddSpinner(icon);
    MakeLocalizedBody(process, kPadding + 200 + kGap, kPadding, "#please_wait");
    window.processPanel = process->gameObject();
    window.progressIcon = icon;

    RectTransform* error = MakeStretched(panel, "Error");
    MakeLocalizedBody(error, kTitleBottom, kTitleBottom, "generic_error");
    window.errorPanel = error->gameObject();
});

}  // namespace

}  // namespace OrvaneFramework
