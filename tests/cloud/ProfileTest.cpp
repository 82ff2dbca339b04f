// The player's profile: what a login keeps and a restart finds, the display name, CheckLogin, Logout and the logins
// of other routes.

#include <memory>
#include <string>

#include "LoginFixture.h"
#include "platform/backend/BackendError.h"
#include "platform/engine/PlayerPrefs.h"

namespace LoginTesting {
namespace {

using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;
using TestSupport::MessageOf;

template <class T>
std::string Outcome(const IPromise<T>& promise) {
    std::string outcome = "pending";
    // Returns before attaching anything, because the callbacks refer to a local string and must
    // not outlive this call. On a settled promise they run within Done and Catch, so the text is
    // ready at the return.
    if (promise.CurrentState() == PromiseState::Pending) return outcome;
    promise.Done([&](const T& result) {
        if constexpr (std::is_enum_v<T>) outcome = std::string(Platform::EnumName(result));
    });
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}

// The stored settings as they are on disk now.
std::string StoredProfileText(const std::filesystem::path& folder) {
    // Opens the store anew from its file instead of asking the running module, so it sees only
    // what was really written. After a logout the entry reads as empty text.
    return Platform::SettingsStore::Open(folder / "settings.db")->GetString("PlayfabProfile");
}

class ProfileTest : public LoginTest {
protected:
    // A started run, logged in as P1 (Ada, linked to Facebook as Ada Lovelace, with an avatar address).
    void LogIn() {
        // The answer is changed through references into it, so all edits come before it is handed
        // to the backend. The avatar address and the Facebook user are added for the tests that
        // look at those fields.
        boost::json::object answer = LoginAnswer("P1");
        auto& payload = answer["InfoResultPayload"].as_object();
        payload["PlayerProfile"].as_object()["AvatarUrl"] = "https://example.org/ada.png";
        payload["AccountInfo"].as_object()["FacebookInfo"] = {{"FacebookId", "fb-1"}, {"FullName", "Ada Lovelace"}};
        backend->Answer("LoginWithCustomID", answer);
        ready = Start();
        // The login is sent once the advertising id is known, and the next frame delivers its
        // answer. That id then becomes the logged-in custom id.
        AnswerAdId("ad-1");
        Frame();
        ASSERT_TRUE(auth().Connected().Value());
    }

