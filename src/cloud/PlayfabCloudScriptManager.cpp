/*
 * Runs a function on the backend and turns whatever comes back into one delivery of a record and a
 * response code. The client call gets two callbacks, one for an answer and one for an error, and a
 * refusal thrown by the call itself is a third way out; the three share one delivery object, whose
 * flag tells the last of them whether the caller has been answered. A lost connection is passed to
 * the login module before the caller hears of it.
 */
#include "cloud/PlayfabCloudScriptManager.h"

#include <exception>
#include <utility>

#include "core/app/IApp.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LogText.h"
#include "platform/base/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace OrvaneFramework {

TOWER_MODULE(PlayfabCloudScriptManager, ICloudScriptManager)

namespace {

using Platform::Backend::BackendError;
using Platform::Backend::ExecuteCloudScriptResult;

// The caller's delivery, which runs once.
class Once {
public:
    explicit Once(ICloudScriptManager::Delivery deliver) : deliver_(std::move(deliver)) {}
    void operator()(std::any record, CloudScriptResponseCode code) {
        // Set before the call, so that a delivery that throws already counts as done and
        // ExecuteCloudScript passes the throw on instead of delivering a second time.
        done_ = true;
        deliver_(std::move(record), code);
    }
    bool done() const { return done_; }

private:
    ICloudScriptManager::Delivery deliver_;
    bool done_ = false;
};

CloudScriptResponseCode ScriptErrorCode(std::string_view error) {
    if (error == "CloudScriptNotFound") return CloudScriptResponseCode::CloudFunctionNotFound;
    if (error == "JavascriptException") return CloudScriptResponseCode::ScriptException;
    return CloudScriptResponseCode::BadRequest;
}

}  // namespace

bool PlayfabCloudScriptManager::EnableDebugLog() const { return Platform::Application::isEditor(); }

void PlayfabCloudScriptManager::OnInit() { auth_ = app()->GetModule<ICloudAuthentication>(); }

void PlayfabCloudScriptManager::ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool,
                                                   bool executeLatestRevision, const RecordType& resultType,
                                                   Delivery deliver) {
    Platform::Backend::ExecuteCloudScriptRequest request;
    request.FunctionName = std::string(method);
    request.FunctionParameter = args.value();
    // Fixed whatever the caller's stream-event flag says; that parameter is left unnamed above.
    request.GeneratePlayStreamEvent = false;
    request.RevisionSelection = executeLatestRevision ? "Latest" : "Live";

    // Both callbacks share the one delivery: exactly one of them runs, once. It runs also when the module is gone
    // by then, without the module's lines and notice.
    auto shared = std::make_shared<Once>(std::move(deliver));
    const std::weak_ptr<int> alive = alive_;
    // Kept as a pointer until the answer comes, so the record type has to outlive the call.
    const RecordType* type = &resultType;
    try {
        Platform::Backend::Backend::Client().ExecuteCloudScript(
            request,
            [this, alive, shared, type](const ExecuteCloudScriptResult& result) {
                if (!alive.expired()) Log("Cloud Script Call Response: " + Platform::Backend::LogText(result));
                // A script that failed still arrives through the success callback, so its error is
                // looked at before the result.
                if (result.Error) {
                    (*shared)({}, ScriptErrorCode(result.Error->Error));
                    return;
                }
                if (result.FunctionResult.is_null()) {
                    (*shared)({}, CloudScriptResponseCode::EmptyResponse);
                    return;
                }
                // Declared outside the try so that the successful delivery runs after it: an
                // exception from the caller's handler is then not taken for unreadable JSON.
                std::any record;
                try {
                    record = type->FromValue(result.FunctionResult);
                } catch (...) {
                    Platform::Debug::LogException(std::current_exception());
                    (*shared)({}, CloudScriptResponseCode::InvalidJson);
                    return;
                }
                (*shared)(std::move(record), CloudScriptResponseCode::OK);
            },
            [this, alive, shared, name = std::string(method)](const BackendError& error) {
                const bool here = !alive.expired();
                // The name is an owned copy, because the view passed in may be gone when the error
                // arrives.
                if (here) Log(Platform::Format("Cloud Script Call Error - {0}: {1}", name, error.error));
                if (error.errorCode != Platform::Backend::ErrorCodes::ServiceUnavailable) {
                    (*shared)({}, CloudScriptResponseCode::BadRequest);
                    return;
                }
                // Comes before the delivery, so a handler that looks at the login module's
                // Connected already finds it false.
                if (here && auth_) auth_->NotifyAboutDisconnect();
                (*shared)({}, CloudScriptResponseCode::NoInternet);
            });
    } catch (const std::exception& error) {
        // A throw from the caller's own handler, when the client answered at once, is the caller's.
        if (shared->done()) throw;
        LogError(error.what());
        (*shared)({}, CloudScriptResponseCode::NotLoggedIn);
    }
}

}  // namespace OrvaneFramework
