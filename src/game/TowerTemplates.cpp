/*
 * Registers, by path, builders that make the tower game's objects, sprites, sounds and fonts in
 * code, from basic solids, formulas and synth layers. The initialiser of registered does this once
 * while the program's statics are set up; the objects and images themselves are made when a
 * builder runs. Builders that depend on the settings read them at that moment through CurrentLook,
 * and most put their objects together with MaterialOf, DrawMesh and Burst. They share one
 * convention of height: a ring's top face lies pieceThickness above its origin, and the ball's
 * origin is its lowest point, so the ball rests on a piece when the two heights match.
 */
#include "game/TowerTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "game/Coin.h"
#include "game/GameSettings.h"
#include "game/Localizator.h"
#include "game/PlayerController.h"
#include "game/RingPieceMesh.h"
#include "game/SelfDestroy.h"
#include "game/Skin.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/SpriteRenderer.h"

namespace TowerGame::TowerTemplates {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector3;
namespace Meshes = Platform::Render::Meshes;

// The shader name that tells the generator to colour a piece.
constexpr std::string_view kPlatformShader = "Custom/PlatformShader";

// What the builders take from the settings. The initial values here are what they work with when
// no settings load.
struct Look {
    TowerTemplateSettings sizes;
    float ballDistance = 1.3f;
};

// Returns copies, so an object keeps the sizes it was built with. The ball's z position is reduced
// to a distance, -1.3 and 1.3 both giving 1.3; BuildCoin puts the minus sign back.
Look CurrentLook() {
    Look look;
    if (const GameSettings* settings = GameSettings::Load()) {
        look.sizes = settings->templates;
        look.ballDistance = std::fabs(settings->playerPositionOnZAxis);
    }
    return look;
}

// Makes a new material at each call. Objects share one only when the caller hands the same pointer
// to several renderers, as BuildCrackedBall does.
std::shared_ptr<Platform::Material> MaterialOf(std::string name, std::string_view shader, const Color& color) {
    auto material = std::make_shared<Platform::Material>();
    material->name = std::move(name);
    material->shader = std::string(shader);
    material->color = color;
    return material;
}

// Takes over the mesh and the material, and returns the renderer so that the caller can go on
// adjusting it, as BuildMeteor does to switch off the lighting.
Platform::MeshRenderer* DrawMesh(GameObject& object, Platform::Render::Mesh mesh,
                                 std::shared_ptr<Platform::Material> material) {
    auto* renderer = object.AddComponent<Platform::MeshRenderer>();
    renderer->SetMesh(std::make_shared<const Platform::Render::Mesh>(std::move(mesh)));
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A single puff: with a rate of 0, all the particles come from the one burst at time 0. It waits
// to be started unless the caller turns play-on-awake back on, and callers change the shape,
// lifetime or gravity afterwards through main(). In world space the particles stay where they were
// thrown when the object moves.
Platform::ParticleSystem* Burst(GameObject& object, int count, float speed, float size, const Color& color) {
    auto* particles = object.AddComponent<Platform::ParticleSystem>();
    particles->SetPlayOnAwake(false);
    auto& main = particles->main();
    main.duration = 1;
    main.loop = false;
    main.startLifetime = 1.2f;
    main.startSpeed = speed;
    main.startSize = size;
    main.startColor = color;
    main.gravityModifier = 0.6f;
    main.rateOverTime = 0;
    main.bursts = {{0, count}};
    main.simulationSpace = Platform::Render::ParticleSpace::World;
    return particles;
}

// What shows of a piece under another ring: the outer wall and a rim of the top face, the outer kRim of its width.
constexpr float kRim = 0.05f;

// Builds a narrow prism over the outer 5% of the radius, then keeps only the triangles that can be
// seen. With an outer radius of 2 the rim runs from 1.9 to 2.
Platform::Render::Mesh CoveredPiece(const TowerTemplateSettings& t, float span, int segments) {
    const float inner = t.pieceOuterRadius * (1 - kRim);
    Platform::Render::Mesh rim =
        Meshes::AnnularSectorPrism(inner, t.pieceOuterRadius, span, t.pieceThickness, segments);
    // A corner on an edge belongs to both faces that meet there, so a triangle counts as part of a
    // face only when all three of its corners lie on it. In effect, what stays is the top face and
    // the outer wall.
    const auto hidden = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = rim.vertices;
        // Corners come from sines and cosines, so their distance from the axis is compared with a
        // small tolerance rather than exactly.
        const auto onInnerWall = [&](std::uint32_t i) { return std::fabs(std::hypot(v[i].x, v[i].z) - inner) < 1e-4f; };
        // The prism hangs down from its origin: its top is at y = 0 and its bottom at
        // -pieceThickness. For this reason the builders lift such meshes by pieceThickness.
        const auto onBottom = [&](std::uint32_t i) { return v[i].y < -t.pieceThickness + 1e-4f; };
        const auto onTop = [&](std::uint32_t i) { return v[i].y > -1e-4f; };
        const auto onOuterWall = [&](std::uint32_t i) {
            return std::fabs(std::hypot(v[i].x, v[i].z) - t.pieceOuterRadius) < 1e-4f;
        };
        // The end faces stand against the neighbouring pieces.
        const bool end = !(onTop(a) && onTop(b) && onTop(c)) && !(onOuterWall(a) && onOuterWall(b) && onOuterWall(c));
        return end || (onBottom(a) && onBottom(b) && onBottom(c)) ||
               (onInnerWall(a) && onInnerWall(b) && onInnerWall(c));
    };
    std::vector<std::uint32_t> shown;
    for (std::size_t i = 0; i + 2 < rim.triangles.size(); i += 3) {
        const auto a = rim.triangles[i], b = rim.triangles[i + 1], c = rim.triangles[i + 2];
        if (!hidden(a, b, c)) shown.insert(shown.end(), {a, b, c});
    }
    // Only the index list shrinks. The vertices stay as they were, so the remaining indices are
    // still valid.
    rim.triangles = std::move(shown);
    return rim;
}

// Builds one piece of a ring cut into the given number of equal pieces, which must be at least 1.
// An obstacle differs from a normal piece here only by its material's name; the shape and the
// starting colour are the same.
void BuildPiece(GameObject& root, int pieces, bool obstacle) {
    const Look look = CurrentLook();
    const TowerTemplateSettings& t = look.sizes;
    // With 12 pieces and a gap of 2 degrees, a piece spans 360 / 12 - 2 = 28 degrees. The lower
    // limit of 1 keeps the shape valid when the gap takes up a piece's whole share.
    const float span = std::max(1.0f, 360.0f / static_cast<float>(pieces) - t.pieceGapDegrees);
    // Rounded up, so that no segment is wider than asked: 28 degrees in steps of 6 gives 5
    // segments. Steps below 1 degree count as 1, which also rules out a division by zero.
    const int segments = std::max(1, static_cast<int>(std::ceil(span / std::max(1.0f, t.pieceSegmentDegrees))));
    // From the ring's height up to its top face, where the ball's bottom lands.
    GameObject* mesh = GameObject::Create("Mesh", root.transform());
    mesh->transform()->SetLocalPosition({0, t.pieceThickness, 0});
    auto whole = std::make_shared<const Platform::Render::Mesh>(
        Meshes::AnnularSectorPrism(t.pieceInnerRadius, t.pieceOuterRadius, span, t.pieceThickness, segments));
    auto covered = std::make_shared<const Platform::Render::Mesh>(CoveredPiece(t, span, segments));
    auto* renderer = mesh->AddComponent<Platform::MeshRenderer>();
    // A piece starts out drawn as if another ring lay on top of it; RingPieceMesh below receives
    // all three meshes.
    renderer->SetMesh(covered);
    renderer->SetSharedMaterial(MaterialOf(obstacle ? "Obstacle" : "Platform", kPlatformShader, t.pieceColor));
    // One segment along the arc instead of several, which makes this the coarsest of the three
    // meshes.
    auto broken = std::make_shared<const Platform::Render::Mesh>(
        Meshes::AnnularSectorPrism(t.pieceInnerRadius, t.pieceOuterRadius, span, t.pieceThickness, 1));
    // Inside the lambda, look is the component and hides the sizes of the same name outside. The
    // locals are captured by reference, so the lambda must run before BuildPiece returns.
    mesh->AddComponent<RingPieceMesh>([&](RingPieceMesh& look) {
        look.whole = whole;
        look.covered = covered;
        look.broken = broken;
    });
    auto* collider = mesh->AddComponent<Platform::AnnularSectorPrismCollider>();
    // The collider has the full piece's shape, although the mesh shown at first is only the rim.
    collider->SetShape(t.pieceInnerRadius, t.pieceOuterRadius, span, t.pieceThickness, segments);
    // Off from the start: a new piece collides with nothing until its collider is enabled.
    collider->SetEnabled(false);
    GameObject* origin = GameObject::Create("splashOrigin", root.transform());
    // A child of the root, not of the raised mesh, so the thickness is added here again. It lies
    // midway across the piece's width, and the extra 0.005 keeps a splash from sharing the top
    // face's plane and flickering.
    origin->transform()->SetLocalPosition(
        {0, t.pieceThickness + 0.005f, (t.pieceInnerRadius + t.pieceOuterRadius) / 2});
}

// A full disc: a sector with inner radius 0 and a span of 360 degrees. As the prism hangs from its
// top, a platform 0.5 thick on a piece thickness of 0.2 reaches from 0.2 down to -0.3, and the
// ball still lands at its usual height.
void BuildEndingPlatform(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    // Its top face where a ring's would be.
    GameObject* mesh = GameObject::Create("Mesh", root.transform());
    mesh->transform()->SetLocalPosition({0, t.pieceThickness, 0});
    DrawMesh(*mesh, Meshes::AnnularSectorPrism(0, t.endingPlatformRadius, 360, t.endingPlatformThickness),
             MaterialOf("EndingPlatform", "Standard", t.endingPlatformColor));
    // The generators stand at 0.6 of the radius to either side and 0.5 towards -z, about 0.78 of
    // the radius from the centre, so both are over the disc.
    const float side = t.endingPlatformRadius * 0.6f;
    const struct {
        const char* name;
        float x;
        Color color;
    } confetti[] = {{"ConfettiGeneratorLeft", -side, {1, 0.35f, 0.55f, 1}},
                    {"ConfettiGeneratorRight", side, {0.3f, 0.8f, 1, 1}}};
    for (const auto& c : confetti) {
        GameObject* generator = GameObject::Create(c.name, root.transform());
        generator->transform()->SetLocalPosition({c.x, t.pieceThickness + 0.05f, -t.endingPlatformRadius * 0.5f});
        // The cone of a particle effect opens along +z: turned to open upwards.
        generator->transform()->SetLocalEulerAngles({-90, 0, 0});
        // Burst leaves these waiting, so the confetti flies only once something starts both
        // generators.
        Burst(*generator, 60, 6, 0.08f, c.color);
    }
    GameObject* origin = GameObject::Create("splashOrigin", root.transform());
    origin->transform()->SetLocalPosition({0, t.pieceThickness + 0.005f, 0});
}

void BuildCenterCylinder(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    DrawMesh(root, Meshes::Cylinder(t.columnRadius, 2, 32), MaterialOf("Column", "Standard", t.columnColor));
    // The mesh is 2 high, so a y scale of half the length gives the full length: for a length of
    // 40, scale 20 and a centre 20 below columnTop. The minimum keeps a zero or negative length
    // from flattening or inverting the column.
    const float half = std::max(0.01f, t.columnLength / 2);
    // Only y is stretched, which leaves the radius as it was built. Anything parented to the
    // column would be stretched along with it.
    root.transform()->SetLocalScale({1, half, 1});
    root.transform()->SetLocalPosition({0, t.columnTop - half, 0});
}

// The root stays on the tower's axis and the coin hangs off it at the ball's distance, so turning
// the root about y carries the coin round the tower.
void BuildCoin(GameObject& root) {
    const Look look = CurrentLook();
    const TowerTemplateSettings& t = look.sizes;
    // At yaw 0 the coin stands where the ball bounces (towards -z).
    GameObject* body = GameObject::Create("CoinBody", root.transform());
    body->transform()->SetLocalPosition({0, t.coinHeight, -look.ballDistance});
    auto* trigger = body->AddComponent<Platform::BoxCollider>();
    // Twice as deep as the drawn disc: a coin of size 0.5 is 0.1 thick, its trigger 0.2.
    trigger->SetSize({t.coinSize, t.coinSize, t.coinSize * 0.4f});
    trigger->SetIsTrigger(true);
    GameObject* visible = GameObject::Create("Visible", body->transform());
    // The cylinder's axis is y; a quarter turn about x stands the disc upright with its flat faces
    // along z.
    visible->transform()->SetLocalEulerAngles({90, 0, 0});
    DrawMesh(*visible, Meshes::Cylinder(t.coinSize / 2, t.coinSize * 0.2f, 20),
             MaterialOf("Coin", "Standard", t.coinColor));
    // Beside the disc rather than under it, so that hiding the disc does not hide the burst.
    GameObject* pickUp = GameObject::Create("PickUp", body->transform());
    auto* burst = Burst(*pickUp, 16, 2, 0.06f, t.coinColor);
    burst->main().shape = Platform::Render::ParticleShape::Sphere;
    // Hands the parts made above to the component, which therefore has to be added last.
    body->AddComponent<Coin>([&](Coin& coin) {
        coin.particleSystem = burst;
        coin.collider = trigger;
        coin.visibleObject = visible;
        coin.rotationSpeed = t.coinRotationSpeed;
    });
}

// The default ball's colours, which its shattered pieces keep whatever the skin.
constexpr Color kBallColor{1, 0.97f, 0.92f, 1};
constexpr Color kBallBand{1, 0.42f, 0.32f, 1};

// A skin that does not load gives the default look, so a ball or an icon can be built for any
// name.
BallLook LookOf(std::string_view skin) {
    const Skin* asset = Skin::Load(skin);
    return asset ? asset->Look : BallLook{};
}

// Paints the pattern into the vertex colours, so its edges are only as fine as the sphere's
// division. The lower limits of 3 segments and 2 rings keep the sphere a closed solid.
Platform::Render::Mesh BallMesh(float radius, const BallLook& look) {
    Platform::Render::Mesh mesh = Meshes::UvSphere(radius, std::max(look.segments, 3), std::max(look.rings, 2));
    mesh.colors.clear();
    for (const Vector3& v : mesh.vertices) {
        // Dividing by the radius puts the point on the unit sphere, so the pattern does not depend
        // on the ball's size. The radius must not be 0.
        mesh.colors.push_back(Platform::Color32(look.PatternAt(v / radius) ? look.patternColor : look.bodyColor));
    }
    return mesh;
}

// The root is the ball's lowest point; the trigger, the body and the trail are raised by the
// radius to share the ball's centre.
void BuildBall(GameObject& root, std::string_view skin) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    root.AddComponent<PlayerController>();
    auto* trigger = root.AddComponent<Platform::SphereCollider>();
    trigger->SetCenter({0, t.ballRadius, 0});
    // Larger than the ball by ballTriggerReach, and about the same centre, so the trigger also
    // dips that far below the ball's lowest point and meets a surface before the ball touches it.
    trigger->SetRadius(t.ballRadius + t.ballTriggerReach);
    trigger->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", root.transform());
    body->transform()->SetLocalPosition({0, t.ballRadius, 0});
    // The material is white so that it does not tint the colours that BallMesh gave the vertices.
    DrawMesh(*body, BallMesh(t.ballRadius, LookOf(skin)), MaterialOf("Ball", "Standard", Color::white()));
    // Flames that trail the ball in meteor mode.
    GameObject* trail = GameObject::Create("MeteorTrail", root.transform());
    trail->transform()->SetLocalPosition({0, t.ballRadius, 0});
    auto* flames = trail->AddComponent<Platform::ParticleSystem>();
    // The trail is built idle, as meteor mode is not on from the start.
    flames->SetPlayOnAwake(false);
    auto& main = flames->main();
    main.loop = true;
    main.duration = 1;
    main.startLifetime = 0.45f;
    main.startSpeed = 0.8f;
    main.startSize = t.ballRadius * 0.9f;
    main.startColor = {1, 0.55f, 0.12f, 0.85f};
    // Negative gravity makes the flames rise.
    main.gravityModifier = -0.35f;
    // At 45 a second and 0.45 seconds each, about 20 flames are alive at a time.
    main.rateOverTime = 45;
    main.shape = Platform::Render::ParticleShape::Sphere;
    main.shapeRadius = t.ballRadius * 0.7f;
    // Flames already emitted stay behind in the world while the ball moves on; in local space they
    // would travel with it.
    main.simulationSpace = Platform::Render::ParticleSpace::World;
}

