/*
 * Lets a test play the cloud side by hand: a request method queues a new promise and returns it,
 * and an Answer or Reject helper later settles the oldest one. The Answer helpers change the
 * fake's fields first, so code that runs on the answer already reads the new state. PostScore is
 * the exception among the requests, as its promise is resolved from the start.
 */
#pragma once

// Hand-written stand-ins for the cloud services the account screens use (the cloud login is the shared one of
// support/ScriptedCloudAuthentication.h). Every request is written to `calls` and stays pending until the test
// answers it (oldest first); the answers change the fake's state as the real module's would.

#include <any>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/app/Module.h"
#include "core/data/FacebookProfile.h"
#include "core/data/ICloudSave.h"
#include "core/data/LeaderboardPlayerEntry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IFacebookCloudAuthentication.h"
#include "core/modules/IFacebookProfile.h"
#include "core/modules/ILeaderboard.h"
#include "platform/base/Exception.h"
#include "promises/Promise.h"
#include "promises/StatefulEvent.h"
#include "support/ScriptedCloudAuthentication.h"
#include "support/ScriptedFacebookProfile.h"

namespace AccountTesting {

using namespace OrvaneFramework;
using Strings = std::vector<std::string>;

using TestSupport::Error;
using TestSupport::Next;
using FakeProfile = TestSupport::ScriptedProfile;
using FakeCloudAuthentication = TestSupport::ScriptedCloudAuthentication;
using FakeFacebookProfile = TestSupport::ScriptedFacebookProfile;

// A save with the rows and time it is given; its JSON form keeps both.
struct TestSave : ICloudSave {
    // Keys and values are paired by index.
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::int64_t savedAt = 0;

    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
        std::vector<std::pair<std::string, std::string>> rows;
        // Stops at the shorter list: two keys and one value give one row.
        for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) rows.emplace_back(keys[i], values[i]);
        return rows;
    }
    std::int64_t SaveTimestamp() const override { return savedAt; }
};
// Code that walks the save through Boost.Describe sees only the members listed here, so a new
// field has to be added to the list.
BOOST_DESCRIBE_STRUCT(TestSave, (), (keys, values, savedAt))

inline std::shared_ptr<FacebookProfile> MakeFacebookProfile(IPromise<std::string> name) {
    // The name is itself a promise, so a test can hand out a profile whose name is still pending.
    auto profile = std::make_shared<FacebookProfile>();
    profile->SetName(std::move(name));
    return profile;
}

// Link and unlink requests have Answer helpers that keep `linked` and `profile` in step. Logins
// have none: a test settles the promise in `logins` itself.
class FakeFacebookLink : public Module, public virtual IFacebookCloudAuthentication {
public:
    Strings calls;
    bool linked = false;
    std::shared_ptr<FacebookProfile> profile;
    // No method here raises this event; a test invokes it when a login should be announced.
    Platform::Event<void()> login;
    std::deque<Promise<std::shared_ptr<FacebookProfile>>> links;
    std::deque<Promise<>> unlinks;
    std::deque<Promise<CloudActionResult>> logins;

    // Completes the oldest LinkAccount. The stored profile and the promise's value are the same
    // object, so a later change to it shows through both.
    void AnswerLink(const std::shared_ptr<FacebookProfile>& linkedProfile) {
        linked = true;
        profile = linkedProfile;
        Next(links).Resolve(linkedProfile);
    }
    void AnswerUnlink() {
        linked = false;
        // Drops only the fake's share; whoever else holds the profile keeps it.
        profile.reset();
        Next(unlinks).Resolve();
    }

    bool IsLinked() override { return linked; }
    std::shared_ptr<FacebookProfile> Profile() override { return profile; }
    IPromise<std::shared_ptr<FacebookProfile>> LinkAccount() override {
        calls.push_back("LinkAccount");
        links.push_back(Promise<std::shared_ptr<FacebookProfile>>::Create());
        // The queued promise and the returned one stand for the same request, which is how a later
        // answer reaches the caller.
        return links.back();
    }
    IPromise<> UnlinkAccount() override {
        calls.push_back("UnlinkAccount");
        unlinks.push_back(Promise<>::Create());
        return unlinks.back();
    }
    IPromise<CloudActionResult> Login() override {
        calls.push_back("Login");
        logins.push_back(Promise<CloudActionResult>::Create());
        return logins.back();
    }
    Platform::Event<void()>& OnLogin() override { return login; }
};

