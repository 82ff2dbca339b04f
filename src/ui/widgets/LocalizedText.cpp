/*
 * Keeps a label in step with the current language. Start subscribes to language changes and
 * OnEnable asks for the text; both wait for the core modules, because the localization module is
 * fetched from the application. Both paths end in Translate.
 */
#include "ui/widgets/LocalizedText.h"

#include "core/app/App.h"
#include "core/services/ILocalizationManager.h"
#include "platform/engine/GameObject.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

namespace {
ILocalizationManager* Localization() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<ILocalizationManager>() : nullptr;
}
}  // namespace

Platform::TextBase* LocalizedText::Text() {
    if (!text) text = GetComponent<Platform::TextBase>();
    return text.get();
}

void LocalizedText::Start() {
    // The callback may run well after Start, so it holds an ObjectPtr and checks it rather than
    // using a bare this.
    App<>::WaitForState(AppState::CoreModulesInitialized, [self = ObjectPtr<LocalizedText>(this)] {
        if (!self) return;
        if (ILocalizationManager* localization = Localization()) {
            localization->OnLanguageChanged().Add([self] {
                // Checked again, since a language change can come after this object is destroyed.
                if (self) self->Translate();
            });
        }
    });
}

void LocalizedText::OnEnable() {
    App<>::WaitForState(AppState::CoreModulesInitialized, [self = ObjectPtr<LocalizedText>(this)] {
        if (self) self->Translate();
    });
}

void LocalizedText::Translate() {
    ILocalizationManager* localization = Localization();
    Platform::TextBase* label = Text();
    if (localization && label) label->SetText(localization->GetText(key));
}

}  // namespace OrvaneFramework
