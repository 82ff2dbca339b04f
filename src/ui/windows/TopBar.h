#pragma once

// The top bar that full-screen windows show or hide. The windows manager's settings name its object
// (WindowsManager::topBarObject); the bar is shown and hidden by enabling and disabling its canvas, its object
// stays active. A derived bar does its own start-up in OnInit, which runs once every module is ready:
//
//     class WalletBar : public TopBar {
//     protected:
//         void OnInit() override { credits->SetText(...); }
//     };

#include "core/services/ITopBar.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace OrvaneFramework {

class TopBar : public Platform::Behaviour, public virtual ITopBar {
public:
    using RequiredComponent = Platform::RectTransform;

    TopBar() = default;
    TopBar(const TopBar& other) : Behaviour(other) {}

    // Takes the bar's canvas and rectangle and registers OnInit on the application's ready promise.
    void Init() override;
    bool IsShown() const override { return shown_; }
    // Stores the state, then Show() or Hide().
    void SetIsShown(bool shown) override;
    Platform::RectTransform* RectTransform() const override { return rectTransform_.get(); }

protected:
    virtual void Hide();
    virtual void Show();
    virtual void OnInit() {}

private:
    Platform::ObjectPtr<Platform::Canvas> canvas_;
    bool shown_ = false;
    Platform::ObjectPtr<Platform::RectTransform> rectTransform_;
};

}  // namespace OrvaneFramework