// A board whose rows are "<title> <rank>" with a score of 100 times the reverse rank.
class FakeLeaderboard : public ILeaderboard {
public:
    explicit FakeLeaderboard(std::string title) : title_(std::move(title)) {}

    Strings calls;
    bool inSync = false;
    // The flag is the isFriendsOnly each fetch was made with, kept beside its promise for
    // NextFetchIsFriendsOnly.
    std::deque<std::pair<bool, Promise<std::vector<Entry>>>> fetches;
    std::deque<Promise<Entry>> playerFetches;
    Platform::Event<void()> playerEntryUpdated;

    static Entry MakeRow(const std::string& name, std::int64_t rank, int score) {
        auto row = std::make_shared<LeaderboardPlayerEntry>();
        row->SetDisplayName(name);
        row->SetPosition(rank);
        row->SetScore(BigNumber(score));
        return row;
    }
    // Ranks start at 1 and the best rank has the highest score: three rows score 300, 200 and 100.
    std::vector<Entry> MakeRows(int count) {
        std::vector<Entry> made;
        for (int i = 1; i <= count; ++i)
            made.push_back(MakeRow(title_ + " " + std::to_string(i), i, 100 * (count + 1 - i)));
        return made;
    }
    // Answers the oldest fetch with `count` rows, as the module stores them.
    void AnswerEntries(int count) {
        players_ = MakeRows(count);
        inSync = true;
        Next(fetches).second.Resolve(players_);
    }
    // Leaves the rows and inSync as they were, so a board filled earlier still shows its old
    // entries.
    void RejectEntries() { Next(fetches).second.Reject(Error("leaderboard failed")); }
    // A new player entry marks the stored rows as out of date until entries are answered or set
    // again. The event comes last, when the entry, the flag and the promise are all settled, so
    // its listeners see the finished change.
    void AnswerPlayerEntry(const std::string& name, std::int64_t rank) {
        player_ = MakeRow(name, rank, 1);
        inSync = false;
        Next(playerFetches).Resolve(player_);
        playerEntryUpdated.Invoke();
    }
    void RejectPlayerEntry() { Next(playerFetches).Reject(Error("no entry")); }
    // Fills the board as if it had been fetched before, with no request logged and no promise
    // settled.
    void SetPlayers(int count) {
        players_ = MakeRows(count);
        inSync = true;
    }
    // Unlike AnswerPlayerEntry, this raises no event and leaves inSync alone.
    void SetPlayerEntry(const std::string& name, std::int64_t rank) { player_ = MakeRow(name, rank, 1); }
    // The oldest fetch asked for friends only.
    bool NextFetchIsFriendsOnly() const { return fetches.front().first; }

    // The title doubles as the id, so boards in one test need different titles to be told apart.
    std::string GetId() override { return title_; }
    std::string GetTitle() override { return title_; }
    IPromise<std::vector<Entry>> FetchEntries(bool isFriendsOnly) override {
        calls.push_back(isFriendsOnly ? "FetchEntries friends" : "FetchEntries all");
        fetches.emplace_back(isFriendsOnly, Promise<std::vector<Entry>>::Create());
        return fetches.back().second;
    }
    std::vector<Entry> GetPlayers() override { return players_; }
    bool EntriesInSync() override { return inSync; }
    Entry GetPlayerEntry() override { return player_; }
    IPromise<Entry> FetchPlayerEntry() override {
        calls.push_back("FetchPlayerEntry");
        playerFetches.push_back(Promise<Entry>::Create());
        return playerFetches.back();
    }
    Platform::Event<void()>& OnPlayerEntryUpdated() override { return playerEntryUpdated; }
    void TryPostScore() override { calls.push_back("TryPostScore"); }
    IPromise<> PostScore() override {
        calls.push_back("PostScore");
        // Resolved at once: a test can see from `calls` that the score was posted, but cannot hold
        // the answer back.
        return Promise<>::Resolved();
    }

private:
    std::string title_;
    std::vector<Entry> players_;
    // Not set until AnswerPlayerEntry or SetPlayerEntry; the rows in players_ are kept apart from
    // it.
    Entry player_;
};

}  // namespace AccountTesting
