#pragma once

// What the application benchmarks share: an application class, the tests' logger that drops every line
// (support/Loggers.h) and their factory over a list of links (support/ListModuleFactory.h).

#include "core/app/App.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"

namespace Bench {

class BenchApp : public OrvaneFramework::App<BenchApp> {};

using LinkFactory = TestSupport::ListModuleFactory;

using TestSupport::SilentLogger;

}  // namespace Bench
