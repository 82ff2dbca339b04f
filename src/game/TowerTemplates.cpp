#include "game/TowerTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/GameSettings.h"
#include "game/Localizator.h"
#include "platform/engine/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"

namespace TowerGame::TowerTemplates {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector3;
namespace Meshes = Platform::Render::Meshes;

// The shader name that tells the generator to colour a piece.
constexpr std::string_view kPlatformShader = "Custom/PlatformShader";

struct Look {
    TowerTemplateSettings sizes;
    float ballDistance = 1.3f;
};

Look CurrentLook() {
    Look look;
    if (const GameSettings* settings = GameSettings::Load()) {
        look.sizes = settings->templates;
        look.ballDistance = std::fabs(settings->playerPositionOnZAxis);
    }
    return look;
}

std::shared_ptr<Platform::Material> MaterialOf(std::string name, std::string_view shader, const Color& color) {
    auto material = std::make_shared<Platform::Material>();
    material->name = std::move(name);
    material->shader = std::string(shader);
    material->color = color;
    return material;
}

Platform::MeshRenderer* DrawMesh(GameObject& object, Platform::Render::Mesh mesh,
                                 std::shared_ptr<Platform::Material> material) {
    auto* renderer = object.AddComponent<Platform::MeshRenderer>();
    renderer->SetMesh(std::make_shared<const Platform::Render::Mesh>(std::move(mesh)));
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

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

void BuildPiece(GameObject& root, int pieces, bool obstacle) {
    const Look look = CurrentLook();
    const TowerTemplateSettings& t = look.sizes;
    const float span = std::max(1.0f, 360.0f / static_cast<float>(pieces) - t.pieceGapDegrees);
    const int segments = std::max(1, static_cast<int>(std::ceil(span / std::max(1.0f, t.pieceSegmentDegrees))));
    // From the ring's height up to its top face, where the ball's bottom lands.
    GameObject* mesh = GameObject::Create("Mesh", root.transform());
    mesh->transform()->SetLocalPosition({0, t.pieceThickness, 0});
    DrawMesh(*mesh,
             Meshes::AnnularSectorPrism(t.pieceInnerRadius, t.pieceOuterRadius, span, t.pieceThickness, segments),
             MaterialOf(obstacle ? "Obstacle" : "Platform", kPlatformShader, t.pieceColor));
    auto* collider = mesh->AddComponent<Platform::AnnularSectorPrismCollider>();
    collider->SetShape(t.pieceInnerRadius, t.pieceOuterRadius, span, t.pieceThickness, segments);
    collider->SetEnabled(false);
    GameObject* origin = GameObject::Create("splashOrigin", root.transform());
    origin->transform()->SetLocalPosition({0, t.pieceThickness + 0.005f, (t.pieceInnerRadius + t.pieceOuterRadius) / 2});
}

void BuildEndingPlatform(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    // Its top face where a ring's would be.
    GameObject* mesh = GameObject::Create("Mesh", root.transform());
    mesh->transform()->SetLocalPosition({0, t.pieceThickness, 0});
    DrawMesh(*mesh, Meshes::AnnularSectorPrism(0, t.endingPlatformRadius, 360, t.endingPlatformThickness),
             MaterialOf("EndingPlatform", "Standard", t.endingPlatformColor));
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
        Burst(*generator, 60, 6, 0.08f, c.color);
    }
    GameObject* origin = GameObject::Create("splashOrigin", root.transform());
    origin->transform()->SetLocalPosition({0, t.pieceThickness + 0.005f, 0});
}

void BuildCenterCylinder(GameObject& root) {
    const TowerTemplateSettings t = CurrentLook().sizes;
    DrawMesh(root, Meshes::Cylinder(t.columnRadius, 2, 32), MaterialOf("Column", "Standard", t.columnColor));
    const float half = std::max(0.01f, t.columnLength / 2);
    root.transform()->SetLocalScale({1, half, 1});
    root.transform()->SetLocalPosition({0, t.columnTop - half, 0});
}

void BuildCoin(GameObject& root) {
    const Look look = CurrentLook();
    const TowerTemplateSettings& t = look.sizes;
    // At yaw 0 the coin stands where the ball bounces (towards -z).
    GameObject* body = GameObject::Create("CoinBody", root.transform());
    body->transform()->SetLocalPosition({0, t.coinHeight, -look.ballDistance});
    auto* trigger = body->AddComponent<Platform::BoxCollider>();
    trigger->SetSize({t.coinSize, t.coinSize, t.coinSize * 0.4f});
    trigger->SetIsTrigger(true);
    GameObject* visible = GameObject::Create("Visible", body->transform());
    visible->transform()->SetLocalEulerAngles({90, 0, 0});
    DrawMesh(*visible, Meshes::Cylinder(t.coinSize / 2, t.coinSize * 0.2f, 20), MaterialOf("Coin", "Standard", t.coinColor));
    GameObject* pickUp = GameObject::Create("PickUp", body->transform());
    Burst(*pickUp, 16, 2, 0.06f, t.coinColor)->main().shape = Platform::Render::ParticleShape::Sphere;
}

void BuildLocalizator(GameObject& root) {
    root.AddComponent<Localizator>([](Localizator& localizator) {
        for (auto* language : Platform::Resources::LoadAll<LocalizationLanguageConfig>(
                 LocalizationLanguageConfig::Folder)) {
            localizator.Languages.emplace_back(language);
            if (language->Lang == Platform::SystemLanguage::English) localizator.DefaultLang = language;
        }
    });
}

template <class Build>
void Register(std::string path, Build build) {
    Platform::Resources::RegisterTemplate(std::move(path), [build](GameObject& root) { build(root); });
}

const bool registered = [] {
    for (int n = 1; n <= kMaxPieces; ++n) {
        Register(PiecePath(n, false), [n](GameObject& root) { BuildPiece(root, n, false); });
        Register(PiecePath(n, true), [n](GameObject& root) { BuildPiece(root, n, true); });
    }
    Register(std::string(kEndingPlatform), BuildEndingPlatform);
    Register(std::string(kCenterCylinder), BuildCenterCylinder);
    Register(std::string(kCoin), BuildCoin);
    Register(std::string(kLocalizator), BuildLocalizator);
    for (const char* font : {"DejaVuSans", "DejaVuSans-Bold"}) {
        Platform::Resources::Register(std::string("Fonts/") + font,
                                      [font] { return std::make_unique<Platform::Font>(font); });
    }
    return true;
}();

}  // namespace

std::string PiecePath(int pieces, bool obstacle) {
    return std::string(obstacle ? "Game/Pieces/Obstacle" : "Game/Pieces/Normal") + std::to_string(pieces);
}

}  // namespace TowerGame::TowerTemplates
