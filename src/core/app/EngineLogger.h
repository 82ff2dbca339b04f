#pragma once

#include "core/app/ILogger.h"

namespace OrvaneFramework {

// The application's default logger: every line goes to the engine log at its level.
class EngineLogger : public ILogger {
public:
    void Log(std::string_view message) override;
    void LogError(std::string_view message) override;
    void LogWarning(std::string_view message) override;
    void LogException(const std::exception_ptr& exception) override;
};

// As EngineLogger, without the warnings.
class DummyLogger : public ILogger {
public:
    void Log(std::string_view message) override;
    void LogError(std::string_view message) override;
    void LogWarning(std::string_view message) override;
    void LogException(const std::exception_ptr& exception) override;
};

}  // namespace OrvaneFramework
