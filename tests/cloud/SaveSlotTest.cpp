// The player's data in the backend and the save slot on top of it: private entries, what the downloads reject, and
// the combined read that never puts a default over a save in the cloud.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountServicesFixture.h"
#include "platform/backend/BackendError.h"

namespace LoginTesting {
namespace {

using Platform::Backend::BackendError;
namespace ErrorCodes = Platform::Backend::ErrorCodes;
using TestSupport::MessageOf;

// "pending", "rejected: <message>", or "resolved" and what the value shows.
template <class T, class Show>
std::string Outcome(const IPromise<T>& promise, Show show) {
    std::string outcome = "pending";
    promise.Done([&](const T& value) { outcome = "resolved: " + show(value); });
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}
std::string Outcome(const IPromise<>& promise) {
    std::string outcome = "pending";
    promise.Done([&] { outcome = "resolved"; });
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + MessageOf(error); });
    return outcome;
}
// Tells a missing save from one of level 0, since a null pointer gives "none".
std::string Level(const std::shared_ptr<TestSave>& save) { return save ? std::to_string(save->level) : "none"; }
std::string Text(const std::string& text) { return text; }

// Apart from the level all fields are fixed, so two saves of one level have the same JSON text,
// and an upload can be compared with a save built on the spot.
TestSave Save(int level) {
    TestSave save;
    save.level = level;
    save.items = {"ball"};
    save.savedAt = 1700000000;
    return save;
}
std::string Json(const TestSave& save) { return Platform::Json::ToJson(save); }

// GetUserData's answer with the save slot holding the text.
boost::json::object Slot(const std::string& text) {
    // The value is the save's JSON as a string inside the answer, which lets a test put in text
    // that is no valid save.
    return {{"Data", {{"save_data", {{"LastUpdated", "2024-01-01T00:00:00Z"}, {"Permission", "Private"}, {"Value", text}}}}},
            {"DataVersion", 1}};
}
boost::json::object NoSlot() { return {{"Data", boost::json::object{}}, {"DataVersion", 1}}; }

// A call of the player's data: the backend's answer, or an error, or the client's refusal; what the promise and the
// log show then.
struct DataCase {
    const char* name;
    // With no answer and refused unset, the call fails with a backend error. The two fields
    // together therefore choose one of three scripts.
    std::optional<boost::json::object> answer;
    // The client's credentials are dropped before the call, so it fails without reaching the
    // backend.
    bool refused;
    const char* outcome;
    // Null where no log line is checked.
    const char* line;
};

class SaveSlotTest : public AccountServicesTest {
protected:
    IPromise<std::shared_ptr<TestSave>> GetSave(int defaultLevel = 1) {
        // The default is passed as a function, so it is made only if it is needed. The level is
        // captured by value because the call may happen after this method has returned.
        return auth().GetSaveData<TestSave>([defaultLevel] { return Save(defaultLevel); });
    }
    // The level of the local copy; "none" without one.
    std::string StoredLevel() {
        // Reads through the application's own serializer, the same place the module keeps its
        // local copy, so an application must be running.
        const auto stored = LoginApp::Main().Serializator()->Deserialize<TestSave>();
        return stored ? std::to_string(stored->level) : "none";
    }
    // The texts the slot was written with, in order.
    Strings Uploads() {
        Strings uploads;
        for (const auto& call : backend->Calls("UpdateUserData")) {
            // Throws if a write went to another entry than save_data, so a stray key cannot pass
            // unnoticed.
            uploads.emplace_back(call.request.at("Data").at("save_data").as_string());
        }
        return uploads;
    }
};

