/*
 * Shows a texture once its promise delivers it, and tells the current request from older ones by a
 * counter. SetUp raises setUps and its callback keeps the value it got, while Update does nothing
 * but turn the icon.
 */
#include "ui/widgets/DownloadabeRawImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;
using Platform::Texture2D;

Platform::RawImage* DownloadabeRawImage::Image() {
    if (!image) image = GetComponent<Platform::RawImage>();
    return image.get();
}

void DownloadabeRawImage::SetTexture(Texture2D* texture) {
    if (Platform::RawImage* target = Image()) target->SetTexture(texture);
}

void DownloadabeRawImage::ShowIcon(bool show) {
    if (loadingIcon) loadingIcon->gameObject()->SetActive(show);
}

void DownloadabeRawImage::SetUp(IPromise<Texture2D*> promise) {
    // Raised before the promise is tested, so a SetUp without one also cancels a pending answer.
    // If a first request holds 1 and a second raises the count to 2, the first texture finds 2 !=
    // 1 and is dropped.
    const std::uint64_t setUp = ++setUps;
    Platform::RawImage* target = Image();
    if (!promise) {
        if (target) target->SetEnabled(true);
        SetTexture(fallbackTexture.get());
        ShowIcon(false);
        return;
    }
    // The waiting look is set before Done, so a callback that runs at once still ends with the
    // image shown.
    ShowIcon(true);
    if (target) target->SetEnabled(false);
    promise.Done([self = ObjectPtr<DownloadabeRawImage>(this), setUp](Texture2D* texture) {
        if (!self || self->setUps != setUp) return;
        if (Platform::RawImage* shown = self->Image()) {
            shown->SetEnabled(true);
            shown->SetTexture(texture);
        }
        self->ShowIcon(false);
    });
}

void DownloadabeRawImage::Update() {
    if (loadingIcon && loadingIcon->gameObject()->activeInHierarchy()) {
        loadingIcon->Rotate(Platform::Vector3::forward(), 360 * Platform::Time::unscaledDeltaTime());
    }
}

}  // namespace OrvaneFramework