// The skin's ball as the shop shows it (a sprite of a texture of its own): the sphere lit from the top left, with a highlight and a soft edge.
std::unique_ptr<Platform::Object> SkinIcon(std::string_view skin) {
    constexpr int size = 192;
    const BallLook look = LookOf(skin);
    const Vector3 light = Vector3(-0.45f, 0.6f, 0.65f).normalized();
    Platform::Render::Image image(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Maps pixel centres to -1..1 across the image: column 0 lands at about -0.995 and
            // column 191 at about 0.995.
            const float x = (static_cast<float>(px) + 0.5f) / size * 2 - 1;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2 - 1;
            const float d = std::sqrt(x * x + y * y);
            // Opacity falls from 1 to 0 over the last pixel inside a circle of radius 0.96. One
            // pixel is 1/96 here, so half a pixel inside the circle gives 0.5. Pixels outside it
            // are skipped.
            const float edge = std::clamp((0.96f - d) * size * 0.5f, 0.0f, 1.0f);
            if (edge <= 0) continue;
            // The point of the unit sphere's near half over this pixel: x = 0.6, y = 0 gives z =
            // 0.8. Capping d at 1 keeps the root real.
            const Vector3 n(x, y, std::sqrt(std::max(0.0f, 1 - std::min(d, 1.0f) * std::min(d, 1.0f))));
            // Seen a little from above and turned, so that the band shows.
            const Vector3 point(n.x * 0.94f + n.z * 0.34f, n.y * 0.9f + n.z * 0.42f, n.z);
            Color c = look.PatternAt(point.normalized()) ? look.patternColor : look.bodyColor;
            // Sides facing away from the light keep 0.55 of their colour instead of going black.
            const float shade = 0.55f + 0.45f * std::max(0.0f, Vector3::Dot(n, light));
            // The high power makes a small highlight: 0.7 where the surface faces the light
            // squarely, but only about 0.09 where the dot product is 0.95. It is added to all
            // three channels, hence the limit of 1 below.
            const float shine = std::pow(std::max(0.0f, Vector3::Dot(n, light)), 40.0f) * 0.7f;
            c = {std::min(1.0f, c.r * shade + shine), std::min(1.0f, c.g * shade + shine),
                 std::min(1.0f, c.b * shade + shine), edge};
            image.SetPixel(px, py, Platform::Color32(c));
        }
    }
    Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
    texture->texture()->SetImage(std::move(image));
    texture->SetName(std::string(skin) + "Icon");
    return std::make_unique<Platform::Sprite>(texture, Platform::Rect{0, 0, size, size}, Platform::Vector2{0.5f, 0.5f},
                                              std::string(skin) + "Icon");
}

