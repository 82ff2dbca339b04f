#pragma once

// A label that shows the text of its key in the player's language: once the core modules are up, whenever it is
// enabled and whenever the language changes.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class LocalizedText : public Platform::Behaviour {
public:
    std::string key;

    // The one set, else the one on the same object.
    Platform::TextBase* Text();
    void SetText(Platform::TextBase* label) { text = label; }

    // The key's text from the localization module; without one the label stays as it is.
    void Translate();

protected:
    void Start() override;
    void OnEnable() override;

private:
    Platform::ObjectPtr<Platform::TextBase> text;
};

}  // namespace OrvaneFramework
