/*
 * Drives link labels, translated labels, a credits label and a downloading image through clicks,
 * frames, promises and app start, and compares what they show afterwards. The fixtures build on
 * WidgetTest, which supplies the canvas, the app with its localization and wallet modules, the log
 * and the list of opened addresses. Keys and references are handed over in the AddComponent
 * callback, so they are in place when the widget first shows something. The translation and
 * credits tests make one widget before StartApp and one after, because both orders must end with
 * current data. Others destroy a widget, run a frame and then fire the source it listened to.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "platform/base/Exception.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/DownloadabeRawImage.h"
#include "ui/widgets/HyperLink.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/widgets/WalletView.h"

namespace WidgetTesting {
namespace {

using Platform::GameObject;
using Platform::LogType;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Testing::ClickAt;
using Strings = std::vector<std::string>;

// Puts a HyperLink on the same object as its RichText. Clicks go through the screen, so the tests
// cover hit testing as well as the callback, which stores the raised ids in `clicked`.
class HyperLinkTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* rect = MakeRect("Consent", MakeCanvas()->transform(), {900, 60});
        label = rect->gameObject()->AddComponent<Platform::RichText>();
        // The label has to be a raycast target, otherwise a simulated click would find nothing to
        // land on.
        label->SetRaycastTarget(true);
        label->SetText(
            R"(Read the <link="https://example.org/terms">terms</link> or <link="mailto:team@example.org">write</link>)");
        link = rect->gameObject()->AddComponent<HyperLink>();
        link->OnLinkClicked.Add([this](const std::string& id) { clicked.push_back(id); });
    }
    // The screen point at the middle of the link's first run.
    Vector2 OnLink(const std::string& id) {
        // A run's `link` is an index into links() and is negative for plain text, so the sign is
        // tested before it is used as a subscript. The box is in the label's local space, hence
        // TransformPoint.
        for (const auto& run : label->runs()) {
            if (run.link >= 0 && label->links()[static_cast<std::size_t>(run.link)] == id) {
                const Vector2 centre = run.box.center();
                return Vector2(label->rectTransform()->TransformPoint(Vector3(centre.x, centre.y, 0)));
            }
        }
        // ADD_FAILURE does not stop the test; the caller goes on with a zero point, and its own
        // expectations may then fail too.
        ADD_FAILURE() << "no run of the link " << id;
        return {};
    }
    // Relies on the text starting outside a link: the first run is the "Read the" part. Text that
    // opened with a link would make this point hit it.
    Vector2 OnPlainText() {
        const Vector2 centre = label->runs().front().box.center();
        return Vector2(label->rectTransform()->TransformPoint(Vector3(centre.x, centre.y, 0)));
    }

    Platform::RichText* label = nullptr;
    HyperLink* link = nullptr;
    Strings clicked;
};

TEST_F(HyperLinkTest, AClickOnALinkRaisesItsIdAndOpensIt) {
    EXPECT_EQ(link->Text(), label);
    ClickAt(OnLink("https://example.org/terms"));
    EXPECT_EQ(clicked, Strings{"https://example.org/terms"});
    EXPECT_EQ(openedUrls(), Strings{"https://example.org/terms"});
}

TEST_F(HyperLinkTest, AClickBesideTheLinksDoesNothing) {
    // Makes sure the point really misses both links; without this the empty lists below could come
    // from a badly chosen point.
    ASSERT_EQ(label->FindIntersectingLink(OnPlainText()), std::nullopt);
    ClickAt(OnPlainText());
    EXPECT_EQ(clicked, Strings{});
    EXPECT_EQ(openedUrls(), Strings{});
}

TEST_F(HyperLinkTest, WithOpeningOffTheIdIsRaisedAndNothingOpens) {
    // Switching off the opening must leave the event alone, so listeners can still handle the id
    // themselves.
    link->openLinkOnClick = false;
    ClickAt(OnLink("https://example.org/terms"));
    EXPECT_EQ(clicked, Strings{"https://example.org/terms"});
    EXPECT_EQ(openedUrls(), Strings{});
}

TEST_F(HyperLinkTest, OnlyWebAddressesOpen) {
    // The id is raised whatever its scheme, but a mailto address is refused for opening and leaves
    // exactly one error in the log.
    ClickAt(OnLink("mailto:team@example.org"));
    EXPECT_EQ(clicked, Strings{"mailto:team@example.org"});
    EXPECT_EQ(openedUrls(), Strings{});
    EXPECT_EQ(log().Count(LogType::Error), 1u);
}

class LocalizedTextTest : public WidgetTest {
protected:
    LocalizedText* MakeLabel(const std::string& key) {
        auto* rect = MakeRect("Label", MakeCanvas()->transform());
        auto* text = rect->gameObject()->AddComponent<Platform::Text>();
        text->SetText("Play");
        // The key is set in the callback because a label made while the app is running is already
        // translated when AddComponent returns, as the `late` label below shows.
        return rect->gameObject()->AddComponent<LocalizedText>([&](LocalizedText& l) { l.key = key; });
    }
};

TEST_F(LocalizedTextTest, TranslatesOnceTheCoreModulesAreUpAndOnEveryChangeOfLanguage) {
    auto* label = MakeLabel("#play");
    Frame();
    EXPECT_EQ(label->Text()->text(), "Play");
    StartApp();
    // No text is stored for the key yet, so the key itself appears. This also tells a label that
    // was translated to nothing useful from one that still holds "Play".
    EXPECT_EQ(label->Text()->text(), "#play");

    Localization().texts["#play"] = "Jouer";
    Localization().SetLanguage(LanguageId::French);
    EXPECT_EQ(label->Text()->text(), "Jouer");

    // The text changes without a change of language, so nothing announces it. The label keeps
    // "Jouer" while inactive and reads the new text when it is activated again.
    Localization().texts["#play"] = "Spielen";
    label->gameObject()->SetActive(false);
    EXPECT_EQ(label->Text()->text(), "Jouer");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->Text()->text(), "Spielen");

    auto* late = MakeLabel("#play");
    // Checked before any frame runs: a label created after start-up does not wait for the next
    // language change.
    EXPECT_EQ(late->Text()->text(), "Spielen");
    Frame();
    Localization().texts["#play"] = "Gioca";
    Localization().SetLanguage(LanguageId::Italian);
    EXPECT_EQ(late->Text()->text(), "Gioca");

    Platform::Object::Destroy(label->gameObject());
    Frame();
    // The stored text is still "Gioca", so the expected value stays the same. The point of the
    // step is to announce a language after one of the two listening labels has been destroyed.
    Localization().SetLanguage(LanguageId::English);
    EXPECT_EQ(late->Text()->text(), "Gioca");
}

TEST_F(LocalizedTextTest, WithoutALocalizationModuleTheLabelStays) {
    // The app starts without the module before the label exists, so the label meets a finished
    // start-up with nothing to translate by.
    StartApp({.localization = false});
    auto* label = MakeLabel("#play");
    Frame();
    EXPECT_EQ(label->Text()->text(), "Play");
}

class WalletViewTest : public WidgetTest {
protected:
    WalletView* MakeView() {
        auto* rect = MakeRect("Credits", MakeCanvas()->transform());
        auto* text = rect->gameObject()->AddComponent<Platform::Text>();
        text->SetText("-");
        return rect->gameObject()->AddComponent<WalletView>([&](WalletView& v) { v.amountText = text; });
    }
};

TEST_F(WalletViewTest, FollowsTheCreditsOnceTheApplicationIsReady) {
    auto* view = MakeView();
    EXPECT_EQ(view->amountText->text(), "-");
    StartApp();
    EXPECT_EQ(view->amountText->text(), "0");
    // The values cover a repeat, a negative number and one close to the top of a 32-bit int. The
    // text is the bare number, with no grouping of digits.
    for (const int credits : {120, 120, -5, 2'000'000'000}) {
        Wallet().credits.SetValue(credits);
        EXPECT_EQ(view->amountText->text(), std::to_string(credits));
    }

    auto* late = MakeView();
    // The late view shows the current credits at once instead of waiting for the next change.
    EXPECT_EQ(late->amountText->text(), "2000000000");
    Platform::Object::Destroy(view->gameObject());
    Frame();
    Wallet().credits.SetValue(7);
    EXPECT_EQ(late->amountText->text(), "7");
}

TEST_F(WalletViewTest, WithoutAWalletTheLabelStaysAsMade) {
    auto* view = MakeView();
    StartApp({.wallet = false});
    EXPECT_EQ(view->amountText->text(), "-");
}

// Sets up an image with a spinner child and a fallback texture. The download is a promise that the
// tests settle by hand, which lets them choose the order of events.
class DownloadabeRawImageTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* rect = MakeRect("Avatar", MakeCanvas()->transform());
        image = rect->gameObject()->AddComponent<Platform::RawImage>();
        icon = MakeRect("Spinner", rect)->gameObject();
        fallback = Platform::Texture2D::Create(2, 2);
        avatar = rect->gameObject()->AddComponent<DownloadabeRawImage>([&](DownloadabeRawImage& a) {
            a.loadingIcon = icon->transform();
            a.fallbackTexture = fallback;
        });
    }
    // Spinner and image exclude each other: while loading, the icon is active and the image
    // component disabled, and afterwards the reverse.
    void ExpectLoading(bool loading) {
        EXPECT_EQ(icon->activeSelf(), loading);
        EXPECT_EQ(image->enabled(), !loading);
    }

    Platform::RawImage* image = nullptr;
    GameObject* icon = nullptr;
    Platform::Texture2D* fallback = nullptr;
    DownloadabeRawImage* avatar = nullptr;
};

TEST_F(DownloadabeRawImageTest, ShowsTheDownloadOrTheFallback) {
    EXPECT_EQ(avatar->Image(), image);
    auto download = Promise<Platform::Texture2D*>::Create();
    avatar->SetUp(download);
    ExpectLoading(true);
    auto* texture = Platform::Texture2D::Create(4, 4);
    download.Resolve(texture);
    ExpectLoading(false);
    EXPECT_EQ(image->texture(), texture);

    // A default-constructed promise stands for "no download", which ends the loading state at once
    // and shows the fallback.
    avatar->SetUp(IPromise<Platform::Texture2D*>());
    ExpectLoading(false);
    EXPECT_EQ(image->texture(), fallback);
}

TEST_F(DownloadabeRawImageTest, OnlyTheLatestSetUpShowsItsTexture) {
    auto older = Promise<Platform::Texture2D*>::Create();
    auto newer = Promise<Platform::Texture2D*>::Create();
    auto* olderTexture = Platform::Texture2D::Create(1, 1);
    auto* newerTexture = Platform::Texture2D::Create(1, 1);
    avatar->SetUp(older);
    avatar->SetUp(newer);
    newer.Resolve(newerTexture);
    // The older download finishes last. Its texture must be ignored, or a slow early request would
    // overwrite the picture asked for later.
    older.Resolve(olderTexture);
    EXPECT_EQ(image->texture(), newerTexture);
    ExpectLoading(false);

    auto recycled = Promise<Platform::Texture2D*>::Create();
    avatar->SetUp(recycled);
    // Setting up with an empty promise also cancels interest in the pending download, so resolving
    // it afterwards must not replace the fallback.
    avatar->SetUp(IPromise<Platform::Texture2D*>());
    recycled.Resolve(olderTexture);
    EXPECT_EQ(image->texture(), fallback);
    ExpectLoading(false);
}

TEST_F(DownloadabeRawImageTest, ARejectedDownloadLeavesTheIconTurningInRealTime) {
    auto download = Promise<Platform::Texture2D*>::Create();
    avatar->SetUp(download);
    download.Reject(Platform::MakeError<Platform::TimeoutException>("slow"));
    ExpectLoading(true);

    // With the time scale at zero only unscaled time moves the icon. Three frames of 0.25 s make
    // 0.75 s, and 270 degrees in that time is 360 degrees per second.
    Platform::Time::SetTimeScale(0);
    Frames(3, 0.25f);
    EXPECT_EQ(icon->transform()->localRotation(), Platform::Quaternion::AngleAxis(270, Vector3::forward()));

    avatar->SetUp(IPromise<Platform::Texture2D*>());
    // Loading has ended, so the hidden icon keeps its 270 degrees; two more turning frames would
    // have added 180.
    Frames(2, 0.25f);
    EXPECT_EQ(icon->transform()->localRotation(), Platform::Quaternion::AngleAxis(270, Vector3::forward()));
}

TEST_F(DownloadabeRawImageTest, ADownloadAfterTheImageIsGoneReachesNothing) {
    auto download = Promise<Platform::Texture2D*>::Create();
    avatar->SetUp(download);
    Platform::Object::Destroy(avatar->gameObject());
    Frame();
    // There is nothing left to inspect, so the test passes if resolving the promise does not crash
    // or throw.
    download.Resolve(fallback);
}

}  // namespace
}  // namespace WidgetTesting
