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

void SessionFixture::identify(const QString& customerId, const QString& password) {
    (*modal)->onModal<TKeyForm>([&](TKeyForm& form) {
        form.LabeledEdit1->setText(customerId);
        form.LabeledEdit2->setText(password);
        form.BitBtn1->click();
    });
    main().Openanothersession1->trigger();
}

void SessionFixture::createCustomer(const QString& customerId, const QString& password) {
    platform::Registry registry;
    CreateCustomerRecord(registry, CustomerKeyPath(customerId), password);
}

bool SessionFixture::recordExists(const QString& customerId) {
    return platform::Registry().KeyExists(CustomerKeyPath(customerId));
}

bool SessionFixture::passwordFits(const QString& customerId, const QString& password) {
    platform::Registry registry;
    registry.OpenKey(CustomerKeyPath(customerId), false);
    return PasswordFits(registry, password);
}
