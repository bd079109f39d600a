#include "SessionFixture.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "journal/MainUnit.hpp"
#include "platform/app/Timer.hpp"
#include "platform/store/Registry.hpp"

void SessionFixture::SetUp() {
    ProgramFixture::SetUp();
    // The splash would come up on its timer in the middle of a test.
    main().ShowIntroFormTimer->setEnabled(false);
    showMainWindow();
}

// The script is queued before the menu item is triggered, because the dialog has to find it
// waiting when it comes up.
void SessionFixture::identify(const QString& customerId, const QString& password) {
    (*modal)->onModal<TKeyForm>([&](TKeyForm& form) {
        form.LabeledEdit1->setText(customerId);
        form.LabeledEdit2->setText(password);
        form.BitBtn1->click();
    });
    main().Openanothersession1->trigger();
}

void SessionFixture::createCustomer(const QString& customerId, const QString& password) {
    CustomerRecord::create(customerId, password);
}

bool SessionFixture::recordExists(const QString& customerId) {
    return platform::Registry().KeyExists(CustomerRecord::keyPath(customerId));
}

bool SessionFixture::passwordFits(const QString& customerId, const QString& password) {
    return CustomerRecord(customerId).passwordFits(password);
}
