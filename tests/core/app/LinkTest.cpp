/*
 * Pins down how a link holds a resource path, derives names and text from it, compares and hashes
 * it, and resolves it to an asset. The Link suite works on the path itself, while the tests on the
 * LinkTest fixture register resources, read them through typed links and unregister them at the
 * end. A link without a path holds the text "null", which is not the same as holding an empty
 * path.
 */
#include "core/app/Link.h"
#include "core/app/ModuleConfig.h"

#include "support/HeadlessEngine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvaneFramework;
using Platform::Resources;

struct NoteAsset : Platform::ScriptableObject {};
// Link::Create puts LinkFolder in front of the subfolder and the object name, so "quests" and
// "star" give "Icons/quests/star".
struct IconLink : Link {
    static constexpr std::string_view LinkFolder = "Icons";
};
struct Marker : Platform::Behaviour {};

class LinkTest : public Platform::Testing::EngineTest {};

TEST(Link, ANewLinkIsEmptyAndHasNoValue) {
    const Link link;
    EXPECT_EQ(link.GetPath(), "null");
    EXPECT_TRUE(link.IsEmpty());
    EXPECT_FALSE(link.HasValue());
    EXPECT_EQ(link.ResourcesPath(), "null");
    EXPECT_EQ(Link::CreateNull<SceneLink>().GetPath(), "null");
}

TEST(Link, TheEmptyPathIsEmptyYetAPlainLinkCountsItAsAValue) {
    const Link plain("");
    const SceneLink scene("");
    EXPECT_TRUE(plain.IsEmpty());
    // For a plain link HasValue is not the opposite of IsEmpty, so a caller cannot swap one check
    // for the other.
    EXPECT_TRUE(plain.HasValue());
    EXPECT_TRUE(scene.IsEmpty());
    EXPECT_FALSE(scene.HasValue());
}

TEST(Link, PathForms) {
    struct Case {
        const char* path;
        const char* resourcesPath;
        const char* name;
        const char* text;
    };
    // ResourcesPath drops only the last extension of the last segment: "quest.icon.png" keeps
    // ".icon", a trailing dot stays, and a dot in a folder name does not count. ToString keeps the
    // extension and turns both kinds of slash into a dash.
    const Case cases[] = {
        {"Configs/BootConfig.json", "Configs/BootConfig", "BootConfig.json", "Configs-BootConfig.json"},
        {"Icons/quest.icon.png", "Icons/quest.icon", "quest.icon.png", "Icons-quest.icon.png"},
        {"Icons/quest.", "Icons/quest.", "quest.", "Icons-quest."},
        {"Some.folder/file", "Some.folder/file", "file", "Some.folder-file"},
        {"Mixed\\slashes/file", "Mixed\\slashes/file", "file", "Mixed-slashes-file"},
        {"plain", "plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        const Link link(c.path);
        EXPECT_EQ(link.ResourcesPath(), c.resourcesPath) << c.path;
        EXPECT_EQ(link.GetName(), c.name) << c.path;
        EXPECT_EQ(link.ToString(), c.text) << c.path;
    }
    // A scene link prints the bare scene name, without folder or extension.
    EXPECT_EQ(SceneLink("Scenes/Game.scene").ToString(), "Game");
}

TEST(Link, LinksAreEqualByPathWhateverTheirClass) {
    const SpriteLink sprite("Icons/a.png");
    const ModuleConfigLink config("Icons/a.png");
    const Link other("Icons/b.png");
    EXPECT_TRUE(sprite == config);
    EXPECT_FALSE(sprite == other);
    EXPECT_TRUE(sprite.Equals(&config));
    EXPECT_FALSE(sprite.Equals(nullptr));
    EXPECT_TRUE(Link::Equals(nullptr, nullptr));
    EXPECT_FALSE(Link::Equals(&sprite, nullptr));
    EXPECT_FALSE(Link::Equals(nullptr, &sprite));
    // Links that compare equal must hash alike, or a hash table would miss a link looked up
    // through another link class.
    EXPECT_EQ(sprite.GetHashCode(), config.GetHashCode());
}

TEST(Link, PathsWithTheSameHashAreStillDifferentLinks) {
    // FNV-1a collides on these two short texts.
    const Link a("costarring");
    const Link b("liquid");
    // Without a real collision the check below would pass on the hashes alone and prove nothing
    // about comparing paths.
    ASSERT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == b);
}