    // What Start returned for the latest run. It settles when the start is over, whether or not
    // the login succeeded.
    IPromise<> ready;
};

TEST_F(ProfileTest, TheLoginsProfileIsKeptWithoutTheAccountsLoginIds) {
    LogIn();
    ICloudProfile& profile = *auth().Profile();
    EXPECT_EQ(profile.Id(), "P1");
    EXPECT_EQ(profile.DisplayName(), "Ada");
    EXPECT_TRUE(profile.LinkedToFacebook());
    // The picture is requested by the login itself: one request is there before anyone has asked
    // the profile for its avatar.
    ASSERT_EQ(net().images.size(), 1u);
    EXPECT_EQ(net().images[0].url, "https://example.org/ada.png");
    EXPECT_PENDING(profile.Avatar());
    // A made-up address that is compared and not dereferenced; it only has to be recognisable when
    // it comes back through the promise.
    auto* texture = reinterpret_cast<Platform::Texture2D*>(0x1);
    net().images[0].promise.Resolve(texture);
    profile.Avatar().Done([&](Platform::Texture2D* avatar) { EXPECT_EQ(avatar, texture); });

    const std::string stored = StoredProfileText(folder);
    // The searches run over the raw stored text, so a login id or a ticket would be found at any
    // depth and under any field name.
    EXPECT_NE(stored.find("\"PlayerId\":\"P1\""), std::string::npos) << stored;
    EXPECT_EQ(stored.find("the-custom-id"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("ticket"), std::string::npos) << stored;
}

TEST_F(ProfileTest, AStartWithoutTheBackendHasTheStoredProfileButIsNotConnected) {
    LogIn();
    FreshBackend();
    // A login that gets no answer leaves the stored profile as the only possible source of what is
    // checked next.
    backend->Hang("LoginWithCustomID");
    ready = Start();
    // Before any call.
    ASSERT_TRUE(auth().LoggedIn());
    ICloudProfile& profile = *auth().Profile();
    EXPECT_EQ(profile.Id(), "P1");
    EXPECT_EQ(profile.DisplayName(), "Ada");
    // A profile read from the store has no avatar promise at all, which differs from a promise
    // that stays pending.
    EXPECT_FALSE(profile.Avatar());
    const auto facebook = profile.FacebookProfile();
    ASSERT_NE(facebook, nullptr);
    EXPECT_EQ(facebook->Id(), "fb-1");
    facebook->Name().Done([](const std::string& name) { EXPECT_EQ(name, "Ada Lovelace"); });
    // The Facebook profile is built once and handed out again, so callers may compare or keep the
    // pointer.
    EXPECT_EQ(profile.FacebookProfile(), facebook);
    // The two states are separate: a stored profile is enough to count as logged in, while
    // connected needs a login answered in this run.
    EXPECT_FALSE(auth().Connected().Value());

    // So a login is a whole device login, and the start ends with both time-outs.
    Seconds(5.2f);
    // No advertising id is answered here, so after five seconds the login goes out with the device
    // id instead. It then hangs for another five, and the start ends at about ten seconds, after
    // the 5.2 and 5 run here.
    EXPECT_EQ(SentLoginIds(), Strings{DeviceId()});
    EXPECT_PENDING(ready);
    Seconds(5);
    EXPECT_RESOLVED(ready);
    EXPECT_TRUE(auth().LoggedIn());
    EXPECT_FALSE(auth().Connected().Value());
}

TEST_F(ProfileTest, AProfileAnswersForWhatThePayloadLacks) {
    PlayfabProfile empty;
    EXPECT_EQ(empty.Id(), std::nullopt);
    EXPECT_EQ(empty.DisplayName(), "");
    EXPECT_FALSE(empty.LinkedToFacebook());
    EXPECT_EQ(empty.FacebookProfile(), nullptr);
    // With nothing to write to, renaming and unlinking have no effect and do not create the
    // missing parts, as the id below shows.
    empty.SetName("Ada");
    empty.UnlinkFacebookProfile();
    EXPECT_EQ(empty.Id(), std::nullopt);

    PlayfabProfile::Payload payload;
    // An empty Facebook id counts as not linked, although the record around it exists.
    payload.AccountInfo.emplace().FacebookInfo.emplace().FacebookId = "";
    payload.PlayerProfile.emplace().PlayerId = "P1";
    const PlayfabProfile withoutAddress(payload, nullptr);
    EXPECT_FALSE(withoutAddress.LinkedToFacebook());
    EXPECT_EQ(withoutAddress.DisplayName(), "");
    // No avatar address: pending for ever.
    EXPECT_PENDING(const_cast<PlayfabProfile&>(withoutAddress).Avatar());
}

TEST_F(ProfileTest, LinkingAFacebookUserTakesItsIdAndLaterItsName) {
    auto profile = std::make_shared<PlayfabProfile>(PlayfabProfile::Payload{}, nullptr);
    auto facebook = std::make_shared<FacebookProfile>();
    facebook->SetId("fb-9");
    auto name = Promise<std::string>::Create();
    // The name is handed over as a promise that has not resolved yet. Linking takes the id at once
    // and leaves FullName empty until the name arrives; the profile's own data is then filled in
    // without another call.
    facebook->SetName(name);
    profile->LinkFacebookProfile(facebook);
    EXPECT_TRUE(profile->LinkedToFacebook());
    EXPECT_EQ(profile->FacebookProfile(), facebook);
    EXPECT_FALSE(profile->info.AccountInfo->FacebookInfo->FullName);
    name.Resolve("Grace Hopper");
    EXPECT_EQ(profile->info.AccountInfo->FacebookInfo->FullName, "Grace Hopper");

    profile->UnlinkFacebookProfile();
    EXPECT_FALSE(profile->LinkedToFacebook());
    EXPECT_EQ(profile->FacebookProfile(), nullptr);
}

TEST_F(ProfileTest, SetDisplayNameRenamesKeepsAndTellsOrSaysWhyNot) {
    LogIn();
    int changed = 0;
    auth().OnProfileChanged().Add([&](ICloudProfile& profile) {
        // Listeners receive the very object that Profile returns, not a copy.
        EXPECT_EQ(&profile, auth().Profile());
        ++changed;
    });

    backend->Answer("UpdateUserTitleDisplayName", {{"DisplayName", "Grace"}});
    const auto renamed = auth().SetDisplayName("Grace");
    Frame();
    EXPECT_EQ(Outcome(renamed), "Success");
    EXPECT_EQ(auth().Profile()->DisplayName(), "Grace");
    EXPECT_EQ(changed, 1);
    EXPECT_NE(StoredProfileText(folder).find("\"DisplayName\":\"Grace\""), std::string::npos);
    EXPECT_EQ(backend->Calls("UpdateUserTitleDisplayName").at(0).request.at("DisplayName"), "Grace");
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "PLAYFAB: DisplayName changed: {\"DisplayName\":\"Grace\"}"));

