/*
 * Gives the backend calls their typed data: plain structs that carry values and check nothing
 * themselves. Each struct is followed by a BOOST_DESCRIBE_STRUCT line that lists its members, and
 * code that turns records into JSON and back can learn the names from that list at compile time. A
 * new field therefore has to go into the struct and into its list. In LocalServer.cpp the handlers
 * read requests into these records and build answers from them. Some records are filled there by
 * position, so the order of their fields matters too.
 */
#pragma once

// The request and result records of the backend calls, with the service's field names (they are the JSON keys of
// its API). Optional request fields left empty are not sent; optional result fields stay empty when the service
// leaves them out. Times are the service's ISO 8601 texts ("2024-01-01T00:00:00.000Z").

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

namespace Platform::Backend {

// What a login asks to get back about the player. The service wants every flag given.
struct GetPlayerCombinedInfoRequestParams {
    // Five of these flags have no counterpart in GetPlayerCombinedInfoResultPayload: the two for
    // characters, and those for inventory, read-only data and virtual currency. The embedded
    // server does not look at them, so setting one changes nothing in its answer.
    bool GetCharacterInventories = false;
    bool GetCharacterList = false;
    bool GetPlayerProfile = false;
    bool GetPlayerStatistics = false;
    bool GetTitleData = false;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserInventory = false;
    bool GetUserReadOnlyData = false;
    bool GetUserVirtualCurrency = false;
};
BOOST_DESCRIBE_STRUCT(GetPlayerCombinedInfoRequestParams, (),
                      (GetCharacterInventories, GetCharacterList, GetPlayerProfile, GetPlayerStatistics, GetTitleData,
                       GetUserAccountInfo, GetUserData, GetUserInventory, GetUserReadOnlyData, GetUserVirtualCurrency))

struct PlayerProfileModel {
    std::string PlayerId{};
    std::optional<std::string> TitleId{};
    std::optional<std::string> DisplayName{};
    std::optional<std::string> AvatarUrl{};
    std::optional<std::string> Created{};
    std::optional<std::string> LastLogin{};
};
BOOST_DESCRIBE_STRUCT(PlayerProfileModel, (), (PlayerId, TitleId, DisplayName, AvatarUrl, Created, LastLogin))

struct UserTitleInfo {
    // LogIn fills this record by position, with empty values for AvatarUrl and FirstLogin. The
    // five fields have the same type, so a changed order would still compile and put times under
    // the wrong names.
    std::optional<std::string> DisplayName{};
    std::optional<std::string> AvatarUrl{};
    std::optional<std::string> Created{};
    std::optional<std::string> FirstLogin{};
    std::optional<std::string> LastLogin{};
};
BOOST_DESCRIBE_STRUCT(UserTitleInfo, (), (DisplayName, AvatarUrl, Created, FirstLogin, LastLogin))

struct UserFacebookInfo {
    // Taken from the Facebook users the embedded server knows; the record is left out for a player
    // without a linked one.
    std::optional<std::string> FacebookId{};
    std::optional<std::string> FullName{};
};
BOOST_DESCRIBE_STRUCT(UserFacebookInfo, (), (FacebookId, FullName))

struct UserCustomIdInfo {
    // Known only when the login itself used a custom id, because the embedded database keeps just
    // the hash. LogText drops the field by its name, so a rename here would let the id into logs.
    std::optional<std::string> CustomId{};
};
BOOST_DESCRIBE_STRUCT(UserCustomIdInfo, (), (CustomId))

struct UserAndroidDeviceInfo {
    std::optional<std::string> AndroidDeviceId{};
};
BOOST_DESCRIBE_STRUCT(UserAndroidDeviceInfo, (), (AndroidDeviceId))

struct UserIosDeviceInfo {
    std::optional<std::string> IosDeviceId{};
};
BOOST_DESCRIBE_STRUCT(UserIosDeviceInfo, (), (IosDeviceId))

struct UserAccountInfo {
    std::string PlayFabId{};
    std::optional<std::string> Created{};
    std::optional<UserTitleInfo> TitleInfo{};
    std::optional<UserFacebookInfo> FacebookInfo{};
    std::optional<UserCustomIdInfo> CustomIdInfo{};
    std::optional<UserAndroidDeviceInfo> AndroidDeviceInfo{};
    std::optional<UserIosDeviceInfo> IosDeviceInfo{};
};
BOOST_DESCRIBE_STRUCT(UserAccountInfo, (),
                      (PlayFabId, Created, TitleInfo, FacebookInfo, CustomIdInfo, AndroidDeviceInfo, IosDeviceInfo))

struct UserDataRecord {
    // Moves with each write of the entry, even one that stores the same value.
    std::string LastUpdated{};
    // "Private" or "Public".
    std::optional<std::string> Permission{};
    std::string Value{};
};
BOOST_DESCRIBE_STRUCT(UserDataRecord, (), (LastUpdated, Permission, Value))

struct StatisticValue {
    std::string StatisticName{};
    std::int32_t Value = 0;
    std::uint32_t Version = 0;
};
BOOST_DESCRIBE_STRUCT(StatisticValue, (), (StatisticName, Value, Version))

struct GetPlayerCombinedInfoResultPayload {
    std::optional<UserAccountInfo> AccountInfo{};
    std::optional<PlayerProfileModel> PlayerProfile{};
    std::optional<std::map<std::string, UserDataRecord>> UserData{};
    // Stays 0 when the user data was not asked for, so look at UserData to tell that apart from a
    // player whose data was never changed.
    std::uint32_t UserDataVersion = 0;
    std::optional<std::map<std::string, std::string>> TitleData{};
    std::optional<std::vector<StatisticValue>> PlayerStatistics{};
};
BOOST_DESCRIBE_STRUCT(GetPlayerCombinedInfoResultPayload, (),
                      (AccountInfo, PlayerProfile, UserData, UserDataVersion, TitleData, PlayerStatistics))

struct EntityKey {
    std::string Id{};
    std::optional<std::string> Type{};
};
BOOST_DESCRIBE_STRUCT(EntityKey, (), (Id, Type))

struct EntityTokenResponse {
    std::optional<EntityKey> Entity{};
    // A member of the same name in LoginResult holds this whole record. LogText drops both by
    // name, which takes the record out of a log line together with its expiry.
    std::string EntityToken{};
    std::optional<std::string> TokenExpiration{};
};
BOOST_DESCRIBE_STRUCT(EntityTokenResponse, (), (Entity, EntityToken, TokenExpiration))

// Results without fields.
struct EmptyResult {};
BOOST_DESCRIBE_STRUCT(EmptyResult, (), ())

// Logins.

struct LoginWithCustomIDRequest {
    // Must not be empty and has at most 100 bytes in the embedded server, which counts them with
    // size().
    std::string CustomId{};
    // Left empty, it counts as false: an unknown id is then answered with AccountNotFound.
    std::optional<bool> CreateAccount{};
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters{};
    // Filled with the client's title id when empty.
    std::string TitleId{};
};
BOOST_DESCRIBE_STRUCT(LoginWithCustomIDRequest, (), (CustomId, CreateAccount, InfoRequestParameters, TitleId))

struct LoginWithFacebookRequest {
    // Names a Facebook user through the stored hash of the token. An empty or unknown one gives
    // InvalidFacebookToken.
    std::string AccessToken{};
    std::optional<bool> CreateAccount{};
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters{};
    // Filled with the client's title id when empty.
    std::string TitleId{};
};
BOOST_DESCRIBE_STRUCT(LoginWithFacebookRequest, (), (AccessToken, CreateAccount, InfoRequestParameters, TitleId))

struct LoginResult {
    // Goes with later authenticated calls. The embedded database keeps only its hash, so a lost
    // ticket cannot be read back and the player has to log in again.
    std::string SessionTicket{};
    std::string PlayFabId{};
    bool NewlyCreated = false;
    std::optional<std::string> LastLoginTime{};
    std::optional<EntityTokenResponse> EntityToken{};
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload{};
};
BOOST_DESCRIBE_STRUCT(LoginResult, (),
                      (SessionTicket, PlayFabId, NewlyCreated, LastLoginTime, EntityToken, InfoResultPayload))

// Account.

struct UpdateUserTitleDisplayNameRequest {
    // Counted in UTF-8 characters rather than bytes, so 25 letters of two bytes each still fit.
    std::string DisplayName{};
};
BOOST_DESCRIBE_STRUCT(UpdateUserTitleDisplayNameRequest, (), (DisplayName))

struct UpdateUserTitleDisplayNameResult {
    std::optional<std::string> DisplayName{};
};
BOOST_DESCRIBE_STRUCT(UpdateUserTitleDisplayNameResult, (), (DisplayName))

struct LinkCustomIDRequest {
    std::string CustomId{};
    // Without it a link is refused when the id belongs to another player or the player already has
    // one of this kind. With it the id moves here and the player's former one is dropped.
    std::optional<bool> ForceLink{};
};
BOOST_DESCRIBE_STRUCT(LinkCustomIDRequest, (), (CustomId, ForceLink))
using LinkCustomIDResult = EmptyResult;

struct GetPlayerProfileRequest {
    // The logged-in player when empty.
    std::optional<std::string> PlayFabId{};
};
BOOST_DESCRIBE_STRUCT(GetPlayerProfileRequest, (), (PlayFabId))

struct GetPlayerProfileResult {
    std::optional<PlayerProfileModel> PlayerProfile{};
};
BOOST_DESCRIBE_STRUCT(GetPlayerProfileResult, (), (PlayerProfile))

struct LinkFacebookAccountRequest {
    std::string AccessToken{};
    std::optional<bool> ForceLink{};
};
BOOST_DESCRIBE_STRUCT(LinkFacebookAccountRequest, (), (AccessToken, ForceLink))
using LinkFacebookAccountResult = EmptyResult;

struct UnlinkFacebookAccountRequest {};
BOOST_DESCRIBE_STRUCT(UnlinkFacebookAccountRequest, (), ())
using UnlinkFacebookAccountResult = EmptyResult;

struct LinkAndroidDeviceIDRequest {
    std::optional<std::string> AndroidDevice{};
    // Filled with the client's device identifier when empty.
    std::string AndroidDeviceId{};
    std::optional<bool> ForceLink{};
    std::optional<std::string> OS{};
};
BOOST_DESCRIBE_STRUCT(LinkAndroidDeviceIDRequest, (), (AndroidDevice, AndroidDeviceId, ForceLink, OS))
using LinkAndroidDeviceIDResult = EmptyResult;

struct LinkIOSDeviceIDRequest {
    // Filled with the client's device identifier when empty.
    std::string DeviceId{};
    std::optional<std::string> DeviceModel{};
    std::optional<bool> ForceLink{};
    std::optional<std::string> OS{};
};
BOOST_DESCRIBE_STRUCT(LinkIOSDeviceIDRequest, (), (DeviceId, DeviceModel, ForceLink, OS))
using LinkIOSDeviceIDResult = EmptyResult;

// Cloud functions.

struct ExecuteCloudScriptRequest {
    // Looked up by its exact name. An unknown one does not fail the call: the answer carries
    // CloudScriptNotFound in Error.
    std::string FunctionName{};
    // The function's argument: any JSON value; none is sent when empty.
    std::optional<boost::json::value> FunctionParameter{};
    std::optional<bool> GeneratePlayStreamEvent{};
    // "Live", "Latest" or "Specific".
    std::optional<std::string> RevisionSelection{};
    // Has to be given when RevisionSelection is "Specific"; the embedded server then runs the same
    // function as for the other choices.
    std::optional<std::int32_t> SpecificRevision{};
};
BOOST_DESCRIBE_STRUCT(ExecuteCloudScriptRequest, (),
                      (FunctionName, FunctionParameter, GeneratePlayStreamEvent, RevisionSelection, SpecificRevision))

struct ScriptExecutionError {
    // "CloudScriptNotFound", "JavascriptException" and others.
    std::string Error{};
    std::optional<std::string> Message{};
    std::optional<std::string> StackTrace{};
};
BOOST_DESCRIBE_STRUCT(ScriptExecutionError, (), (Error, Message, StackTrace))

struct LogStatement {
    std::string Level{};
    std::string Message{};
    boost::json::value Data{};
};
BOOST_DESCRIBE_STRUCT(LogStatement, (), (Level, Message, Data))

struct ExecuteCloudScriptResult {
    std::string FunctionName{};
    std::int32_t Revision = 0;
    // The function's answer; null when it gave none.
    boost::json::value FunctionResult{};
    std::optional<bool> FunctionResultTooLarge{};
    std::vector<LogStatement> Logs{};
    std::optional<bool> LogsTooLarge{};
    // Wall time measured around the function, its savepoint included; the processor time gets the
    // same number.
    double ExecutionTimeSeconds = 0;
    double ProcessorTimeSeconds = 0;
    std::int64_t MemoryConsumedBytes = 0;
    std::int32_t APIRequestsIssued = 0;
    std::int32_t HttpRequestsIssued = 0;
    // Set when the function could not run or threw.
    std::optional<ScriptExecutionError> Error{};
};
BOOST_DESCRIBE_STRUCT(ExecuteCloudScriptResult, (),
                      (FunctionName, Revision, FunctionResult, FunctionResultTooLarge, Logs, LogsTooLarge,
                       ExecutionTimeSeconds, ProcessorTimeSeconds, MemoryConsumedBytes, APIRequestsIssued,
                       HttpRequestsIssued, Error))

// Title data and user data.

struct GetTitleDataRequest {
    // Every entry when empty.
    std::optional<std::vector<std::string>> Keys{};
};
BOOST_DESCRIBE_STRUCT(GetTitleDataRequest, (), (Keys))

struct GetTitleDataResult {
    std::optional<std::map<std::string, std::string>> Data{};
};
BOOST_DESCRIBE_STRUCT(GetTitleDataResult, (), (Data))

struct GetUserDataRequest {
    // Every entry when empty.
    std::optional<std::vector<std::string>> Keys{};
    // Another player's public entries; the logged-in player's when empty.
    std::optional<std::string> PlayFabId{};
    // With version 7 given and 7 stored, the answer has an empty Data and DataVersion 7; with 8
    // stored the entries are sent.
    std::optional<std::uint32_t> IfChangedFromDataVersion{};
};
BOOST_DESCRIBE_STRUCT(GetUserDataRequest, (), (Keys, PlayFabId, IfChangedFromDataVersion))

struct GetUserDataResult {
    std::optional<std::map<std::string, UserDataRecord>> Data{};
    std::uint32_t DataVersion = 0;
};
BOOST_DESCRIBE_STRUCT(GetUserDataResult, (), (Data, DataVersion))

struct UpdateUserDataRequest {
    // An entry written here replaces the old one with its permission too, so leaving Permission
    // out makes a public entry private.
    std::optional<std::map<std::string, std::string>> Data{};
    // Removed after Data is written, so a key in both ends up removed.
    std::optional<std::vector<std::string>> KeysToRemove{};
    // "Private" (the default) or "Public".
    std::optional<std::string> Permission{};
};
BOOST_DESCRIBE_STRUCT(UpdateUserDataRequest, (), (Data, KeysToRemove, Permission))

struct UpdateUserDataResult {
    std::uint32_t DataVersion = 0;
};
BOOST_DESCRIBE_STRUCT(UpdateUserDataResult, (), (DataVersion))

// Statistics and leaderboards.

struct StatisticUpdate {
    std::string StatisticName{};
    std::int32_t Value = 0;
    std::optional<std::uint32_t> Version{};
};
BOOST_DESCRIBE_STRUCT(StatisticUpdate, (), (StatisticName, Value, Version))

struct UpdatePlayerStatisticsRequest {
    // Has to hold 1 to 25 updates; a name given twice ends with the later value.
    std::vector<StatisticUpdate> Statistics{};
};
BOOST_DESCRIBE_STRUCT(UpdatePlayerStatisticsRequest, (), (Statistics))
using UpdatePlayerStatisticsResult = EmptyResult;

struct PlayerLeaderboardEntry {
    std::optional<std::string> DisplayName{};
    std::string PlayFabId{};
    // From 0.
    std::int32_t Position = 0;
    std::optional<PlayerProfileModel> Profile{};
    // 0 as well for a player who has no value and is added at the end of a board around them.
    std::int32_t StatValue = 0;
};
BOOST_DESCRIBE_STRUCT(PlayerLeaderboardEntry, (), (DisplayName, PlayFabId, Position, Profile, StatValue))

struct GetLeaderboardRequest {
    std::string StatisticName{};
    std::int32_t StartPosition = 0;
    // Left empty it means 10; a number outside 1 to 100 is refused, not cut to fit.
    std::optional<std::int32_t> MaxResultsCount{};
    std::optional<std::int32_t> Version{};
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardRequest, (), (StatisticName, StartPosition, MaxResultsCount, Version))

struct GetFriendLeaderboardRequest {
    std::string StatisticName{};
    std::int32_t StartPosition = 0;
    std::optional<std::int32_t> MaxResultsCount{};
    // Counts as true when empty. With false, the board holds just the caller, if the caller has a
    // value.
    std::optional<bool> IncludeFacebookFriends{};
    std::optional<bool> IncludeSteamFriends{};
    std::optional<std::int32_t> Version{};
};
BOOST_DESCRIBE_STRUCT(GetFriendLeaderboardRequest, (),
                      (StatisticName, StartPosition, MaxResultsCount, IncludeFacebookFriends, IncludeSteamFriends,
                       Version))

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard{};
    std::int32_t Version = 0;
    std::optional<std::string> NextReset{};
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardResult, (), (Leaderboard, Version, NextReset))

struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName{};
    // The window is this wide where there are enough players: with 10, four stand above the player
    // and five below, unless an end of the board is near.
    std::optional<std::int32_t> MaxResultsCount{};
    // The logged-in player when empty.
    std::optional<std::string> PlayFabId{};
    std::optional<std::int32_t> Version{};
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardAroundPlayerRequest, (), (StatisticName, MaxResultsCount, PlayFabId, Version))

using GetLeaderboardAroundPlayerResult = GetLeaderboardResult;

}  // namespace Platform::Backend
