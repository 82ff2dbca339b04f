#pragma once

// The pictures of the reward screens, drawn in code: the Zindel coin, stars, a trophy, a quest target, a check mark, a
// clock, the default game icon of an offer, gradients, and the fortune wheel's parts. Each is made once per engine
// and shared.

#include "platform/base/Math.h"
#include "platform/engine/Assets.h"

namespace KlemborSDK::detail::RewardArt {

Platform::Sprite* Coin();
// White, so that an image's colour tints it: lit gold, unlit grey.
Platform::Sprite* Star();
Platform::Sprite* Trophy();
// A target of red and white rings: a quest.
Platform::Sprite* Target();
// A white check mark, on whatever the image lies on.
Platform::Sprite* Check();
// A white triangle pointing right: play.
Platform::Sprite* Play();
// A white clock face.
Platform::Sprite* Clock();
// A white ring, for a turning progress icon drawn filled to a part of its round.
Platform::Sprite* Ring();
// The picture of an offer without an icon of its own: a game pad on a rounded square.
Platform::Texture2D* GameIcon();
// From `top` to `bottom`, stretched over whatever it fills.
Platform::Sprite* VerticalGradient(Platform::Color top, Platform::Color bottom);
// A rounded rectangle from `top` to `bottom`, sliced so that its corners keep their radius at any size.
Platform::Sprite* RoundedGradient(Platform::Color top, Platform::Color bottom);
// White outside a rounded rectangle and clear inside, sliced: laid over a square picture in a white card, it rounds
// the picture's corners.
Platform::Sprite* RoundedCorners();
// A white capsule of exactly this size in pixels, for a bar filled to a fraction without bending its ends.
Platform::Sprite* Capsule(int width, int height);

// The fortune wheel's face: `sectors` coloured sectors with light seams, sector k centred (360 div n) div 2 +
// k (360 div n) degrees counter-clockwise from the top, where the wheel places its sectors.
Platform::Sprite* WheelFace(int sectors);
// The gold rim around the face, with its lamps.
Platform::Sprite* WheelRim();
// The red marker over the wheel's top, pointing down.
Platform::Sprite* WheelPointer();
// A pile of Zindel coins: the big prize.
Platform::Sprite* CoinStack();

}  // namespace KlemborSDK::detail::RewardArt
