#pragma once

// An image fed by a download (an avatar): SetUp(promise) hides the image and shows the turning loading icon until
// the texture comes; SetUp without a promise shows the fallback texture at once. Only the latest SetUp counts, so a
// row of a recycling list that is set up again never shows a late texture of its previous entry. A rejected
// download leaves the icon turning and the image hidden.

#include <cstdint>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RawImage.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class DownloadabeRawImage : public Platform::Behaviour {
public:
    DownloadabeRawImage() = default;
    // A copy waits for no download.
    DownloadabeRawImage(const DownloadabeRawImage& other)
        : Behaviour(other),
          loadingIcon(other.loadingIcon),
          fallbackTexture(other.fallbackTexture),
          image(other.image) {}

    // Optional; turns about its forward axis at 360 degrees a second of real time while it is active in the scene.
    Platform::ObjectPtr<Platform::Transform> loadingIcon;
    Platform::ObjectPtr<Platform::Texture2D> fallbackTexture;

    // The one set, else the one on the same object, looked up once and kept.
    Platform::RawImage* Image();
    void SetImage(Platform::RawImage* value) { image = value; }
    void SetTexture(Platform::Texture2D* texture);

    void SetUp(IPromise<Platform::Texture2D*> promise);

protected:
    void Update() override;

private:
    void ShowIcon(bool show);

    Platform::ObjectPtr<Platform::RawImage> image;
    // Counts the SetUps; a download answers only the SetUp that asked for it.
    std::uint64_t setUps = 0;
};

}  // namespace OrvaneFramework
