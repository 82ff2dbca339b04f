#pragma once

// A module factory over a list of links that a test names itself, making each module as the manifest does: a copy
// of the link's object template when it has one, else through the runtime factory:
//
//     TestSupport::ListModuleFactory factory;
//     factory.Add<CoroutineTimer, ITimer>().Add<FakeWallet, IWalletManager>();

#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"

#include <deque>
#include <utility>
#include <vector>

namespace TestSupport {

class ListModuleFactory : public OrvaneFramework::IModuleFactory {
public:
    template <class C, class I>
    ListModuleFactory& Add() {
        links_.push_back(OrvaneFramework::ModuleLink::Create<I>(OrvaneFramework::ModuleRegistry::Class<C>()));
        return *this;
    }
    ListModuleFactory& Add(OrvaneFramework::ModuleLink link) {
        links_.push_back(std::move(link));
        return *this;
    }
    OrvaneFramework::MadeModule CreateModule(const OrvaneFramework::ModuleLink& link) override {
        return link.CreateModule();
    }
    std::vector<const OrvaneFramework::ModuleLink*> GetModuleLinks() override {
        std::vector<const OrvaneFramework::ModuleLink*> links;
        for (const auto& link : links_) links.push_back(&link);
        return links;
    }

private:
    // A deque keeps the links where they are, so the pointers handed out stay valid as links are added.
    std::deque<OrvaneFramework::ModuleLink> links_;
};

}  // namespace TestSupport
