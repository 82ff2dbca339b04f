#pragma once

namespace Platform {
class RectTransform;
}

namespace OrvaneFramework {

// The bar that full-screen windows show or hide, each by its wish (ui/windows/TopBar.h).
class ITopBar {
public:
    virtual ~ITopBar() = default;
    // Called once by the windows manager at its start.
    virtual void Init() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetIsShown(bool shown) = 0;
    virtual Platform::RectTransform* RectTransform() const = 0;
};

}  // namespace OrvaneFramework