TEST(Link, ReadingALinkRecomputesItsHash) {
    Link link("a");
    const auto before = link.GetHashCode();
    // The link already carries the hash of "a", so reading a new path into it must replace the
    // hash as well.
    Platform::Json::FromJson(R"({"Path":"b"})", link);
    EXPECT_EQ(link.GetPath(), "b");
    EXPECT_NE(link.GetHashCode(), before);
    EXPECT_EQ(link.GetHashCode(), Link("b").GetHashCode());
    EXPECT_EQ(Platform::Json::ToJson(link), R"({"Path":"b"})");
    // A JSON null resets the path to "null" and does not leave "b" in place.
    Platform::Json::FromJson("null", link);
    EXPECT_EQ(link.GetPath(), "null");
}

TEST(Link, CreateJoinsTheFolderAndTheObjectName) {
    struct Named : Platform::ScriptableObject {};
    // This test is not on the LinkTest fixture, so it starts an engine of its own before it
    // creates the object.
    Platform::Testing::HeadlessEngine engine;
    auto* object = Platform::ScriptableObject::CreateInstance<Named>();
    object->SetName("star");
    EXPECT_EQ(Link::Create<IconLink>("quests", *object).GetPath(), "Icons/quests/star");
    // With no link folder and an empty subfolder no slash is added, and only the object name is
    // left.
    EXPECT_EQ(Link::Create<Link>("", *object).GetPath(), "star");
    EXPECT_EQ(Link::GetLinkFolder<Link>(), "");
    // The text up to and including "Assets/" is cut off; a path without that folder gives an empty
    // result.
    EXPECT_EQ(Link::AssetToLinkPath("Assets/Resources/x"), "Resources/x");
    EXPECT_EQ(Link::AssetToLinkPath("x"), "");
}

TEST_F(LinkTest, ATypedLinkLoadsOnFirstUseAndKeepsItsAsset) {
    int made = 0;
    const auto id = Resources::Register("Notes/first", [&]() -> std::unique_ptr<Platform::Object> {
        ++made;
        return std::make_unique<NoteAsset>();
    });
    // The resource is registered without an extension, so the lookup has to go by ResourcesPath:
    // "Notes/first.asset" becomes "Notes/first".
    const LinkTo<NoteAsset> link("Notes/first.asset");
    EXPECT_TRUE(link.HasValue());
    NoteAsset* first = link.Value();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(link.Value(), first);
    EXPECT_EQ(static_cast<NoteAsset*>(link), first);
    // Three reads, two by Value and one by conversion, ran the factory once, so the loaded asset
    // is kept in the link.
    EXPECT_EQ(made, 1);
    // The factory refers to the local counter, so it is removed before that counter goes out of
    // scope.
    Resources::Unregister(id);
}

TEST_F(LinkTest, ATypedLinkWithoutAResourceTriesAgainOnTheNextRead) {
    const LinkTo<NoteAsset> link("Notes/later");
    EXPECT_FALSE(link.HasValue());
    // The failed load must not be remembered, since the same link has to find the resource
    // registered next.
    EXPECT_EQ(link.Value(), nullptr);
    const auto id = Resources::Register(
        "Notes/later", []() -> std::unique_ptr<Platform::Object> { return std::make_unique<NoteAsset>(); });
    EXPECT_NE(link.Value(), nullptr);
    Resources::Unregister(id);
}

TEST_F(LinkTest, AnInterfaceLinkFindsTheComponentOnATemplateRoot) {
    const auto id = Resources::RegisterTemplate("Templates/Marked",
                                                [](Platform::GameObject& root) { root.AddComponent<Marker>(); });
    const LinkToInterface<Marker> marked("Templates/Marked");
    const LinkToInterface<Marker> missing("Templates/Nothing");
    EXPECT_TRUE(marked.HasValue());
    ASSERT_NE(marked.Value(), nullptr);
    // The root object takes the last segment of the template path as its name.
    EXPECT_EQ(marked.Value()->name(), "Marked");
    EXPECT_FALSE(missing.HasValue());
    EXPECT_EQ(missing.Value(), nullptr);
    Resources::Unregister(id);
}

}  // namespace