void BuildCrackedBall(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    const float r = t.ballRadius;
    // One mesh serves all eight chunks. Their centres are 0.9 r apart along each axis and each is
    // 0.96 r across, so neighbours overlap slightly and leave no gap between them along the axes.
    auto chunk = std::make_shared<const Platform::Render::Mesh>(Meshes::UvSphere(r * 0.48f, 8, 5));
    auto material = MaterialOf("Ball", "Standard", kBallColor);
    int n = 0;
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            for (const float z : {-1.0f, 1.0f}) {
                GameObject* piece = GameObject::Create("Piece" + std::to_string(n++), root.transform());
                piece->transform()->SetLocalPosition({x * r * 0.45f, r + y * r * 0.45f, z * r * 0.45f});
                auto* renderer = piece->AddComponent<Platform::MeshRenderer>();
                renderer->SetMesh(chunk);
                // The name above has already advanced n, so it runs from 1 to 8 here: the band
                // colour goes to n = 3 and 6, that is to Piece2 and Piece5.
                renderer->SetSharedMaterial(n % 3 == 0 ? MaterialOf("Band", "Standard", kBallBand) : material);
                // Each chunk gets a body of its own so that the pieces can fly apart
                // independently.
                piece->AddComponent<Platform::Rigidbody>();
            }
        }
    }
}

