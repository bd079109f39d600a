#pragma once
#include "ProgramFixture.hpp"
#include <QString>

// A program whose main window is up, with customers who identify themselves as at the keyboard.
class SessionFixture : public ProgramFixture {
protected:
    void SetUp() override;

    // Identifies through the identification dialog: creates the customer when new, opens the session and
    // restores the customer's preferences. Errors of the dialog end up in (*modal)->errors().
    void identify(const QString& customerId, const QString& password);
    // A new customer's record, made as the identification makes it.
    static void createCustomer(const QString& customerId, const QString& password);
    static bool recordExists(const QString& customerId);
    static bool passwordFits(const QString& customerId, const QString& password);
};
