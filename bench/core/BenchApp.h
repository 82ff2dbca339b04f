#pragma once

// What the application benchmarks share: an application class, a logger that drops every line, and the tests'
// factory over a list of links (support/ListModuleFactory.h).

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "support/ListModuleFactory.h"

#include <exception>
#include <string_view>

namespace Bench {

class BenchApp : public OrvaneFramework::App<BenchApp> {};

using LinkFactory = TestSupport::ListModuleFactory;

class SilentLogger : public OrvaneFramework::ILogger {
public:
    void Log(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogException(const std::exception_ptr&) override {}
};

}  // namespace Bench