void BuildBrokenRingEffect(GameObject& root) {
    Burst(root, 18, 3.5f, 0.16f, Color::white())->main().shape = Platform::Render::ParticleShape::Sphere;
    root.GetComponent<Platform::ParticleSystem>()->main().startLifetime = 0.7f;
    // Burst switched this off; here the effect has to start by itself when it appears.
    root.GetComponent<Platform::ParticleSystem>()->SetPlayOnAwake(true);
    // Longer than the 0.7 seconds the particles live, so the object does not go while some are
    // still showing.
    root.AddComponent<SelfDestroy>()->time = 1.2f;
}

void BuildBouncePaintEffect(GameObject& root) {
    auto* puff = Burst(root, 7, 1.1f, 0.09f, {1, 1, 1, 0.7f});
    puff->main().startLifetime = 0.3f;
    puff->main().gravityModifier = 0;
    puff->main().shape = Platform::Render::ParticleShape::Sphere;
    puff->SetPlayOnAwake(true);
    // Twice the particles' 0.3 seconds, for the same reason as in the broken-ring effect.
    root.AddComponent<SelfDestroy>()->time = 0.6f;
}

// Unlike the two effects above, this one loops and does not remove itself, so whoever creates it
// has to end it. The glow is raised by the ball's radius to surround a ball whose origin is at its
// lowest point.
void BuildSuperBoomEffect(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    GameObject* glow = GameObject::Create("Glow", root.transform());
    glow->transform()->SetLocalPosition({0, t.ballRadius, 0});
    auto* sparks = glow->AddComponent<Platform::ParticleSystem>();
    auto& main = sparks->main();
    main.loop = true;
    main.duration = 1;
    main.startLifetime = 0.4f;
    main.startSpeed = 1.6f;
    main.startSize = t.ballRadius * 0.6f;
    main.startColor = {1, 0.85f, 0.3f, 0.9f};
    main.rateOverTime = 70;
    main.shape = Platform::Render::ParticleShape::Sphere;
    main.shapeRadius = t.ballRadius;
    main.simulationSpace = Platform::Render::ParticleSpace::World;
}