    backend->Fail("UpdateUserTitleDisplayName", BackendError::Make(ErrorCodes::NameNotAvailable, "taken"));
    const auto refused = auth().SetDisplayName("Taken");
    Frame();
    // A refusal by the backend is a normal result, so the promise resolves with an error value and
    // the old name stays. Only the calls that could not be sent, further down, are rejected.
    EXPECT_EQ(Outcome(refused), "UnknownError");
    EXPECT_EQ(auth().Profile()->DisplayName(), "Grace");
    EXPECT_TRUE(log().Contains(Platform::LogType::Log, "PLAYFAB: Error trying to set DisplayName: NameNotAvailable"));

    // Logged out while still connected: the client refuses at once.
    auth().Logout();
    // Logout leaves the connection flag set, so the call passes the connection check and is
    // stopped by the client. After the disconnect that check fails first and gives the other
    // message.
    EXPECT_EQ(Outcome(auth().SetDisplayName("Ada")), "rejected: Must be logged in to call this method");

    auth().NotifyAboutDisconnect();
    EXPECT_EQ(Outcome(auth().SetDisplayName("Ada")), "rejected: Not connected");
    // Two requests, for "Grace" and "Taken": the two rejected calls did not reach the backend. The
    // change event also stays at one, so neither the refusal nor the logout raised it.
    EXPECT_EQ(backend->Calls("UpdateUserTitleDisplayName").size(), 2u);
    EXPECT_EQ(changed, 1);
}

TEST_F(ProfileTest, ARenameOfAProfileWithoutAPlayerProfileStillTells) {
    boost::json::object answer = LoginAnswer("P1");
    // Without this part there is neither an id nor a place for the name, yet the login still
    // counts, and a rename still succeeds and raises the event once.
    answer["InfoResultPayload"].as_object().erase("PlayerProfile");
    backend->Answer("LoginWithCustomID", answer);
    Start();
    AnswerAdId("ad-1");
    Frame();
    ASSERT_TRUE(auth().LoggedIn());
    EXPECT_EQ(auth().Profile()->Id(), std::nullopt);
    int changed = 0;
    auth().OnProfileChanged().Add([&](ICloudProfile&) { ++changed; });
    backend->Answer("UpdateUserTitleDisplayName", {{"DisplayName", "Grace"}});
    const auto renamed = auth().SetDisplayName("Grace");
    Frame();
    EXPECT_EQ(Outcome(renamed), "Success");
    EXPECT_EQ(changed, 1);
}

TEST_F(ProfileTest, CheckLoginRunsTheCallbackOrRejectsWithTheLoginsResult) {
    // The answer comes after 360 frames, which is 6 seconds. The check gives up after 5, so it is
    // already rejected at 5.2, and at 6.2 the late answer still connects the player.
    backend->Answer("LoginWithCustomID", LoginAnswer("P1"), 6 * 60);
    Start();
    AnswerAdId("ad-1");
    int ran = 0;
    auto timedOut = Promise<int>::Create();
    auth().CheckLogin([&] { ++ran; }, timedOut);
    Seconds(5.2f);
    EXPECT_EQ(Outcome(IPromise<int>(timedOut)), "rejected: Timeout");
    Seconds(1);
    ASSERT_TRUE(auth().Connected().Value());

    auth().NotifyAboutDisconnect();
    // An answer without a payload rejects with its own text instead of the name of a login result.
    backend->Answer("LoginWithCustomID", {});
    auto emptyAnswer = Promise<int>::Create();
    auth().CheckLogin([&] { ++ran; }, emptyAnswer);
    AnswerAdId("ad-1");
    Frame();
    EXPECT_EQ(Outcome(IPromise<int>(emptyAnswer)), "rejected: PLAYFAB: Empty payload!");

    backend->Answer("LoginWithCustomID", LoginAnswer("P1"));
    auto untouched = Promise<int>::Create();
    auth().CheckLogin([&] { ++ran; }, untouched);
    AnswerAdId("ad-1");
    Frame();
    // Of three checks only the last ran its callback. The one that timed out did not run later,
    // when its login succeeded after all.
    EXPECT_EQ(ran, 1);
    // Logged in and connected: at once, without a call.
    auth().CheckLogin([&] { ++ran; }, untouched);
    EXPECT_EQ(ran, 2);
    EXPECT_PENDING(untouched);
    // Three logins for four checks: the first check joined the login that the start had begun, the
    // second and third each needed a new one after the disconnect, and the fourth needed none.
    EXPECT_EQ(backend->Calls("LoginWithCustomID").size(), 3u);
}

TEST_F(ProfileTest, LogoutForgetsTheLoginAndTheStoredProfileAtOnce) {
    LogIn();
    int loggedOut = 0;
    auth().OnLogout().Add([&] {
        // The event is raised after the state has been cleared, so a listener already sees the
        // player as logged out.
        EXPECT_FALSE(auth().LoggedIn());
        ++loggedOut;
    });
    auth().Logout();
    EXPECT_EQ(loggedOut, 1);
    EXPECT_EQ(auth().Profile(), nullptr);
    EXPECT_FALSE(backend->IsClientLoggedIn());
    // Logging out ends neither the connection state nor the memory of the custom id; it drops the
    // profile, its stored copy and the client's credentials.
    EXPECT_TRUE(auth().Connected().Value());
    EXPECT_EQ(auth().LoggedInCustomId(), "ad-1");
    EXPECT_EQ(StoredProfileText(folder), "");

    FreshBackend();
    backend->Hang("LoginWithCustomID");
    Start();
    // The login hangs, so only a stored profile could have made this true.
    EXPECT_FALSE(auth().LoggedIn());
}

TEST_F(ProfileTest, AnotherRoutesLoginIsProcessedAsTheDeviceLoginWithoutItsId) {
    Start();
    AnswerAdId("ad-1");
    Frame();
    ASSERT_FALSE(auth().Connected().Value());
    // No login has succeeded at this point. The id is noted so that the end of the test can show
    // that a login by another route leaves it alone.
    const auto deviceLoginId = auth().LoggedInCustomId();
    int logins = 0;
    auth().OnLogin().Add([&] { ++logins; });

    PlayfabProfile::Payload payload;
    payload.PlayerProfile.emplace().PlayerId = "P7";
    auto external = Promise<CloudActionResult>::Create();
    auth().ProcessExternalLogin(payload, external);
    // No frame is run: the payload is already at hand, so the promise settles and the login event
    // is raised within the call.
    EXPECT_EQ(Outcome(IPromise<CloudActionResult>(external)), "Success");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(auth().Profile()->Id(), "P7");
    EXPECT_TRUE(auth().Connected().Value());
    EXPECT_EQ(auth().LoggedInCustomId(), deviceLoginId);

    auto wrongKind = Promise<CloudActionResult>::Create();
    // The argument accepts other types, so the kind is checked at run time. A wrong one is treated
    // like an empty payload and raises no login event.
    auth().ProcessExternalLogin(std::string("not a payload"), wrongKind);
    EXPECT_EQ(Outcome(IPromise<CloudActionResult>(wrongKind)), "rejected: PLAYFAB: Empty payload!");
    EXPECT_EQ(logins, 1);
}

TEST_F(ProfileTest, LinkingACustomIdMakesItTheLoggedInOneAndProfilesAreFetchedById) {
    // The helper's assertions end only the helper, so this wrapper also reports a fatal failure
    // inside it as a failure of the test.
    EXPECT_NO_FATAL_FAILURE(LogIn());
    backend->Answer("LinkCustomID", {});
    const IPromise<> linked = auth().LinkCustomId("custom-2");
    Frame();
    EXPECT_RESOLVED(linked);
    EXPECT_EQ(auth().LoggedInCustomId(), "custom-2");
    backend->Fail("LinkCustomID", BackendError::Make(ErrorCodes::LinkedAccountAlreadyClaimed, "Claimed"));
    const IPromise<> claimed = auth().LinkCustomId("custom-3");
    Frame();
    claimed.Catch([](const std::exception_ptr& error) { EXPECT_EQ(MessageOf(error), "Claimed"); });
    EXPECT_REJECTED(claimed);
    // The id changes only after the backend has accepted the link, so the refused "custom-3"
    // leaves "custom-2" in place.
    EXPECT_EQ(auth().LoggedInCustomId(), "custom-2");

    backend->Answer("GetPlayerProfile", {{"PlayerProfile", {{"PlayerId", "P9"}, {"DisplayName", "Lin"}}}});
    const auto fetched = auth().GetPlayerProfile("P9");
    Frame();
    fetched.Done([](const std::optional<Platform::Backend::PlayerProfileModel>& profile) {
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->DisplayName, "Lin");
    });
    EXPECT_EQ(backend->Calls("GetPlayerProfile").at(0).request.at("PlayFabId"), "P9");

    auth().Logout();
    // Both are rejected without a frame, since the logout took away the credentials and nothing is
    // sent.
    EXPECT_REJECTED(auth().LinkCustomId("custom-4"));
    EXPECT_REJECTED(auth().GetPlayerProfile("P9"));
}

}  // namespace
}  // namespace LoginTesting
