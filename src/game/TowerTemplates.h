#pragma once

// The object templates of the tower, built in code and registered with the resources; their sizes and colours come
// from the game settings (GameSettings::templates), read when a template is first loaded.
//
// - "Game/Pieces/Normal<n>" and "Game/Pieces/Obstacle<n>", n from 1 to kMaxPieces: a ring piece for a ring of n
//   pieces, spanning 360 / n degrees less the gap, centred on its +z. Its first child "Mesh" carries the mesh (only
//   what shows under another ring until its ring is the top one: RingPieceMesh), a material of the shader
//   "Custom/PlatformShader" and the piece's collider, disabled until its ring is the top one; its child
//   "splashOrigin" marks the top face.
// - "Game/EndingPlatform": the disc at the bottom of the tower, with the particle effects "ConfettiGeneratorLeft"
//   and "ConfettiGeneratorRight" and "splashOrigin".
// - "Game/CenterCylinder": the tower's column, its pivot at its centre, half as long as its y scale says, so that
//   placed at (0, scale.y + y, 0) it stands on height y.
// - "Game/Coin": a coin under its root's yaw, on a child "CoinBody" at the ball's distance from the axis, with a box
//   trigger, its Coin, its visible part "Visible" and a pick-up burst "PickUp".
// - "Game/Balls/skin_<n>", n below kSkinCount: the ball of that skin, in its look (Skin.h), its pivot at its bottom:
//   its trigger sphere and PlayerController on the root, its body "Body" first and its meteor-mode trail
//   "MeteorTrail" second. "Game/SkinIcons/skin_<n>": the skin's picture, a sprite.
// - "Game/CrackedBall": the shattered ball, pieces with rigid bodies around its pivot.
// - "Game/Effects/BrokenRing", "Game/Effects/BouncePaint": bursts that remove themselves; "Game/Effects/SuperBoom": the
//   glow that rides on the ball through a super boom.
// - "Game/Effects/Star": one star of the background, a soft dot sprite; "Game/Effects/Meteor": a burning rock with a
//   rigid body (no gravity) and a flame trail.
// - "Game/Sprites/Splash1" to "Game/Sprites/Splash3": paint splashes in the ball's band colour.
// - "Sounds/Jump", "Sounds/Break", "Sounds/Lose", "Sounds/Success", "Sounds/Bonus Panel Open": the game's sounds.
// - "Game/Localizator": the game's localizer with every language of Game/Languages in path order (English, the
//   first, also the default).
// - "Fonts/DejaVuSans" and "Fonts/DejaVuSans-Bold": the fonts the game's languages name.

#include <string>
#include <string_view>

namespace TowerGame::TowerTemplates {

inline constexpr int kMaxPieces = 24;

inline constexpr std::string_view kEndingPlatform = "Game/EndingPlatform";
inline constexpr std::string_view kCenterCylinder = "Game/CenterCylinder";
inline constexpr std::string_view kCoin = "Game/Coin";
inline constexpr std::string_view kBalls = "Game/Balls/";
inline constexpr std::string_view kSkinIcons = "Game/SkinIcons/";
// The skins that have a ball template and an icon.
inline constexpr int kSkinCount = 8;
inline constexpr std::string_view kCrackedBall = "Game/CrackedBall";
inline constexpr std::string_view kBrokenRingEffect = "Game/Effects/BrokenRing";
inline constexpr std::string_view kBouncePaintEffect = "Game/Effects/BouncePaint";
inline constexpr std::string_view kSuperBoomEffect = "Game/Effects/SuperBoom";
inline constexpr std::string_view kStar = "Game/Effects/Star";
inline constexpr std::string_view kMeteor = "Game/Effects/Meteor";
inline constexpr int kSplashSprites = 3;
inline constexpr std::string_view kLocalizator = "Game/Localizator";

std::string PiecePath(int pieces, bool obstacle);
// "Game/Sprites/Splash<n>", n from 1 to kSplashSprites.
std::string SplashPath(int n);

}  // namespace TowerGame::TowerTemplates