// The background's stars: a bright core in a soft glow, white so that a star's alpha is all that varies.
Platform::Render::Image StarImage(int size) {
    Platform::Render::Image image(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // 0 at the centre and 1 at the middle of each side. The corners go beyond 1, where the
            // limit in the glow keeps the base of the power from turning negative.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Solid up to 0.2 of the half width, then fading out by 0.28; at 0.24 it is 0.5.
            const float core = std::clamp((0.28f - d) / 0.08f, 0.0f, 1.0f);
            const float glow = std::pow(std::max(0.0f, 1 - d), 2.6f) * 0.55f;
            // Core and glow add up to 1.55 at the centre, so the sum is limited before the
            // conversion: a value beyond 255 would not fit the byte.
            const auto a = static_cast<std::uint8_t>(std::clamp(core + glow, 0.0f, 1.0f) * 255);
            image.SetPixel(x, y, {255, 255, 255, a});
        }
    }
    return image;
}

void BuildStar(GameObject& root) {
    constexpr int size = 64;
    Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
    texture->texture()->SetImage(StarImage(size));
    auto* sprite = root.AddComponent<Platform::SpriteRenderer>();
    sprite->SetSprite(Platform::Sprite::Create(texture, {0, 0, size, size}));
    // The warm tint belongs to the renderer, since the image itself is pure white.
    sprite->SetColor({1, 0.96f, 0.88f, 1});
}

