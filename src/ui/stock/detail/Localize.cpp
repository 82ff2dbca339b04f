/*
 * Looks the module up afresh on each call, so a text asked for before the application is up comes
 * back as its key.
 */
#include "ui/stock/detail/Localize.h"

#include "core/app/App.h"
#include "core/services/ILocalizationManager.h"

namespace OrvaneFramework::detail {

std::string Localize(std::string_view key) {
    IApp* app = App<>::Core();
    ILocalizationManager* localization = app ? app->GetModule<ILocalizationManager>() : nullptr;
    return localization ? localization->GetText(key) : std::string(key);
}

}  // namespace OrvaneFramework::detail
