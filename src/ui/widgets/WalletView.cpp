/*
 * Connects the label to the wallet's credits when the application's init promise is done, and
 * checks first that view and wallet exist.
 */
#include "ui/widgets/WalletView.h"

#include "core/app/App.h"
#include "core/modules/IWalletManager.h"
#include "platform/base/Number.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

void WalletView::Awake() {
    App<>::InitPromise().Done([self = ObjectPtr<WalletView>(this)] {
        IApp* app = App<>::Core();
        IWalletManager* wallet = app ? app->GetModule<IWalletManager>() : nullptr;
        if (!self || !wallet) return;
        const auto show = [self](int credits) {
            if (self && self->amountText) self->amountText->SetText(Platform::ToString(credits));
        };
        // The present value is written at once, so the label need not wait for the next set.
        show(wallet->Credits().Value());
        wallet->Credits().AddOnValueChanged(show);
    });
}

}  // namespace OrvaneFramework
