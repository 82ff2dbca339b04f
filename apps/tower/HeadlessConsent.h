#pragma once

// Answers the consent window in runs that have nobody to press it (--consent accept|refuse): once the window is up
// and still, its buttons are clicked through the pointer input, as a player's press would, accept after switching
// the agreement toggle on when it is off.

namespace Platform {
class Engine;
}

enum class ConsentAnswer { Accept, Refuse };

// For the engine's whole run.
void AnswerConsentWindow(Platform::Engine& engine, ConsentAnswer answer);
