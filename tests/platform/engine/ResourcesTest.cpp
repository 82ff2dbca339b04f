/*
 * Checks how Resources finds assets by path, turns one file into objects of different types,
 * shares them and lets them go. Before the engine gets its options, the fixture writes a small
 * assets folder with JSON, text, CSV and PNG files; the tests then load from it by path without
 * the extension. Log entries are checked as well, because a missing resource is silent while an
 * unreadable one is reported.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Resources.h"
#include "platform/render/Image.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {

struct TestBootConfig : ScriptableObject {
    std::string title;
    int buildNumber = 0;
};
// Lists the members for reflection by name and has to stand in the struct's own namespace. "title"
// and "buildNumber" in Boot.json match them; "extra" matches none and is ignored without a log
// entry.
BOOST_DESCRIBE_STRUCT(TestBootConfig, (), (title, buildNumber))
TOWER_ASSET_CLASS(TestBootConfig)

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public EngineTest {
protected:
    // The files are written here because the folder has to be complete when the options naming it
    // are handed over.
    HeadlessOptions Options() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        assets_ = fs::temp_directory_path() / ("tower-assets-" + std::to_string(::getpid()));
        Write("Configs/Boot.json", R"({"$type": "TestBootConfig", "title": "Tower", "buildNumber": 7, "extra": 1})");
        Write("Configs/Plain.json", R"({"title": "no class"})");
        Write("Configs/Broken.json", R"({"$type": "TestBootConfig", "title": )");
        Write("Configs/Unknown.json", R"({"$type": "NoSuchClass"})");
        Write("Configs/Deeper/Notes.txt", "a note");
        Write("localization.csv", "key,English\nhello,Hello\n");
        // WritePng does not go through Write, which creates the parent folders of the other files.
        fs::create_directories(assets_ / "Resources/Icons");
        Render::WritePng(Render::Image(3, 2, Color32(255, 0, 0, 255)), (assets_ / "Resources/Icons/dot.png").string());
        HeadlessOptions options;
        options.engine.assetsFolder = assets_;
        return options;
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(assets_);
    }
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = assets_ / "Resources" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path assets_;
};

TEST_F(ResourcesTest, AJsonAssetLoadsAsItsOwnClassAndAsText) {
    auto* config = Resources::Load<ScriptableObject>("Configs/Boot");
    ASSERT_NE(config, nullptr);
    auto* boot = dynamic_cast<TestBootConfig*>(config);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->title, "Tower");
    EXPECT_EQ(boot->buildNumber, 7);
    EXPECT_EQ(boot->name(), "Boot");
    EXPECT_EQ(Resources::Load<TestBootConfig>("Configs/Boot"), boot) << "one shared object";
    // Slashes at either end of a path are ignored.
    EXPECT_EQ(Resources::Load("/Configs/Boot/"), boot);
    // The same path gives a different object for another type: the file's text instead of the
    // config built from it.
    ASSERT_NE(Resources::Load<TextAsset>("Configs/Boot"), nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("Configs/Boot")->text().find("buildNumber"), std::string::npos);

    // The file is valid JSON but has no "$type", so it counts as plain text, and asking for a
    // config is not logged as an error.
    EXPECT_EQ(Resources::Load<TestBootConfig>("Configs/Plain"), nullptr) << "no class named";
    EXPECT_NE(Resources::Load<TextAsset>("Configs/Plain"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("localization")->text(), "key,English\nhello,Hello\n");
    EXPECT_TRUE(log().Entries().empty());
}

TEST_F(ResourcesTest, MissingAndUnreadableResourcesGiveNothing) {
    EXPECT_EQ(Resources::Load("Configs/Missing"), nullptr);
    // Both paths would lead to the existing localization.csv if ".." were followed.
    EXPECT_EQ(Resources::Load("../Resources/localization"), nullptr);
    EXPECT_EQ(Resources::Load("Configs/../localization"), nullptr);
    EXPECT_TRUE(log().Entries().empty()) << "a missing resource is not an error";

    EXPECT_EQ(Resources::Load<TestBootConfig>("Configs/Broken"), nullptr);
    // Loaded a second time to show that a broken file gives null again but is reported once.
    EXPECT_EQ(Resources::Load<TestBootConfig>("Configs/Broken"), nullptr);
    EXPECT_EQ(Resources::Load<ScriptableObject>("Configs/Unknown"), nullptr);
    const auto errors = log().Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u) << "each once";
    // Compares just the beginning, because the rest of the message comes from the JSON parser.
    EXPECT_TRUE(errors[0].starts_with("Cannot load the resource 'Configs/Broken': SerializationException"));
    EXPECT_EQ(errors[1],
              "Cannot load the resource 'Configs/Unknown': SerializationException: no asset class "
              "'NoSuchClass'");
}

TEST_F(ResourcesTest, ImagesLoadAsTexturesAndSprites) {
    auto* texture = Resources::Load<Texture2D>("Icons/dot");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    auto* sprite = Resources::Load<Sprite>("Icons/dot");
    ASSERT_NE(sprite, nullptr);
    // The sprite refers to the texture object already loaded from this path, not to a second one.
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 3, 2));

    Texture2D* made = Texture2D::Create(1, 1);
    const std::string notAnImage = "definitely not";
    EXPECT_FALSE(made->LoadImage({reinterpret_cast<const std::uint8_t*>(notAnImage.data()), notAnImage.size()}));
    // A failed LoadImage leaves the texture at its earlier size.
    EXPECT_EQ(made->width(), 1);
}

TEST_F(ResourcesTest, LoadAllGivesEveryResourceOfTheKindInPathOrder) {
    // Registered in code, without a file, to show that such resources are listed among the files.
    const auto register1 = Resources::Register("Configs/Made", [] { return std::make_unique<TextAsset>("", "made"); });
    std::vector<std::string> names;
    for (TextAsset* text : Resources::LoadAll<TextAsset>("Configs")) names.push_back(text->name());
    // Sorted by whole path, not by name: "Configs/Deeper/Notes" comes before "Configs/Made"
    // because D sorts before M. Files that fail as configs are still listed as text.
    EXPECT_EQ(names, (std::vector<std::string>{"Boot", "Broken", "Notes", "Made", "Plain", "Unknown"}));
    // Of the four JSON files just Boot counts: Plain names no class, Broken does not parse and
    // Unknown names a class that does not exist.
    EXPECT_EQ(Resources::LoadAll<ScriptableObject>("").size(), 1u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
    Resources::Unregister(register1);
}

TEST_F(ResourcesTest, DestroyedAndUnusedAssetsGoAndLoadAgainAsNewObjects) {
    ObjectPtr<TestBootConfig> held = Resources::Load<TestBootConfig>("Configs/Boot");
    ObjectPtr<TextAsset> text = Resources::Load<TextAsset>("localization");
    Object::Destroy(text.get());
    Frame();
    EXPECT_FALSE(text);
    EXPECT_NE(Resources::Load<TextAsset>("localization"), nullptr);

    // Nothing holds the sprite, and only the sprite holds its texture: both go.
    const int textureId = Resources::Load<Sprite>("Icons/dot")->texture()->GetInstanceID();
    // The call merely requests the unloading; the operation is done after the next frame.
    AsyncOperation unload = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(unload.isDone());
    Frame();
    EXPECT_TRUE(unload.isDone());
    EXPECT_TRUE(held) << "a handle keeps it";
    EXPECT_EQ(Resources::Load<TestBootConfig>("Configs/Boot"), held.get());
    // Compares ids rather than pointers, since a new texture could be placed at the old address.
    EXPECT_NE(Resources::Load<Texture2D>("Icons/dot")->GetInstanceID(), textureId);
}

}  // namespace
}  // namespace Platform::Testing
