/*
 * Forwards logger calls straight to the engine's debug log at the matching level, keeping no state
 * and doing no filtering of its own, except that one of the two classes discards warnings.
 */
#include "core/app/EngineLogger.h"

#include "platform/engine/Debug.h"

namespace OrvaneFramework {

using Platform::Debug;

void EngineLogger::Log(std::string_view message) { Debug::Log(message); }
void EngineLogger::LogError(std::string_view message) { Debug::LogError(message); }
void EngineLogger::LogWarning(std::string_view message) { Debug::LogWarning(message); }
void EngineLogger::LogException(const std::exception_ptr& exception) { Debug::LogException(exception); }

void DummyLogger::Log(std::string_view message) { Debug::Log(message); }
void DummyLogger::LogError(std::string_view message) { Debug::LogError(message); }
// The text is dropped here, while errors and exceptions still reach the engine log.
void DummyLogger::LogWarning(std::string_view) {}
void DummyLogger::LogException(const std::exception_ptr& exception) { Debug::LogException(exception); }

}  // namespace OrvaneFramework
