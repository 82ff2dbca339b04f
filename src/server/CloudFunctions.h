#pragma once

// The cloud functions of the embedded backend: what the service's scripts decide (rewards, spending, lotteries),
// as plain rules over the player's data in SQLite. The app hands CloudFunctions::Table() to the LocalBackend
// (platform/backend/LocalBackend.h), which calls a function by name for ExecuteCloudScript.
//
// Adding a function
// -----------------
// One file under src/server/ per function (or per group of functions that share tables), registered at namespace
// scope with TOWER_CLOUD_FUNCTION (SpendZindels.cpp is a small one). A function takes its argument as JSON and
// answers JSON; the caller reads that answer into its record by field name, so the keys are the answer record's
// fields.
//
// The argument is whatever the caller sent as FunctionParameter: an object, null when it sent none, or a string
// when the caller sends JSON text as a string (read that with Platform::Json::FromJson<T>(args.as_string())).
//
// What the function gets (platform/backend/CloudFunction.h):
// - call.account(): the logged-in player who called (playFabId, displayName);
// - call.db(): the database, inside the call's transaction. It commits when the function returns and rolls back
//   when it throws, so credits paid or spent move together with the state they pay for. SQL takes values only as
//   bound parameters: call.db().Run("UPDATE t SET n = n + ?1 WHERE player_id = ?2", n, call.account().playFabId);
// - call.titleData(): the title data documents (assets/Backend/title-data), for configuration such as prizes;
// - call.Now(): the backend's clock in unix seconds, which tests set;
// - call.random(): the player's generator of the day, seeded by player and day, its state kept between calls;
// - call.settings(): the local backend's settings (assets/Backend/settings.json).
//
// A function's own tables are registered beside it and made when the database opens:
//
//     TOWER_SERVER_TABLE("CREATE TABLE IF NOT EXISTS lottery_entries (player_id TEXT NOT NULL, ...)")
//
// To fail a call, throw ScriptError("message"): the client gets the script error "JavascriptException" (any
// other exception does the same), and nothing the function wrote is kept. Answer null for "no result".
//
// Tests call a function through a LocalBackend made with Table() (tests/server/).

#include <string>

#include <boost/json/value.hpp>

#include "platform/backend/CloudFunction.h"

namespace TowerServer {

using Platform::Backend::CloudFunctionContext;
using Platform::Backend::ScriptError;

class CloudFunctions {
public:
    // Registers a function under its name; a second one of the same name replaces the first. Answers true.
    static bool Add(std::string name, Platform::Backend::CloudFunction function);
    // Registers SQL run when the database opens, in registration order. Answers true.
    static bool AddTable(std::string sql);
    // Every function and table registered.
    static Platform::Backend::CloudFunctionTable Table();
};

}  // namespace TowerServer

#define TOWER_SERVER_CONCAT_INNER(a, b) a##b
#define TOWER_SERVER_CONCAT(a, b) TOWER_SERVER_CONCAT_INNER(a, b)

// Registers `function` as the cloud function `name`; at namespace scope, once.
#define TOWER_CLOUD_FUNCTION(name, function)                                                \
    [[maybe_unused]] static const bool TOWER_SERVER_CONCAT(towerCloudFunction_, __LINE__) = \
        ::TowerServer::CloudFunctions::Add(name, function);

// Registers a table (or index) of the server's; at namespace scope.
#define TOWER_SERVER_TABLE(sql)                                                           \
    [[maybe_unused]] static const bool TOWER_SERVER_CONCAT(towerServerTable_, __LINE__) = \
        ::TowerServer::CloudFunctions::AddTable(sql);
