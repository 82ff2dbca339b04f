#pragma once

// A module whose start waits for the test: an application whose manifest names it stays in its boot until the test
// resolves the gate. It sits in the install-referrer slot, which nothing else of a test needs.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::HeldStart, OrvaneFramework::IInstallReferrerProvider)
//     TestSupport::HeldStart::Gate() = OrvaneFramework::Promise<>::Create();   // before the boot
//     manifest->installReferrer = TestSupport::LinkIf<HeldStart, IInstallReferrerProvider>(true);
//     ...
//     TestSupport::HeldStart::Gate().Resolve();
//
// Header only: it needs the core layer, which the support library does not link.

#include "core/app/Module.h"
#include "core/modules/IInstallReferrerProvider.h"
#include "platform/base/Exception.h"
#include "promises/Promise.h"

namespace TestSupport {

class HeldStart : public OrvaneFramework::Module, public virtual OrvaneFramework::IInstallReferrerProvider {
public:
    static OrvaneFramework::Promise<>& Gate() {
        static OrvaneFramework::Promise<> gate;
        return gate;
    }
    OrvaneFramework::IPromise<OrvaneFramework::InstallReferrer> GetReferrer() override {
        return OrvaneFramework::Promise<OrvaneFramework::InstallReferrer>::Rejected(
            Platform::MakeError<Platform::Exception>("Empty referrer"));
    }

protected:
    OrvaneFramework::IPromise<> GetInitPromise() override { return Gate(); }
};

}  // namespace TestSupport
