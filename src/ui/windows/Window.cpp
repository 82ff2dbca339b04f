/*
 * Splits a window's work in two: public requests go to the windows manager, which queues them and
 * later calls SetShown and SetHidden to do the actual switching. Without a manager, requests do
 * nothing. Init must run once on an instance before its first show, because it stores the position
 * that every show restores.
 */
#include "ui/windows/Window.h"

#include "platform/engine/GameObject.h"
#include "ui/windows/WindowsManager.h"
#include "ui/windows/detail/ClassName.h"

namespace OrvaneFramework {

Window::Window(const Window& other)
    : Behaviour(other),
      canvasType(other.canvasType),
      isFullScreen(other.isFullScreen),
      showTopBar(other.showTopBar),
      keepAlive(other.keepAlive),
      closeButton(other.closeButton) {}

void Window::Show() {
    if (windowsManager_) windowsManager_->Show(this);
}

void Window::Hide() {
    if (windowsManager_) windowsManager_->Hide(this);
}

Platform::RectTransform* Window::RectTransform() const {
    if (!rectTransform_) rectTransform_ = GetComponent<Platform::RectTransform>();
    return rectTransform_.get();
}

IPromise<> Window::HidePromise() {
    // Made on demand and shared by all callers until the next SetHidden resolves it.
    if (!hidePromise_) hidePromise_ = Promise<>::Create();
    return hidePromise_;
}

Platform::Canvas* Window::GetCanvas() {
    if (!canvas_) {
        canvas_ = GetComponent<Platform::Canvas>();
        if (!canvas_) canvas_ = gameObject()->AddComponent<Platform::Canvas>();
    }
    return canvas_.get();
}

void Window::SetCloseButtonActive(bool active) {
    if (closeButton) closeButton->gameObject()->SetActive(active);
}

std::string Window::ClassName() const { return detail::ShortClassName(typeid(*this).name()); }

void Window::Init(WindowsManager& manager) {
    // Read before OnInit, so that a move made in that hook does not become the default position.
    defaultLocalPosition_ = transform()->localPosition();
    windowsManager_ = &manager;
    if (closeButton) closeButton->onClick().AddListener(this, &Window::OnCloseButtonClicked);
    OnInit();
}

void Window::SetShown() {
    if (!isFullScreen) transform()->SetAsLastSibling();
    if (keepAlive) {
        GetCanvas()->SetEnabled(true);
    } else {
        gameObject()->SetActive(true);
    }
    isShown_ = true;
    // Undoes any move made since the last show. The position is relative to the parent, so the
    // window must be under its window area here.
    transform()->SetLocalPosition(defaultLocalPosition_);
    TakeResultForShow();
}

void Window::SetHidden() {
    if (keepAlive) {
        GetCanvas()->SetEnabled(false);
    } else {
        gameObject()->SetActive(false);
    }
    isShown_ = false;
    // Emptied before it is resolved, so a handler that calls HidePromise gets a new promise for
    // the next hide.
    if (hidePromise_) std::exchange(hidePromise_, {}).Resolve();
}

void Window::OnCloseButtonClicked() {
    if (windowsManager_) windowsManager_->OnBackClick(this);
}

}  // namespace OrvaneFramework