void BuildMeteor(GameObject& root) {
    auto* body = root.AddComponent<Platform::Rigidbody>();
    // Without gravity the meteor moves only as its body is told to.
    body->SetUseGravity(false);
    GameObject* rock = GameObject::Create("Rock", root.transform());
    auto* renderer = DrawMesh(*rock, Meshes::UvSphere(0.3f, 10, 7), MaterialOf("Meteor", "Standard", {1, 0.62f, 0.25f, 1}));
    // Unlit, so the rock shows its full colour even on the side away from the light.
    renderer->material().lit = false;
    auto* flames = root.AddComponent<Platform::ParticleSystem>();
    auto& main = flames->main();
    main.loop = true;
    main.duration = 1;
    main.startLifetime = 0.5f;
    main.startSpeed = 0.4f;
    main.startSize = 0.5f;
    main.startColor = {1, 0.5f, 0.15f, 0.8f};
    main.gravityModifier = 0;
    main.rateOverTime = 60;
    main.shape = Platform::Render::ParticleShape::Sphere;
    main.shapeRadius = 0.15f;
    // World space again, so that the flames string out behind the moving rock.
    main.simulationSpace = Platform::Render::ParticleSpace::World;
}

// A paint splash: a blob with a few drops round it, its outline jittered by a fixed sequence per shape.
Platform::Render::Image SplashImage(int size, int shape) {
    Platform::Render::Image image(size, size);
    const float c = size / 2.0f;
    // The shape number, counted from 0, sets both how many bumps the outline has and how far the
    // bumps and drops are turned.
    const int lobes = 5 + shape;
    const float phase = 0.9f * static_cast<float>(shape);
    struct Drop {
        float angle, distance, radius;
    };
    // Distances and radii are fractions of the half width. The farthest drop ends at 0.82 + 0.06 =
    // 0.88, inside the image, and the nearest begins at 0.7 - 0.08 = 0.62, the blob's greatest
    // possible reach.
    const Drop drops[] = {{0.4f + phase, 0.78f, 0.09f}, {2.1f + phase, 0.72f, 0.07f}, {3.9f + phase, 0.82f, 0.06f},
                          {5.2f + phase, 0.7f, 0.08f}};
    constexpr Color kPaint{1, 0.42f, 0.32f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - c) / c;
            const float dy = (y + 0.5f - c) / c;
            const float d = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx);
            // Both multipliers of the angle must be whole numbers: atan2 jumps from pi to -pi on
            // the left side, and a fractional count would leave a visible step in the outline
            // there. The radius stays between 0.38 and 0.62.
            const float edge = 0.5f + 0.08f * std::sin(a * static_cast<float>(lobes) + phase) +
                               0.04f * std::sin(a * 3.0f - phase);
            // Multiplying by c turns the distance into pixels, and the edge fades over 1.5 of
            // them.
            float cover = std::clamp((edge - d) * c / 1.5f, 0.0f, 1.0f);
            for (const Drop& drop : drops) {
                const float ox = std::cos(drop.angle) * drop.distance;
                const float oy = std::sin(drop.angle) * drop.distance;
                // The larger cover wins instead of the sum, so a soft edge over another shape does
                // not build up into a seam.
                cover = std::max(cover, std::clamp((drop.radius - std::hypot(dx - ox, dy - oy)) * c / 1.5f, 0.0f, 1.0f));
            }
            // The paint colour is written even where the cover is 0, so smoothing between pixels
            // brings no foreign colour into the edge.
            image.SetPixel(x, y, Platform::Color32(Color{kPaint.r, kPaint.g, kPaint.b, cover * 0.9f}));
        }
    }
    return image;
}

