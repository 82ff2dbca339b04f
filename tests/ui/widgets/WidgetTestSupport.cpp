/*
 * Ties the bench's modules to their interfaces and starts an application from the chosen ones,
 * with the real timer in each case. The factory must be filled before the application is created
 * from it.
 */
#include "WidgetTestSupport.h"

#include "core/services/CoroutineManager.h"
#include "core/services/CoroutineTimer.h"

namespace WidgetTesting {

TOWER_MODULE(TestLocalization, ILocalizationManager)
TOWER_MODULE(TestWallet, IWalletManager)
TOWER_MODULE(TestEventManager, IEventManager)
TOWER_MODULE(TestSoundManager, ISoundManager)

void WidgetTest::StartApp(AppModules modules) {
    factory.Add<CoroutineTimer, ITimer>();
    if (modules.routines) factory.Add<CoroutineManager, ICoroutineManager>();
    if (modules.localization) factory.Add<TestLocalization, ILocalizationManager>();
    if (modules.wallet) factory.Add<TestWallet, IWalletManager>();
    if (modules.events) factory.Add<TestEventManager, IEventManager>();
    if (modules.sound) factory.Add<TestSoundManager, ISoundManager>();
    WidgetApp::Create(nullptr, logger, factory, false);
    // A failed assertion here ends only StartApp; the calling test carries on.
    ASSERT_EQ(App<>::State(), AppState::ModulesInitialized);
}

}  // namespace WidgetTesting