TEST_F(SaveSlotTest, TheEntriesArePrivateAndEveryFailureRejects) {
    LogIn();
    const DataCase uploads[] = {
        {"saved", boost::json::object{{"DataVersion", 3}}, false, "resolved", R"(PLAYFAB: data saved: {"DataVersion":3})"},
        {"an error", std::nullopt, false, "rejected: Too large", "PLAYFAB: data saving error: Too large"},
        {"refused", std::nullopt, true, "rejected: Must be logged in to call this method", nullptr},
    };
    for (const auto& c : uploads) {
        SCOPED_TRACE(c.name);
        // Stays in effect for the rest of the loop, so the refused case has to come last, and the
        // reads below need a new login first.
        if (c.refused) backend->ForgetAllCredentials();
        if (c.answer) backend->Answer("UpdateUserData", *c.answer);
        if (!c.answer && !c.refused) backend->Fail("UpdateUserData", BackendError::Make(ErrorCodes::InvalidParams, "Too large"));
        const IPromise<> saved = auth().UploadData("progress", "{\"level\":3}");
        Frame();
        EXPECT_EQ(Outcome(saved), c.outcome);
        if (c.line) {
            EXPECT_TRUE(log().Contains(Platform::LogType::Log, c.line));
        }
    }
    // Two calls for three cases: the refused one was stopped in the client.
    ASSERT_EQ(backend->Calls("UpdateUserData").size(), 2u);
    // The uploaded text is sent as a string, hence the escaped quotes, and the entry is marked
    // private explicitly.
    EXPECT_EQ(Platform::Json::ToJson(boost::json::value(backend->Calls("UpdateUserData")[0].request)),
              R"({"Data":{"progress":"{\"level\":3}"},"Permission":"Private"})");

    LogIn();
    const DataCase reads[] = {
        {"there", boost::json::object{{"Data", {{"progress", {{"Value", "7"}}}}}}, false, "resolved: 7", nullptr},
        {"absent", NoSlot(), false, "rejected: Cannot get data with key progress", "PLAYFAB: Cannot get data: progress"},
        {"an error", std::nullopt, false, "rejected: down", "PLAYFAB: Cannot get data: down"},
        {"refused", std::nullopt, true, "rejected: Must be logged in to call this method", nullptr},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.name);
        if (c.refused) backend->ForgetAllCredentials();
        if (c.answer) backend->Answer("GetUserData", *c.answer);
        if (!c.answer && !c.refused) backend->Fail("GetUserData", BackendError::Unavailable("down"));
        const IPromise<std::string> value = auth().GetData("progress");
        Frame();
        EXPECT_EQ(Outcome(value, Text), c.outcome);
        if (c.line) {
            EXPECT_TRUE(log().Contains(Platform::LogType::Log, c.line));
        }
    }
    EXPECT_EQ(Platform::Json::ToJson(boost::json::value(backend->Calls("GetUserData")[0].request)),
              R"({"Keys":["progress"]})");
}

TEST_F(SaveSlotTest, AnUploadNeedsAProfileAndWithOnlyAStoredOneTakesTheClientsRefusal) {
    // The login is made to hang before the start, so the time-out passes without a profile,
    // neither a fresh nor a stored one.
    AddModulesAnd([this] {
        backend->Hang("LoginWithCustomID");
        Start();
        AnswerAdId("ad-1");
    });
    Seconds(5.2f);
    // The module's own check stops this call. With a stored profile only, further down, that check
    // passes and the message comes from the client instead, which shows how far each call got.
    EXPECT_EQ(Outcome(auth().UploadSaveData(Save(3))), "rejected: PLAYFAB: Not logged in");

    LogIn();
    const IPromise<> uploaded = auth().UploadSaveData(Save(3));
    Frame();
    EXPECT_EQ(Outcome(uploaded), "resolved");
    EXPECT_EQ(Uploads(), Strings{Json(Save(3))});

    StoredProfileOnly();
    EXPECT_EQ(Outcome(auth().UploadSaveData(Save(4))), "rejected: Must be logged in to call this method");
}