void RegisterSplashSprites() {
    for (int n = 1; n <= kSplashSprites; ++n) {
        // The image is drawn when the builder runs. The builder outlives the loop, so n is
        // captured by value.
        Platform::Resources::Register(SplashPath(n), [n]() -> std::unique_ptr<Platform::Object> {
            constexpr int size = 96;
            Platform::Texture2D* texture = Platform::Texture2D::Create(size, size);
            // Paths count from 1 but shapes from 0: Splash1 is shape 0, with 5 lobes.
            texture->texture()->SetImage(SplashImage(size, n - 1));
            return std::make_unique<Platform::Sprite>(texture, Platform::Rect{0, 0, size, size},
                                                      Platform::Vector2{0.5f, 0.5f});
        });
    }
}

void RegisterSounds() {
    using Platform::Audio::SynthLayer;
    using Platform::Audio::Waveform;
    Platform::AudioClip::Register("Sounds/Jump", {{.waveform = Waveform::Sine,
                                                   .frequency = 240,
                                                   .endFrequency = 420,
                                                   .duration = 0.09f,
                                                   .volume = 0.45f,
                                                   .envelope = {.attack = 0.004f, .release = 0.06f}}});
    Platform::AudioClip::Register("Sounds/Break", {{.waveform = Waveform::Noise,
                                                    .frequency = 0,
                                                    .endFrequency = 0,
                                                    .duration = 0.05f,
                                                    .volume = 0.22f,
                                                    .envelope = {.attack = 0.002f, .release = 0.04f}},
                                                   {.waveform = Waveform::Triangle,
                                                    .frequency = 190,
                                                    .endFrequency = 110,
                                                    .duration = 0.06f,
                                                    .volume = 0.3f,
                                                    .envelope = {.attack = 0.002f, .release = 0.04f}}});
    Platform::AudioClip::Register("Sounds/Lose", {{.waveform = Waveform::Sawtooth,
                                                   .frequency = 330,
                                                   .endFrequency = 90,
                                                   .duration = 0.55f,
                                                   .volume = 0.3f,
                                                   .envelope = {.attack = 0.01f, .release = 0.2f}},
                                                  {.waveform = Waveform::Noise,
                                                   .frequency = 400,
                                                   .endFrequency = 400,
                                                   .duration = 0.25f,
                                                   .volume = 0.25f,
                                                   .envelope = {.attack = 0.002f, .release = 0.2f}}});
    std::vector<SynthLayer> fanfare;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // Notes start 0.1 seconds apart and the first three last 0.14, so each runs 0.04 into the
    // next. The last, an octave above the first, holds from 0.3 to 0.7. The count must match the
    // notes array.
    for (int i = 0; i < 4; ++i) {
        fanfare.push_back({.waveform = Waveform::Triangle,
                           .frequency = notes[i],
                           .endFrequency = notes[i],
                           .duration = i == 3 ? 0.4f : 0.14f,
                           .volume = 0.4f,
                           .delay = 0.1f * static_cast<float>(i),
                           .envelope = {.attack = 0.005f, .release = 0.08f}});
    }
    Platform::AudioClip::Register("Sounds/Success", std::move(fanfare));
    // A rising shimmer as the bonus-skin offer opens.
    std::vector<SynthLayer> shimmer;
    // Each layer glides up by half its frequency: 660 to 990, 990 to 1485, 1320 to 1980. They
    // start 0.06 seconds apart and last 0.3, so all three sound together from 0.12 on.
    for (int i = 0; i < 3; ++i) {
        shimmer.push_back({.waveform = Waveform::Sine,
                           .frequency = 660.0f * static_cast<float>(i + 2) / 2,
                           .endFrequency = 990.0f * static_cast<float>(i + 2) / 2,
                           .duration = 0.3f,
                           .volume = 0.25f,
                           .delay = 0.06f * static_cast<float>(i),
                           .envelope = {.attack = 0.02f, .release = 0.2f}});
    }
    Platform::AudioClip::Register("Sounds/Bonus Panel Open", std::move(shimmer));
}

