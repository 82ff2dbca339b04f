#pragma once

// The module of the backend's cloud functions: the one door through which every reward decision passes. It calls
// a function by name with an argument and reads the function's answer into a record, and it always resolves,
// never rejects: the code tells how the call went.
//
//     script->ExecuteCloudScript<Wallet>("GetWallet", boost::json::object{}).Done([](const auto& answer) {
//         const auto& [wallet, code] = answer;
//         if (code == CloudScriptResponseCode::OK) Show(wallet.rubyCredits);
//     });
//
// For every code but OK the record is a new T (zero fields, empty texts). An answer that carries its own verdict
// (CloudScriptResponse) is tested for that too. Answers arrive on the main thread.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/describe/enum.hpp>
#include <boost/json/value.hpp>

#include "core/app/IModule.h"
#include "core/services/ISerializator.h"
#include "platform/json/Json.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

enum class CloudScriptResponseCode : std::int32_t {
    // The function ran and its answer was read into the record.
    OK = 200,
    // The backend has no function of that name.
    CloudFunctionNotFound = 405,
    // The function threw.
    ScriptException = 500,
    // Any other script error, or a backend error other than ServiceUnavailable.
    BadRequest = 400,
    // The function ran and answered nothing.
    EmptyResponse = 404,
    // The answer is not a T.
    InvalidJson = 501,
    // The backend client refused the call: nobody is logged in.
    NotLoggedIn = 403,
    // The backend could not be reached (ServiceUnavailable).
    NoInternet = 502,
};
BOOST_DESCRIBE_ENUM(CloudScriptResponseCode, OK, CloudFunctionNotFound, ScriptException, BadRequest, EmptyResponse,
                    InvalidJson, NotLoggedIn, NoInternet)

// A function's argument: a record (its fields are the JSON keys), a text (sent as a JSON string), any JSON value,
// or nullptr (no argument is sent; so is a JSON null).
class CloudScriptArgs {
public:
    CloudScriptArgs(std::nullptr_t) {}
    CloudScriptArgs(const char* text) : value_(boost::json::string(text)) {}
    CloudScriptArgs(std::string_view text) : value_(boost::json::string(text)) {}
    CloudScriptArgs(const std::string& text) : value_(boost::json::string(text)) {}
    CloudScriptArgs(boost::json::object object) : value_(std::move(object)) {}
    CloudScriptArgs(boost::json::value value) {
        if (!value.is_null()) value_ = std::move(value);
    }
    template <Platform::Json::Record T>
    CloudScriptArgs(const T& record) : value_(Platform::Json::ToValue(record)) {}

    // Nothing when no argument is sent.
    const std::optional<boost::json::value>& value() const { return value_; }

private:
    std::optional<boost::json::value> value_;
};

template <class T>
using CloudScriptResult = std::pair<T, CloudScriptResponseCode>;

class ICloudScriptManager : public virtual IModule {
public:
    // Calls the function `method`. `logStreamEvent` is kept for the callers' sake and changes nothing;
    // `executeLatestRevision` runs the function's latest revision instead of the live one.
    template <CacheRecord T>
    IPromise<CloudScriptResult<T>> ExecuteCloudScript(std::string_view method, CloudScriptArgs args,
                                                      bool logStreamEvent = false, bool executeLatestRevision = false) {
        auto promise = Promise<CloudScriptResult<T>>::Create();
        ExecuteCloudScript(method, std::move(args), logStreamEvent, executeLatestRevision, RecordType::Of<T>(),
                           [promise](std::any record, CloudScriptResponseCode code) {
                               promise.Resolve({record.has_value() ? std::any_cast<T>(std::move(record)) : T{}, code});
                           });
        return promise;
    }

    // Gets the answer as a record of `resultType` (empty for every code but OK) and its code, once.
    using Delivery = std::function<void(std::any record, CloudScriptResponseCode code)>;
    virtual void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                                    bool executeLatestRevision, const RecordType& resultType, Delivery deliver) = 0;
};

}  // namespace OrvaneFramework
