/*
 * Animates one floating text from a start point kept by Show. Show resets the clock and applies
 * the first colour and scale; Process then advances the clock and derives height, colour and scale
 * from the same progress. ReturnToPool hides the object and hands it back, ready for another Show.
 */
#include "ui/widgets/PopText.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace OrvaneFramework {

using Platform::Vector3;

PopText::PopText(const PopText& other)
    : Behaviour(other),
      IView(other),
      text(other.text),
      gradient(other.gradient),
      flyUpCurve(other.flyUpCurve),
      scaleCurve(other.scaleCurve),
      duration(other.duration),
      speed(other.speed) {}

void PopText::Show(const std::string& txt, const Vector3& point, const Platform::Quaternion& rotation) {
    gameObject()->SetActive(true);
    text->SetText(txt);
    transform()->SetPositionAndRotation(point, rotation);
    time = 0;
    pos = transform()->position();
    startYPos = pos.y;
    text->SetColor(gradient.Evaluate(0));
    transform()->SetLocalScale(Vector3::one() * scaleCurve.Evaluate(0));
}

void PopText::Process(float delta) {
    // Tests the time before this step is added, so the last step reaches or passes the end: with
    // duration 1 and steps of 0.4, u runs 0.4, 0.8, 1.2 and then the motion stops. With duration 0
    // the first step goes straight to u = 1.
    if (time > std::max(duration, 0.0f)) return;
    time += delta;
    const float u = duration > 0 ? time / duration : 1;
    const float height = Platform::Mathf::Lerp(startYPos, startYPos + speed, flyUpCurve.Evaluate(u));
    text->SetColor(gradient.Evaluate(u));
    transform()->SetLocalScale(Vector3::one() * scaleCurve.Evaluate(u));
    // x and z come from the position kept by Show, so only the height changes.
    transform()->SetPosition({pos.x, height, pos.z});
}

void PopText::ReturnToPool() {
    gameObject()->SetActive(false);
    if (pool) pool->Return(this);
}

// Destroys the whole game object, not just this component.
void PopText::Dispose() { Platform::Object::Destroy(gameObject()); }

}  // namespace OrvaneFramework