// The languages are looked up when the object is built, so their configs must be registered by
// then.
void BuildLocalizator(GameObject& root) {
    root.AddComponent<Localizator>([](Localizator& localizator) {
        for (auto* language :
             Platform::Resources::LoadAll<LocalizationLanguageConfig>(LocalizationLanguageConfig::Folder)) {
            localizator.Languages.emplace_back(language);
            // If several configs are English the last one wins; if none is, DefaultLang keeps its
            // initial value.
            if (language->Lang == Platform::SystemLanguage::English) localizator.DefaultLang = language;
        }
    });
}

// Accepts plain functions and lambdas alike and keeps a copy in the stored closure. That copy is
// const, so a lambda marked mutable would not compile here.
template <class Build>
void Register(std::string path, Build build) {
    Platform::Resources::RegisterTemplate(std::move(path), [build](GameObject& root) { build(root); });
}

// This runs before main, in an order relative to other source files that the language leaves open.
// Keep it to registering: nothing here may depend on another file's globals that are themselves
// set up at run time.
const bool registered = [] {
    // A piece's span depends on how many share the ring, so each count has its own pair of
    // templates.
    for (int n = 1; n <= kMaxPieces; ++n) {
        Register(PiecePath(n, false), [n](GameObject& root) { BuildPiece(root, n, false); });
        Register(PiecePath(n, true), [n](GameObject& root) { BuildPiece(root, n, true); });
    }
    Register(std::string(kEndingPlatform), BuildEndingPlatform);
    Register(std::string(kCenterCylinder), BuildCenterCylinder);
    Register(std::string(kCoin), BuildCoin);
    for (int n = 0; n < kSkinCount; ++n) {
        const std::string skin = "skin_" + std::to_string(n);
        // The name is captured by value, because the loop's string is gone by the time a ball or
        // an icon is built.
        Register(std::string(kBalls) + skin, [skin](GameObject& root) { BuildBall(root, skin); });
        Platform::Resources::Register(std::string(kSkinIcons) + skin, [skin] { return SkinIcon(skin); });
    }
    Register(std::string(kCrackedBall), BuildCrackedBall);
    Register(std::string(kBrokenRingEffect), BuildBrokenRingEffect);
    Register(std::string(kBouncePaintEffect), BuildBouncePaintEffect);
    Register(std::string(kSuperBoomEffect), BuildSuperBoomEffect);
    Register(std::string(kStar), BuildStar);
    Register(std::string(kMeteor), BuildMeteor);
    RegisterSplashSprites();
    RegisterSounds();
    Register(std::string(kLocalizator), BuildLocalizator);
    for (const char* font : {"DejaVuSans", "DejaVuSans-Bold"}) {
        // The captured pointer refers to a string literal, which lasts for the whole program.
        Platform::Resources::Register(std::string("Fonts/") + font,
                                      [font] { return std::make_unique<Platform::Font>(font); });
    }
    return true;
}();

}  // namespace

// Registration takes its paths from here, so loading through the same function cannot drift from
// it. Valid numbers run from 1 to kSplashSprites.
std::string SplashPath(int n) { return "Game/Sprites/Splash" + std::to_string(n); }

// Five pieces with obstacle set give "Game/Pieces/Obstacle5". Templates exist for 1 to kMaxPieces.
std::string PiecePath(int pieces, bool obstacle) {
    return std::string(obstacle ? "Game/Pieces/Obstacle" : "Game/Pieces/Normal") + std::to_string(pieces);
}

}  // namespace TowerGame::TowerTemplates
