#pragma once

// The cloud-function envelope over the backend client (platform/backend): ExecuteCloudScript with the function's
// name and argument, the answer read into the caller's record and mapped to a CloudScriptResponseCode:
//
//     the client refuses the call at once (nobody logged in)    NotLoggedIn
//     script error "CloudScriptNotFound"                         CloudFunctionNotFound
//     script error "JavascriptException"                         ScriptException
//     any other script error                                     BadRequest
//     no function result                                         EmptyResponse
//     a result that is not the record                            InvalidJson (the reader's error goes to the log)
//     error ServiceUnavailable                                   NoInternet, after telling the login module
//     any other error                                            BadRequest
//
// The client's time-out bounds every call, so every call resolves. The request never generates a stream event.
// The module's own lines print only inside the editor.

#include <memory>
#include <string_view>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudScriptManager.h"

namespace OrvaneFramework {

class PlayfabCloudScriptManager : public Module, public virtual ICloudScriptManager {
public:
    using DependsOnModules = ModuleList<ICloudAuthentication>;

    using ICloudScriptManager::ExecuteCloudScript;
    void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool logStreamEvent,
                            bool executeLatestRevision, const RecordType& resultType, Delivery deliver) override;

    bool EnableDebugLog() const override;

protected:
    void OnInit() override;

private:
    // Looked up once the module has started; until then a lost connection tells no one.
    ICloudAuthentication* auth_ = nullptr;
    // Expires with the module, so that an answer arriving after it does not reach it.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