TEST_F(SaveSlotTest, ADownloadRejectsWhatIsNoSave) {
    AddModulesAnd([this] {
        backend->Hang("LoginWithCustomID");
        Start();
        AnswerAdId("ad-1");
    });
    Seconds(5.2f);
    // The download promises the base interface, so the result is cast back to the test's class
    // before it is compared. A save of a wrong class would read as "another class" and not crash.
    const auto download = [this](const CloudSaveType& type) {
        const auto save = auth().DownloadSaveData(type);
        Frame();
        return Outcome(save, [](const std::shared_ptr<ICloudSave>& got) {
            const auto* typed = dynamic_cast<const TestSave*>(got.get());
            return typed ? Json(*typed) : std::string("another class");
        });
    };
    // Nobody is logged in yet, and still the complaint is about the type: it is checked before the
    // login.
    EXPECT_EQ(download(CloudSaveType{}),
              "rejected: PLAYFAB: Save file of type  should implement IPlayfabCloudSave interface!");
    EXPECT_EQ(download(CloudSaveType::Of<TestSave>()), "rejected: PLAYFAB: Not logged in");

    LogIn();
    const struct {
        const char* name;
        boost::json::object answer;
        std::string outcome;
    } cases[] = {
        {"a save", Slot(Json(Save(9))), "resolved: " + Json(Save(9))},
        {"no slot", NoSlot(), "rejected: Cannot get data with key save_data"},
        {"an empty slot", Slot(""), "rejected: PLAYFAB: parse Playfab save data"},
        {"JSON null", Slot("null"), "rejected: PLAYFAB: Cannot parse Playfab save data: null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->Answer("GetUserData", c.answer);
        // The word null is valid JSON but holds no save, so it is rejected with the text quoted,
        // while an empty slot has a message of its own.
        EXPECT_EQ(download(CloudSaveType::Of<TestSave>()), c.outcome);
    }
    EXPECT_EQ(Platform::Json::ToJson(boost::json::value(backend->Calls("GetUserData")[0].request)),
              R"({"Keys":["save_data"]})");

    // A text the reader refuses: its error, and the text with it in the error log.
    backend->Answer("GetUserData", Slot(R"({"level":"high"})"));
    const std::string outcome = download(CloudSaveType::Of<TestSave>());
    // The level is a text where a number belongs, and the reader's message begins with the name of
    // that field.
    EXPECT_TRUE(outcome.starts_with("rejected: level")) << outcome;
    const auto errors = log().Messages(Platform::LogType::Error);
    ASSERT_FALSE(errors.empty());
    // The logged line joins the refused text and the same message that the promise was rejected
    // with; the prefix added by Outcome is cut off before comparing.
    EXPECT_EQ(errors.back(), std::string("PLAYFAB: Cannot parse Playfab save data: {\"level\":\"high\"} \n ") +
                                 outcome.substr(std::string("rejected: ").size()));
}

TEST_F(SaveSlotTest, TheCombinedReadNeverRejectsAndNeverPutsADefaultOverASave) {
    // A default is uploaded only when the read has shown that the slot holds nothing, which is
    // true of a missing and an empty slot. A failed read or an unreadable text proves nothing, so
    // the default stays local. With a local copy, 7 wins over the cloud's 9 and the slot is not
    // read.
    const struct {
        const char* name;
        // A copy of the save stored before.
        std::optional<int> local;
        bool loginFails;
        // GetUserData's answer; none: an error.
        std::optional<boost::json::object> slot;
        const char* result;
        const char* stored;
        Strings uploads;
        bool slotRead;
    } cases[] = {
        {"a local copy, logged in", 7, false, Slot(Json(Save(9))), "resolved: 7", "7", {}, false},
        {"a default, the login fails", std::nullopt, true, Slot(Json(Save(9))), "resolved: 1", "1", {}, false},
        {"a default, a save in the cloud", std::nullopt, false, Slot(Json(Save(9))), "resolved: 9", "9", {}, true},
        {"a default, no slot", std::nullopt, false, NoSlot(), "resolved: 1", "1", {Json(Save(1))}, true},
        {"a default, an empty slot", std::nullopt, false, Slot(""), "resolved: 1", "1", {Json(Save(1))}, true},
        {"a default, the read fails", std::nullopt, false, std::nullopt, "resolved: 1", "1", {}, true},
        {"a default, an unreadable slot", std::nullopt, false, Slot("{level"), "resolved: 1", "1", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a clean start the copy that one case stores would answer the next case's read.
        ForgetEverything();
        if (c.loginFails) {
            // Two failures are queued, so a second login attempt within the case fails like the
            // first instead of finding no script.
            backend->Fail("LoginWithCustomID", BackendError::Make(ErrorCodes::InvalidParams, "no"));
            backend->Fail("LoginWithCustomID", BackendError::Make(ErrorCodes::InvalidParams, "no"));
            AddModulesAnd([this] {
                Start();
                AnswerAdId("ad-1");
            });
            Frame();
        } else {
            LogIn();
        }
        // Stored after the login and before the read, so the read finds it as a copy from an
        // earlier run.
        if (c.local) LoginApp::Main().Serializator()->Serialize(Save(*c.local));
        if (c.slot) {
            backend->Answer("GetUserData", *c.slot);
        } else {
            backend->Fail("GetUserData", BackendError::Unavailable("down"));
        }
        const auto save = GetSave();
        Await(save);
        // One frame more than the read itself needs, so that an upload of the default has gone out
        // before the uploads are counted.
        Frame();
        EXPECT_EQ(Outcome(save, Level), c.result);
        EXPECT_EQ(StoredLevel(), c.stored);
        EXPECT_EQ(Uploads(), c.uploads);
        // Zero is part of the claim: with a local copy or a failed login the slot is not even
        // asked for.
        EXPECT_EQ(backend->Calls("GetUserData").size(), c.slotRead ? 1u : 0u);
    }
}

TEST_F(SaveSlotTest, ADefaultTheSlotDidNotSettleIsReadAgainLaterAndNeverUploadedOverASave) {
    // The slot cannot be read: the default stands in, marked as one.
    LogIn();
    // This error marks the default as unsettled. The mark is what makes the later upload look into
    // the slot first and the next start read it despite the local copy.
    backend->Fail("GetUserData", BackendError::Unavailable("down"));
    auto save = GetSave();
    Await(save);
    EXPECT_EQ(Outcome(save, Level), "resolved: 1");

    // The game's progress on it does not go over the save that the slot turns out to hold.
    backend->Answer("GetUserData", Slot(Json(Save(9))));
    // The slot is read before anything is written, and the level 9 found there stops the upload of
    // level 2.
    const IPromise<> refused = auth().UploadSaveData(Save(2));
    Frame();
    EXPECT_EQ(Outcome(refused), "rejected: PLAYFAB: The cloud holds a save that was not downloaded yet");
    EXPECT_TRUE(Uploads().empty());

    // The next start reads the slot, although a local copy exists, and keeps its save.
    LogIn();
    backend->Answer("GetUserData", Slot(Json(Save(9))));
    save = GetSave();
    Await(save);
    EXPECT_EQ(Outcome(save, Level), "resolved: 9");
    EXPECT_EQ(StoredLevel(), "9");
    // Settled: the next read is the local copy, and an upload writes at once.
    save = GetSave();
    Await(save);
    EXPECT_EQ(Outcome(save, Level), "resolved: 9");
    const IPromise<> uploaded = auth().UploadSaveData(Save(10));
    Frame();
    EXPECT_EQ(Outcome(uploaded), "resolved");
    EXPECT_EQ(Uploads(), Strings{Json(Save(10))});
    // The three reads are the failed one, the look before the refused upload and the one after the
    // next start. The settled read and the upload of level 10 added none.
    EXPECT_EQ(backend->Calls("GetUserData").size(), 3u);

    // A marked default goes into a slot that holds nothing.
    ForgetEverything();
    LogIn();
    backend->Fail("GetUserData", BackendError::Unavailable("down"));
    save = GetSave();
    Await(save);
    backend->Answer("GetUserData", NoSlot());
    const IPromise<> first = auth().UploadSaveData(Save(2));
    // Two frames, because this upload takes two steps: first the slot is read and found empty,
    // then the save is written. A settled upload needs only one.
    Frame();
    Frame();
    EXPECT_EQ(Outcome(first), "resolved");
    // The default of level 1 is not uploaded along the way; the first thing the slot receives is
    // the player's progress.
    EXPECT_EQ(Uploads(), Strings{Json(Save(2))});
}

}  // namespace
}  // namespace LoginTesting
